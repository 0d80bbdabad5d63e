// SPDX-License-Identifier: MIT
// The fill-ratio solver: the flow at the found depth reproduces the flow asked for, the
// depth is the lowest one, the peak is the largest flow of the section, and a depth found
// from the flow of a listed fill ratio is that ratio again (up to the peak).
#include "hydraulics/gravity/fillratio.h"
#include "hydraulics/gravity/gravitypipe.h"
#include "hydraulics/pages/concretepages.h"

#include <QtTest>

#include <cmath>

using namespace varnholt;

namespace {

double relativeError(double actual, double expected)
{
    return std::fabs(actual - expected) / std::fabs(expected);
}

const double kListedRatios[] = { 0.10, 0.15, 0.20, 0.25, 0.30, 0.35, 0.40, 0.45, 0.50, 0.55,
                                 0.60, 0.65, 0.70, 0.75, 0.80, 0.85, 0.90, 0.95, 1.00 };

// The flow of a case of flowIsReproduced_data.
double flowOfCase(double diameter, double gradient, double share)
{
    const double halfFull = flowAtFillRatio(diameter, 0.5, gradient);
    const double justAbove = flowAtFillRatio(diameter, std::nextafter(0.5, 1.0), gradient);
    return share == -1.0 ? halfFull
        : share == -2.0  ? (halfFull + justAbove) / 2
        : share == -3.0  ? flowAtFillRatio(diameter, 0.3, gradient)
                         : peakFlow(diameter, gradient).flow * share;
}

} // namespace

class TestFillRatio : public QObject {
    Q_OBJECT

private slots:
    void flowIsReproduced_data();
    void flowIsReproduced();
    void theNearerEndIsReturned_data() { flowIsReproduced_data(); }
    void theNearerEndIsReturned();
    void peakIsTheLargestFlow_data();
    void peakIsTheLargestFlow();
    void roundTripThroughTheFlowMode_data();
    void roundTripThroughTheFlowMode();
};

void TestFillRatio::flowIsReproduced_data()
{
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("gradient");
    // A share of the peak flow; -1: the flow at half full; -2: a flow inside the step down
    // just above half full (3.14159 for pi), carried only just below half full; -3: the
    // flow carried at h/D 0.3, exactly.
    QTest::addColumn<double>("share");

    for (const double d : { 0.15, 0.8, 3.0 }) {
        for (const double i : { 0.0001, 0.002, 0.05 }) {
            for (const double share :
                 { 1e-6, 0.01, 0.3, -1.0, -2.0, -3.0, 0.6, 0.95, 0.999999, 1.0 })
                QTest::addRow("D %g, i %g, %g of the peak", d, i, share) << d << i << share;
        }
    }
}

void TestFillRatio::flowIsReproduced()
{
    QFETCH(double, diameter);
    QFETCH(double, gradient);
    QFETCH(double, share);
    const FillPeak peak = peakFlow(diameter, gradient);
    const double halfFull = flowAtFillRatio(diameter, 0.5, gradient);
    QVERIFY(flowAtFillRatio(diameter, std::nextafter(0.5, 1.0), gradient) < halfFull);
    const double flow = flowOfCase(diameter, gradient, share);

    const double ratio = fillRatioForFlow(diameter, gradient, flow);
    QVERIFY2(ratio > 0.0 && ratio <= peak.ratio, qPrintable(QString::number(ratio, 'g', 17)));
    const double carried = flowAtFillRatio(diameter, ratio, gradient);
    QVERIFY2(relativeError(carried, flow) <= 1e-12,
             qPrintable(QStringLiteral("h/D %1 carries %2, not %3")
                            .arg(ratio, 0, 'g', 17)
                            .arg(carried, 0, 'g', 17)
                            .arg(flow, 0, 'g', 17)));
    // The lowest depth: a flow up to that of half full stays on the lower branch.
    if (flow <= flowAtFillRatio(diameter, 0.5, gradient))
        QVERIFY(ratio <= 0.5);
}

