// SPDX-License-Identifier: MIT
#include "app/access/compacttips.h"

#include <QEvent>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace varnholt::access {

namespace {

constexpr char kSpacingProperty[] = "tipLineSpacing"; // pixels between baselines
constexpr qreal kTightestSpacing = 1.25; // of the font's pixel size
constexpr qreal kFontStep = 0.25; // points
constexpr qreal kSmallestShare = 0.85; // of the window's font size

// Lays out the text in lines of the box's width, each spacing below the last, and returns
// the rectangle the lines cover.
QRectF layOut(QTextLayout &layout, qreal width, qreal spacing)
{
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QRectF covered;
    layout.beginLayout();
    for (int i = 0;; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, i * spacing));
        covered = covered.united(line.naturalTextRect());
    }
    layout.endLayout();
    return covered;
}

qreal spacingOf(const QLabel *label)
{
    bool ok = false;
    const qreal spacing = label->property(kSpacingProperty).toReal(&ok);
    return ok && spacing > 0 ? spacing : QFontMetricsF(label->font()).lineSpacing();
}

QRectF coveredAt(const QLabel *label, const QFont &font, qreal spacing)
{
    QTextLayout layout(label->text(), font);
    return layOut(layout, label->contentsRect().width(), spacing)
        .translated(label->contentsRect().topLeft());
}

class TipPainter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto *label = static_cast<QLabel *>(watched);
        QPainter painter(label);
        painter.setPen(label->palette().color(
            label->isEnabled() ? QPalette::Active : QPalette::Disabled, label->foregroundRole()));
        QTextLayout layout(label->text(), label->font());
        layOut(layout, label->contentsRect().width(), spacingOf(label));
        layout.draw(&painter, label->contentsRect().topLeft());
        return true;
    }
};

} // namespace

QRectF tipTextRect(const QLabel *label)
{
    return coveredAt(label, label->font(), spacingOf(label));
}

bool compactTip(QLabel *label)
{
    const QRectF box = label->contentsRect();
    const QFont start = label->font();
    QFont font = start;
    while (font.pointSizeF() >= start.pointSizeF() * kSmallestShare) {
        const QFontMetricsF metrics(font);
        const qreal pixels = QFontInfo(font).pixelSize();
        const qreal tightest = std::min(metrics.lineSpacing(), kTightestSpacing * pixels);
        // From the font's own spacing down to the tightest, in half pixels.
        for (qreal spacing = metrics.lineSpacing(); spacing >= tightest - 1e-9; spacing -= 0.5) {
            if (box.contains(coveredAt(label, font, spacing))) {
                label->setFont(font);
                label->setProperty(kSpacingProperty, spacing);
                label->installEventFilter(new TipPainter(label));
                label->update();
                return true;
            }
        }
        font.setPointSizeF(font.pointSizeF() - kFontStep);
    }
    return false;
}

} // namespace varnholt::access
