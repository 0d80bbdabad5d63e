// SPDX-License-Identifier: MIT
// The partly filled circular section: wetted area and conveyance, both branches, and the
// full-pipe conveyance.
#include "hydraulics/gravity/circularsection.h"
#include "hydraulics/gravity/sectiongeometry.h"

#include "quoted.h"

#include <QtTest>

#include <cmath>

using namespace varnholt;

namespace {

constexpr double kInverseRoughness = 71.42857142857142857; // n = 0.014

// The hydraulic radius behind a conveyance K = R^(2/3) / n.
double radiusOf(double conveyance)
{
    return std::pow(conveyance / kInverseRoughness, 1.5);
}

// The fill ratios the partial-flow page offers: 0.10 to 1.00 in steps of 0.05.
QList<double> listedRatios()
{
    QList<double> ratios;
    for (int hundredths = 10; hundredths <= 100; hundredths += 5)
        ratios.append(QString::number(hundredths / 100.0, 'f', 2).toDouble());
    return ratios;
}

} // namespace

class TestCircularSection : public QObject {
    Q_OBJECT

private slots:
    void unitDiameter_data();
    void unitDiameter();
    void scalesWithDiameter_data();
    void scalesWithDiameter();
    void halfFullIsHalfTheFullPipe();
    void fullAtRatioOneUsesTablePi();
    void largestAmongListedRatios();
    void fullPipeConveyance_data();
    void fullPipeConveyance();
    void sheetGeometry_data();
    void sheetGeometry();
};

void TestCircularSection::unitDiameter_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("area");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("conveyance");

    // Lower branch up to 0.50, upper branch (pi as 3.14159) above.
    QTest::addRow("0.10 lower") << 0.10 << 0.0408753 << 0.0635201 << 11.37137;
    QTest::addRow("0.25 lower") << 0.25 << 0.1535462 << 0.1466258 << 19.86151;
    QTest::addRow("0.50 lower") << 0.50 << 0.3926991 << 0.2500000 << 28.34645;
    QTest::addRow("0.55 upper") << 0.55 << 0.4426150 << 0.2648865 << 29.46084;
    QTest::addRow("0.80 upper") << 0.80 << 0.6735737 << 0.3041933 << 32.30763;
    QTest::addRow("0.95 upper") << 0.95 << 0.7707160 << 0.2864516 << 31.03888;
    QTest::addRow("1.00 upper") << 1.00 << 0.7853975 << 0.2500000 << 28.34645;
}

void TestCircularSection::unitDiameter()
{
    QFETCH(double, ratio);
    QFETCH(double, area);
    QFETCH(double, radius);
    QFETCH(double, conveyance);

    QUOTED_COMPARE(partialFlowArea(1.0, ratio), area, 7);
    const double k = partialConveyance(1.0, ratio);
    QUOTED_COMPARE(k, conveyance, 5);
    QUOTED_COMPARE(radiusOf(k), radius, 7);
}

void TestCircularSection::scalesWithDiameter_data()
{
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("ratio");

    QTest::addRow("2 m at 0.10") << 2.0 << 0.10;
    QTest::addRow("2 m at 0.80") << 2.0 << 0.80;
    QTest::addRow("0.15 m at 0.35") << 0.15 << 0.35;
    QTest::addRow("3 m at 0.95") << 3.0 << 0.95;
}

void TestCircularSection::scalesWithDiameter()
{
    QFETCH(double, diameter);
    QFETCH(double, ratio);

    // A grows with D^2 and R with D, so K with D^(2/3).
    const double area = partialFlowArea(diameter, ratio);
    const double unitArea = partialFlowArea(1.0, ratio);
    QVERIFY(qFuzzyCompare(area, unitArea * diameter * diameter));
    const double conveyance = partialConveyance(diameter, ratio);
    const double unitConveyance = partialConveyance(1.0, ratio);
    QVERIFY(qFuzzyCompare(conveyance, unitConveyance * std::cbrt(diameter * diameter)));
}

void TestCircularSection::halfFullIsHalfTheFullPipe()
{
    // At exactly 0.50 the lower branch takes pi/2 from the arc cosine: half the circle with
    // the full-precision pi, and R = D / 4, so K equals the full-pipe K at n = 0.014.
    const double area = partialFlowArea(1.0, 0.50);
    QVERIFY(qFuzzyCompare(area, std::acos(-1.0) / 8));
    QCOMPARE_NE(area, 3.14159 / 8);
    QVERIFY(qFuzzyCompare(partialConveyance(1.0, 0.50), std::cbrt(0.0625) * kInverseRoughness));

    // Just above it the upper branch takes over, with pi written as 3.14159.
    QUOTED_COMPARE(partialFlowArea(1.0, 0.55), 0.4426150, 7);
    QVERIFY(partialFlowArea(1.0, 0.55) > area);
}