// The bisection ends on two neighbouring ratios, the lower carrying less than the flow and
// the upper as much or more; of the two, the end whose flow lies nearer the flow asked for is
// returned, the upper one on a tie.
void TestFillRatio::theNearerEndIsReturned()
{
    QFETCH(double, diameter);
    QFETCH(double, gradient);
    QFETCH(double, share);
    const FillPeak peak = peakFlow(diameter, gradient);
    const double flow = flowOfCase(diameter, gradient, share);
    const double ratio = fillRatioForFlow(diameter, gradient, flow);
    // The ratio just above half full and the peak are returned as they are, not bisected to.
    if (ratio == std::nextafter(0.5, 1.0) || ratio >= peak.ratio)
        return;
    const bool isLower = flowAtFillRatio(diameter, ratio, gradient) < flow;
    const double lower = isLower ? ratio : std::nextafter(ratio, 0.0);
    const double upper = isLower ? std::nextafter(ratio, 1.0) : ratio;
    const double lowerFlow = flowAtFillRatio(diameter, lower, gradient);
    const double upperFlow = flowAtFillRatio(diameter, upper, gradient);
    const QString where = QStringLiteral("h/D %1 or %2 for %3: flows %4 and %5")
                              .arg(lower, 0, 'g', 17)
                              .arg(upper, 0, 'g', 17)
                              .arg(flow, 0, 'g', 17)
                              .arg(lowerFlow, 0, 'g', 17)
                              .arg(upperFlow, 0, 'g', 17);
    QVERIFY2(lowerFlow < flow && flow <= upperFlow, qPrintable(where));
    // Exactly, not QCOMPARE's relative tolerance: the two ends differ in the last bit only.
    const double nearer = flow - lowerFlow < upperFlow - flow ? lower : upper;
    QVERIFY2(ratio == nearer, qPrintable(where));
}

void TestFillRatio::peakIsTheLargestFlow_data()
{
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("gradient");
    QTest::addRow("150 mm, steep") << 0.15 << 0.05;
    QTest::addRow("1000 mm") << 1.0 << 0.001;
    QTest::addRow("3000 mm, flat") << 3.0 << 0.0001;
}

void TestFillRatio::peakIsTheLargestFlow()
{
    QFETCH(double, diameter);
    QFETCH(double, gradient);
    const FillPeak peak = peakFlow(diameter, gradient);
    // Where the conveyance of a circle with Manning's R^(2/3) peaks: h/D about 0.938.
    QVERIFY2(peak.ratio > 0.93 && peak.ratio < 0.945, qPrintable(QString::number(peak.ratio)));
    QCOMPARE(peak.flow, flowAtFillRatio(diameter, peak.ratio, gradient));
    for (int k = 1; k <= 2000; ++k) {
        const double ratio = k / 2000.0;
        QVERIFY2(flowAtFillRatio(diameter, ratio, gradient) <= peak.flow,
                 qPrintable(QStringLiteral("h/D %1 carries more than the peak").arg(ratio)));
    }
    // Above the full-pipe flow, as the section's conveyance is.
    QVERIFY(peak.flow > flowAtFillRatio(diameter, 1.0, gradient));
}

void TestFillRatio::roundTripThroughTheFlowMode_data()
{
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("ratio");
    for (const double d : { 0.15, 1.0, 2.4 })
        for (const double r : kListedRatios)
            QTest::addRow("D %g at h/D %.2f", d, r) << d << r;
}

// The gradient that the partly-full page's flow mode (mode 1) computes for a flow at a listed
// fill ratio, before it is written with the display pattern.
double modeOneGradient(double diameter, const QString &ratio, double flow)
{
    PartialFlowConcreteInput input;
    input.mode = PartialFlowMode::FromFlow;
    input.flow = QString::number(flow, 'g', 17).toStdString();
    input.size = QString::number(diameter * 1000, 'g', 17).toStdString();
    input.fillRatio = ratio.toStdString();
    input.length = "1";
    const PageOutcome outcome = calculatePartialFlowConcrete(input);
    for (const PageEvent &event : outcome.events)
        if (event.kind == PageEvent::Kind::Write && event.field == PageField::Gradient)
            return static_cast<double>(event.value);
    qFatal("mode 1 wrote no gradient");
}

// At the gradient of mode 1 the solver finds the listed fill ratio again, or, above the peak
// where the same flow is also carried lower down, a ratio below the peak.
void TestFillRatio::roundTripThroughTheFlowMode()
{
    QFETCH(double, diameter);
    QFETCH(double, ratio);
    const double flow = 0.3 * diameter * diameter;
    const double gradient = modeOneGradient(diameter, QString::number(ratio, 'f', 2), flow);
    QCOMPARE(gradient, partialPipeFromFlow(diameter, ratio, flow).gradient);

    const double found = fillRatioForFlow(diameter, gradient, flow);
    const FillPeak peak = peakFlow(diameter, gradient);
    QVERIFY(relativeError(flowAtFillRatio(diameter, found, gradient), flow) <= 1e-12);
    if (ratio <= peak.ratio)
        QVERIFY2(std::fabs(found - ratio) <= 1e-9, qPrintable(QString::number(found, 'g', 17)));
    else
        QVERIFY2(found < peak.ratio, qPrintable(QString::number(found, 'g', 17)));
}

QTEST_GUILESS_MAIN(TestFillRatio)
#include "tst_fillratio.moc"
