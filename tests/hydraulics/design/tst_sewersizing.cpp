// SPDX-License-Identifier: MIT
// Sewer sizing and the two depths of a flow above the full-pipe flow: the smallest passing
// diameter of worked cases, sewage at its depth and storm flowing full, the minimum-size
// rule of a small flow, a stocked list of sizes, the failing ones below the selected size,
// no selected size over its band's fill limit, and depths that carry the flow.
#include "hydraulics/design/sewersizing.h"
#include "hydraulics/gravity/fillratio.h"

#include <QtTest>

#include <cmath>

using namespace varnholt;

Q_DECLARE_METATYPE(Service)

namespace {

const SewerSizeRow *rowOf(const SewerSizing &sizing, int dn)
{
    for (const SewerSizeRow &row : sizing.rows) {
        if (row.diameterMm == dn)
            return &row;
    }
    return nullptr;
}

} // namespace

class TestSewerSizing : public QObject {
    Q_OBJECT

private slots:
    void smallestPassingDiameter_data();
    void smallestPassingDiameter();
    void diametersBelowTheSmallestFail();
    void selectedSizeKeepsItsBandsLimit();
    void stockedSizes();
    void bothDepths_data();
    void bothDepths();
};

// Q 0.03 m3/s at i 0.003: DN 300 runs at h/D 0.5641 (above 0.55), DN 350 at h/D 0.4425 and
// 0.730 m/s passes every check. Q 0.3 m3/s at i 0.002: DN 650 runs at h/D 0.7784 (above
// 0.70), DN 700 at 0.6643 and 1.1052 m/s. Q 0.8 at i 0.002: DN 950 runs at 0.7567, over the
// 0.70 of its band (from DN 500 to 1000); DN 1000 at 0.6788 passes. As storm, Q 0.25 at
// i 0.0012: DN 650 carries only 0.2445 m3/s flowing full (at 0.7368 m/s), DN 700 0.2979 at
// 0.7741 m/s. A flow so small that no size reaches 0.6 m/s takes the minimum size DN 300.
// (Depths and velocities cross-checked with a separate evaluation of the segment and
// Manning's formula, n = 0.014.)
void TestSewerSizing::smallestPassingDiameter_data()
{
    QTest::addColumn<Service>("service");
    QTest::addColumn<double>("flow");
    QTest::addColumn<double>("gradient");
    QTest::addColumn<int>("dn"); // 0: none passes
    QTest::addColumn<double>("fill");
    QTest::addColumn<double>("velocity");
    QTest::addColumn<bool>("minimumSize"); // taken by the minimum-size rule

    const Service sewage = Service::Sewage;
    const Service storm = Service::StormOrCombined;
    QTest::newRow("Q 0.03, i 0.003") << sewage << 0.03 << 0.003 << 350 << 0.4425 << 0.730 << false;
    QTest::newRow("Q 0.3, i 0.002") << sewage << 0.3 << 0.002 << 700 << 0.6643 << 1.1052 << false;
    QTest::newRow("Q 0.8, i 0.002: not DN 950")
        << sewage << 0.8 << 0.002 << 1000 << 0.6788 << 1.4095 << false;
    QTest::newRow("Q 1.2, i 0.005: not DN 950")
        << sewage << 1.2 << 0.005 << 1000 << 0.6535 << 2.2068 << false;
    QTest::newRow("Q 2.0, i 0.01: not DN 950")
        << sewage << 2.0 << 0.01 << 1000 << 0.7405 << 3.2072 << false;
    QTest::newRow("storm Q 0.25, i 0.0012: flowing full")
        << storm << 0.25 << 0.0012 << 700 << 0.7012 << 0.8672 << false;
    QTest::newRow("Q 0.004, i 0.003: the minimum size")
        << sewage << 0.004 << 0.003 << 300 << 0.1928 << 0.4188 << true;
    QTest::newRow("Q 0.001, i 0.001: the minimum size, its slope a warning")
        << sewage << 0.001 << 0.001 << 300 << 0.1284 << 0.1886 << true;
    // DN 300 runs too full, and every larger size too slow: no size is selected.
    QTest::newRow("Q 0.03, i 0.0003: none") << sewage << 0.03 << 0.0003 << 0 << 0.0 << 0.0 << false;
}

void TestSewerSizing::smallestPassingDiameter()
{
    QFETCH(Service, service);
    QFETCH(double, flow);
    QFETCH(double, gradient);
    QFETCH(int, dn);
    QFETCH(double, fill);
    QFETCH(double, velocity);
    QFETCH(bool, minimumSize);
    const SewerSizing sizing = sizeSewer(flow, gradient, service);
    if (dn == 0) {
        QVERIFY(!sizing.smallest);
        return;
    }
    QVERIFY(sizing.smallest);
    const SewerSizeRow &row = sizing.rows[*sizing.smallest];
    QCOMPARE(row.diameterMm, dn);
    QVERIFY(row.passes);
    QCOMPARE(row.clear, !minimumSize);
    QCOMPARE(sizing.minimumSizeRule, minimumSize);
    QVERIFY(std::fabs(row.fillRatio - fill) < 5e-5);
    QVERIFY(std::fabs(row.velocity - velocity) < 5e-4);
    // The depth carries the flow.
    const double carried = flowAtFillRatio(dn / 1000.0, row.fillRatio, gradient);
    QVERIFY(std::fabs(carried - flow) <= 1e-9 * flow);
    if (service == Service::StormOrCombined) {
        QVERIFY(row.fullFlow >= flow);
        QVERIFY(row.fullVelocity >= 0.75);
        // The size below it carries less than the flow flowing full.
        QVERIFY(sizing.rows[*sizing.smallest - 1].fullFlow < flow);
    }
}