void TestCircularSection::fullAtRatioOneUsesTablePi()
{
    // The arc cosine of exactly 1 is 0: A = 3.14159 r^2 and R = D / 4.
    for (const double diameter : { 1.0, 2.0, 0.6 }) {
        const double r = diameter / 2;
        QVERIFY(qFuzzyCompare(partialFlowArea(diameter, 1.0), 3.14159 * r * r));
        QVERIFY(qFuzzyCompare(partialConveyance(diameter, 1.0),
                              std::cbrt(diameter * diameter / 16) * kInverseRoughness));
    }
}

void TestCircularSection::largestAmongListedRatios()
{
    double bestConveyance = 0;
    double bestConveyanceRatio = 0;
    double bestCapacity = 0;
    double bestCapacityRatio = 0;
    for (const double ratio : listedRatios()) {
        const double k = partialConveyance(1.0, ratio);
        const double capacity = k * partialFlowArea(1.0, ratio);
        if (k > bestConveyance) {
            bestConveyance = k;
            bestConveyanceRatio = ratio;
        }
        if (capacity > bestCapacity) {
            bestCapacity = capacity;
            bestCapacityRatio = ratio;
        }
    }
    QCOMPARE(bestConveyanceRatio, 0.80);
    QCOMPARE(bestCapacityRatio, 0.95);
    QUOTED_COMPARE(bestCapacity, 23.92216, 5);

    // Both exceed the values of the pipe running full.
    const double fullConveyance = partialConveyance(1.0, 1.0);
    QUOTED_COMPARE(fullConveyance, 28.34645, 5);
    QUOTED_COMPARE(fullConveyance * partialFlowArea(1.0, 1.0), 22.26323, 5);
}

void TestCircularSection::fullPipeConveyance_data()
{
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("conveyance");

    QTest::addRow("200 mm") << 0.2 << 10.440068;
    QTest::addRow("500 mm") << 0.5 << 19.230769;
    QTest::addRow("3000 mm") << 3.0 << 63.498601;
}

void TestCircularSection::fullPipeConveyance()
{
    QFETCH(double, diameter);
    QFETCH(double, conveyance);

    QUOTED_COMPARE(varnholt::fullPipeConveyance(diameter), conveyance, 6);
    // n = 0.013 against 0.014 at the same full section.
    QVERIFY(qFuzzyCompare(varnholt::fullPipeConveyance(diameter) * 0.013,
                          partialConveyance(diameter, 1.0) * 0.014));
}

void TestCircularSection::sheetGeometry_data()
{
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("ratio"); // 0: flowing full
    QTest::addColumn<double>("area");
    QTest::addColumn<double>("perimeter");
    QTest::addColumn<double>("radius");

    // Full: pi as the tables take it, 3.14159.
    QTest::addRow("full DN 300") << 0.3 << 0.0 << 0.070685775 << 0.942477 << 0.075;
    QTest::addRow("full DN 1000") << 1.0 << 0.0 << 0.7853975 << 3.14159 << 0.25;
    // Partly full: the wetted arc is theta d / 2, theta = 2 acos(1 - 2 h/D); at a quarter full
    // theta = 2 pi / 3, at half full pi.
    QTest::addRow("h/D 0.25, d 1") << 1.0 << 0.25 << 0.1535462 << 1.0471976 << 0.1466258;
    QTest::addRow("h/D 0.50, d 1") << 1.0 << 0.50 << 0.3926991 << 1.5707963 << 0.25;
    QTest::addRow("h/D 0.25, d 0.6")
        << 0.6 << 0.25 << 0.1535462 * 0.36 << 1.0471976 * 0.6 << 0.1466258 * 0.6;
}

// The intermediate values that the calculation sheet prints: the wetted area, the wetted
// perimeter and the hydraulic radius, consistent with the page's own conveyance.
void TestCircularSection::sheetGeometry()
{
    QFETCH(double, diameter);
    QFETCH(double, ratio);
    QFETCH(double, area);
    QFETCH(double, perimeter);
    QFETCH(double, radius);
    const SectionGeometry g
        = ratio == 0.0 ? fullSection(Extended(diameter)) : partlyFullSection(diameter, ratio);
    QVERIFY2(std::abs(double(g.area) - area) <= 1e-6 * area,
             QByteArray::number(double(g.area), 'g', 17));
    QVERIFY2(std::abs(double(g.wettedPerimeter) - perimeter) <= 1e-6 * perimeter,
             QByteArray::number(double(g.wettedPerimeter), 'g', 17));
    QVERIFY2(std::abs(double(g.hydraulicRadius) - radius) <= 1e-6 * radius,
             QByteArray::number(double(g.hydraulicRadius), 'g', 17));
}

QTEST_GUILESS_MAIN(TestCircularSection)
#include "tst_circularsection.moc"
