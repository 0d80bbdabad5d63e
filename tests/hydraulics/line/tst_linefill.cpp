// SPDX-License-Identifier: MIT
// The line's fill solve against the gravity layer's, bit for bit: the sizes of the concrete
// tables over slopes from flat to steep, at flows from a trickle to the peak, and the flows
// about the step just above half full and just below the peak, where the halving's ends lie
// closest to the root.
#include "common/numbers/checked.h"
#include "hydraulics/gravity/fillratio.h"
#include "hydraulics/line/linefill.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <random>

using namespace varnholt;

class TestLineFill : public QObject {
    Q_OBJECT

private slots:
    void sameAsTheGravityLayer();
};

void TestLineFill::sameAsTheGravityLayer()
{
    std::mt19937 random(28);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int sizes[] = { 200, 300, 400, 500, 600, 800, 1000, 1350, 2000, 3000 };
    for (const int dn : sizes) {
        const double d = store(divide(Extended(dn), Extended(1000)));
        for (int k = 0; k < 40; ++k) {
            // Slopes from 0.0001 to 0.1, spread evenly in their logarithm.
            const double slope = store(Extended(std::pow(10.0, -4.0 + 3.0 * unit(random))));
            const double peak = peakFlow(d, slope).flow;
            const double half = flowAtFillRatio(d, 0.5, slope);
            const double above = flowAtFillRatio(d, std::nextafter(0.5, 1.0), slope);
            const double flows[] = {
                peak * std::pow(10.0, -6.0 * unit(random)),
                peak * unit(random),
                half * (1 - 1e-9 * unit(random)),
                half,
                std::nextafter(half, 1.0),
                above,
                std::nextafter(above, 1.0),
                peak * (1 - 1e-12 * unit(random)),
                peak,
            };
            for (const double flow : flows) {
                if (!(flow > 0.0) || flow > peak)
                    continue;
                const double expected = fillRatioForFlow(d, slope, flow);
                const double actual = linedesign::lineFillRatio(d, slope, flow);
                if (std::memcmp(&expected, &actual, sizeof expected) != 0)
                    QFAIL(qPrintable(QStringLiteral("DN%1 i=%2 Q=%3: %4, not %5")
                                         .arg(dn)
                                         .arg(slope, 0, 'g', 17)
                                         .arg(flow, 0, 'g', 17)
                                         .arg(actual, 0, 'g', 17)
                                         .arg(expected, 0, 'g', 17)));
            }
        }
    }
}

QTEST_APPLESS_MAIN(TestLineFill)
#include "tst_linefill.moc"