void TestSewerSizing::diametersBelowTheSmallestFail()
{
    const SewerSizing sizing = sizeSewer(0.03, 0.003);
    const SewerSizeRow *dn300 = rowOf(sizing, 300);
    QVERIFY(dn300 && dn300->carried && !dn300->passes);
    QVERIFY(std::fabs(dn300->fillRatio - 0.5641) < 5e-5);
    QCOMPARE(failedChecksText(dn300->checks),
             std::string("GB 50014-2021 5.2.4 应: h/D 0.5641 > 0.55 (unconfirmed)"));
    // DN 150 cannot carry it at all; DN 250 carries it too full and is below DN 300.
    QVERIFY(!rowOf(sizing, 150)->carried);
    QVERIFY(rowOf(sizing, 150)->checks.empty());
    QVERIFY(!rowOf(sizing, 250)->passes);
    for (std::size_t k = 0; k < *sizing.smallest; ++k)
        QVERIFY(!sizing.rows[k].passes);
    QCOMPARE(sizing.rows.size(), std::size_t(42));
}

// Over flows and slopes that a drainage engineer meets, the selected size never runs above
// the fill limit of its band, nor a storm pipe above its capacity or below 0.75 m/s flowing
// full (unless taken by the minimum-size rule), and no smaller size passes clear.
void TestSewerSizing::selectedSizeKeepsItsBandsLimit()
{
    const double flows[] = { 0.05, 0.3, 0.8, 2.0 };
    const double slopes[] = { 0.0012, 0.003, 0.01 };
    int selected = 0;
    for (const double flow : flows) {
        for (const double gradient : slopes) {
            for (const Service service : { Service::Sewage, Service::StormOrCombined }) {
                const SewerSizing sizing = sizeSewer(flow, gradient, service);
                if (!sizing.smallest)
                    continue;
                ++selected;
                const SewerSizeRow &row = sizing.rows[*sizing.smallest];
                const QByteArray where = QByteArray::number(flow) + " m3/s at "
                    + QByteArray::number(gradient) + " DN " + QByteArray::number(row.diameterMm);
                if (service == Service::Sewage) {
                    const DesignLimit *band
                        = findLimit(LimitKind::MaxFillRatio, service, row.diameterMm, false, false);
                    QVERIFY2(band && row.fillRatio <= band->value, where);
                } else {
                    QVERIFY2(row.fullFlow >= flow, where);
                    QVERIFY2(sizing.minimumSizeRule || row.fullVelocity >= 0.75, where);
                }
                for (std::size_t k = 0; k < *sizing.smallest; ++k)
                    QVERIFY2(!sizing.rows[k].clear, where);
            }
        }
    }
    QVERIFY(selected > 0);
}

// The sizes an engineer stocks: the smallest of them that passes, in their order.
void TestSewerSizing::stockedSizes()
{
    const SewerSizing stocked
        = sizeSewer(0.25, 0.0012, Service::Sewage, { 300, 400, 500, 600, 800 });
    QCOMPARE(stocked.rows.size(), std::size_t(5));
    QCOMPARE(stocked.rows[*stocked.smallest].diameterMm, 800);
    // The minimum-size rule needs the minimum size in the list.
    const SewerSizing noMinimum = sizeSewer(0.004, 0.003, Service::Sewage, { 400, 500 });
    QVERIFY(!noMinimum.smallest);
    const SewerSizing withMinimum = sizeSewer(0.004, 0.003, Service::Sewage, { 300, 400 });
    QCOMPARE(withMinimum.rows[*withMinimum.smallest].diameterMm, 300);
    QVERIFY(withMinimum.minimumSizeRule);
}

// DN 300 at i 0.003 carries 0.05 m3/s at 0.8355 and again close under the crown; below the
// full-pipe flow there is one depth only.
void TestSewerSizing::bothDepths_data()
{
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("gradient");
    QTest::addColumn<double>("flow");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper"); // 0: none

    QTest::newRow("DN 300, Q 0.05") << 0.3 << 0.003 << 0.05 << 0.8355 << 0.9985;
    QTest::newRow("DN 300, Q 0.04") << 0.3 << 0.003 << 0.04 << 0.6849 << 0.0;
    QTest::newRow("DN 800, Q 0.4") << 0.8 << 0.002 << 0.4 << 0.6333 << 0.0;
}

void TestSewerSizing::bothDepths()
{
    QFETCH(double, diameter);
    QFETCH(double, gradient);
    QFETCH(double, flow);
    QFETCH(double, lower);
    QFETCH(double, upper);
    const FillDepths depths = fillDepths(diameter, gradient, flow);
    QVERIFY2(std::fabs(depths.lower - lower) < 5e-5, QByteArray::number(depths.lower, 'g', 10));
    QCOMPARE(depths.upper.has_value(), upper != 0.0);
    QVERIFY(depths.fullFlow < depths.peak.flow);
    if (!depths.upper)
        return;
    QVERIFY2(std::fabs(*depths.upper - upper) < 5e-4, QByteArray::number(*depths.upper, 'g', 10));
    QVERIFY(*depths.upper > depths.peak.ratio);
    const double carried = flowAtFillRatio(diameter, *depths.upper, gradient);
    QVERIFY(std::fabs(carried - flow) <= 1e-9 * flow);
}

QTEST_GUILESS_MAIN(TestSewerSizing)
#include "tst_sewersizing.moc"
