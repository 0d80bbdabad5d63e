// SPDX-License-Identifier: MIT
#include "app/widgets/markcolours.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace varnholt::access {

namespace {

// The linear light of each 8-bit sRGB channel value, computed once.
const std::array<double, 256> &linearChannels()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values{};
        for (int k = 0; k < 256; ++k) {
            const double channel = k / 255.0;
            values[std::size_t(k)]
                = channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        }
        return values;
    }();
    return table;
}

double luminance(const QColor &colour)
{
    const QRgb rgb = colour.rgb();
    const std::array<double, 256> &linear = linearChannels();
    return 0.2126 * linear[std::size_t(qRed(rgb))] + 0.7152 * linear[std::size_t(qGreen(rgb))]
        + 0.0722 * linear[std::size_t(qBlue(rgb))];
}

// Darkest first for light grounds, then lighter ones for dark grounds.
const QRgb kFailureShades[] = { 0xb00020, 0xd32f2f, 0xff5252, 0xff8a80, 0xffcdd2 };
const QRgb kAdviceShades[] = { 0x8a5300, 0xa86400, 0xffa000, 0xffc947, 0xffe082 };

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor markColour(const QPalette &palette, MarkKind kind)
{
    const QColor field = palette.color(QPalette::Base);
    const QColor around = palette.color(QPalette::Window);
    const auto &shades = kind == MarkKind::Failure ? kFailureShades : kAdviceShades;
    QColor best;
    double bestContrast = 0.0;
    for (QRgb shade : shades) {
        const QColor colour(shade);
        const double contrast
            = std::min(contrastRatio(colour, field), contrastRatio(colour, around));
        if (contrast >= 3.0)
            return colour;
        if (contrast > bestContrast) {
            best = colour;
            bestContrast = contrast;
        }
    }
    // A ground of mid grey that no shade stands out from: black or white, whichever does.
    const QColor black(Qt::black), white(Qt::white);
    const double blackContrast
        = std::min(contrastRatio(black, field), contrastRatio(black, around));
    const double whiteContrast
        = std::min(contrastRatio(white, field), contrastRatio(white, around));
    if (std::max(blackContrast, whiteContrast) > bestContrast)
        return blackContrast > whiteContrast ? black : white;
    return best;
}

} // namespace varnholt::access
