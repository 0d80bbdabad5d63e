// SPDX-License-Identifier: MIT
// The limits table and the checks against it: every limit at its value and on both sides,
// the bands of the fill limits, the standard's word of each limit and the warnings of the
// advisory ones, the texts of failed and passed checks (digits enough to differ from the
// limit, the unconfirmed mark), storm pipes checked flowing full, the minimum velocity at
// the minimum size, the pages' default services and the override, and the velocity ranges
// of pressure pipes.
#include "hydraulics/design/designchecks.h"
#include "hydraulics/design/designlimits.h"
#include "hydraulics/gravity/fillratio.h"
#include "hydraulics/gravity/gravitypipe.h"
#include "hydraulics/pages/concretepages.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <string>

using namespace varnholt;

Q_DECLARE_METATYPE(Service)
Q_DECLARE_METATYPE(CheckedQuantity)

namespace {

// The check of `quantity` among `checks`; fails the test when there is none.
const DesignCheck *findCheck(const std::vector<DesignCheck> &checks, CheckedQuantity quantity,
                             Bound bound)
{
    const auto it = std::find_if(checks.begin(), checks.end(), [&](const DesignCheck &c) {
        return c.quantity == quantity && c.bound == bound;
    });
    return it == checks.end() ? nullptr : &*it;
}

GravityCheckInput pipe(int dn, double fill, double v, double i)
{
    GravityCheckInput p;
    p.diameterMm = dn;
    p.fillRatio = fill;
    p.velocity = v;
    p.gradient = i;
    return p;
}

} // namespace

class TestDesignChecks : public QObject {
    Q_OBJECT

private slots:
    void everyLimitCitesItsSource();
    void strengthOfEachLimit();
    void limitsByDiameter_data();
    void limitsByDiameter();
    void checkAtAndAroundItsLimit_data();
    void checkAtAndAroundItsLimit();
    void texts();
    void valueDigitsDifferFromTheLimit_data();
    void valueDigitsDifferFromTheLimit();
    void advisoryFailuresAreWarnings();
    void stormPipesCheckedFlowingFull_data();
    void stormPipesCheckedFlowingFull();
    void minimumVelocityAtTheMinimumSize();
    void checksPerService();
    void pageDefaultsAndOverride();
    void pressureRange();
    void pressureSewer();
    void subjectOfAPageOutcome();
    void checksOfCataloguePages();
};

void TestDesignChecks::everyLimitCitesItsSource()
{
    for (const DesignLimit &limit : designLimits()) {
        QCOMPARE(std::string(limit.standard), std::string("GB 50014-2021"));
        QVERIFY(std::string(limit.clause).rfind("5.2.", 0) == 0);
        QVERIFY(std::string(limit.source).size() > 10);
        QVERIFY(limit.value > 0);
        // The value as written reads as the value.
        QCOMPARE(std::stod(limit.valueText), limit.value);
        QVERIFY(limit.belowDiameterMm == 0 || limit.belowDiameterMm > limit.fromDiameterMm);
    }
    // The bands of 5.2.4 follow each other without a gap, from DN 200 up.
    int next = 200;
    for (const DesignLimit &limit : designLimits()) {
        if (limit.kind != LimitKind::MaxFillRatio)
            continue;
        QCOMPARE(limit.fromDiameterMm, next);
        next = limit.belowDiameterMm;
    }
    QCOMPARE(next, 0);
}

// Each clause with its word in the standard's text: 5.2.4 and 5.2.7 "应", 5.2.5, 5.2.9 and
// 5.2.10 "宜".
void TestDesignChecks::strengthOfEachLimit()
{
    for (const DesignLimit &limit : designLimits()) {
        const std::string clause = limit.clause;
        const Strength expected
            = clause == "5.2.4" || clause == "5.2.7" ? Strength::Required : Strength::Advisory;
        QVERIFY2(limit.strength == expected, limit.clause);
    }
    QCOMPARE(std::string(strengthWord(Strength::Required)), std::string("应"));
    QCOMPARE(std::string(strengthWord(Strength::Advisory)), std::string("宜"));
}

// The rows of GB 50014-2021 5.2.4, 5.2.5, 5.2.7 and 5.2.10, at the ends of their diameter
// ranges and between them.
void TestDesignChecks::limitsByDiameter_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Service>("service");
    QTest::addColumn<int>("dn");
    QTest::addColumn<bool>("plastic");
    QTest::addColumn<double>("value"); // 0: no row

    const int fill = static_cast<int>(LimitKind::MaxFillRatio);
    const Service sewage = Service::Sewage;
    const Service storm = Service::StormOrCombined;
    QTest::newRow("5.2.4 DN 150: below the table") << fill << sewage << 150 << false << 0.0;
    QTest::newRow("5.2.4 DN 200") << fill << sewage << 200 << false << 0.55;
    QTest::newRow("5.2.4 DN 300") << fill << sewage << 300 << false << 0.55;
    QTest::newRow("5.2.4 DN 350") << fill << sewage << 350 << false << 0.65;
    QTest::newRow("5.2.4 DN 450") << fill << sewage << 450 << false << 0.65;
    QTest::newRow("5.2.4 DN 500") << fill << sewage << 500 << false << 0.70;
    QTest::newRow("5.2.4 DN 900") << fill << sewage << 900 << false << 0.70;
    // Each row governs up to the next row's size: no size between the rows goes unchecked.
    QTest::newRow("5.2.4 DN 950: the band from 500") << fill << sewage << 950 << false << 0.70;
    QTest::newRow("5.2.4 DN 999") << fill << sewage << 999 << false << 0.70;
    QTest::newRow("5.2.4 DN 349") << fill << sewage << 349 << false << 0.55;
    QTest::newRow("5.2.4 DN 499") << fill << sewage << 499 << false << 0.65;
    QTest::newRow("5.2.4 DN 1000") << fill << sewage << 1000 << false << 0.75;
    QTest::newRow("5.2.4 DN 3000") << fill << sewage << 3000 << false << 0.75;
    QTest::newRow("5.2.4 storm: none") << fill << storm << 300 << false << 0.0;
    const int vmax = static_cast<int>(LimitKind::MaxVelocity);
    QTest::newRow("5.2.5 non-metal") << vmax << sewage << 600 << false << 5.0;
    QTest::newRow("5.2.5 storm non-metal") << vmax << storm << 600 << false << 5.0;
    const int vmin = static_cast<int>(LimitKind::MinVelocity);
    QTest::newRow("5.2.7 sewage") << vmin << sewage << 600 << false << 0.6;
    QTest::newRow("5.2.7 storm") << vmin << storm << 600 << false << 0.75;
    const int dmin = static_cast<int>(LimitKind::MinDiameter);
    QTest::newRow("5.2.10 DN sewage") << dmin << sewage << 150 << false << 300.0;
    QTest::newRow("5.2.10 DN storm") << dmin << storm << 150 << false << 300.0;
    const int slope = static_cast<int>(LimitKind::MinSlopeAtMinDiameter);
    QTest::newRow("5.2.10 slope DN 300") << slope << storm << 300 << false << 0.003;
    QTest::newRow("5.2.10 slope DN 300 plastic") << slope << sewage << 300 << true << 0.002;
    QTest::newRow("5.2.10 slope DN 350: none") << slope << storm << 350 << false << 0.0;
    // The gully connections' row of table 5.2.10: DN 200 at 0.01.
    const Service inlet = Service::Inlet;
    QTest::newRow("5.2.10 DN inlet") << dmin << inlet << 150 << false << 200.0;
    QTest::newRow("5.2.10 slope DN 200 inlet") << slope << inlet << 200 << false << 0.01;
    QTest::newRow("5.2.10 slope DN 300 inlet: none") << slope << inlet << 300 << false << 0.0;
    QTest::newRow("5.2.7 inlet, a storm pipe") << vmin << inlet << 200 << false << 0.75;
    QTest::newRow("5.2.4 inlet: none") << fill << inlet << 300 << false << 0.0;
    // 5.2.9: pressure pipes of a drainage system.
    const Service pressure = Service::PressureSewer;
    QTest::newRow("5.2.9 lowest") << vmin << pressure << 0 << false << 0.7;
    QTest::newRow("5.2.9 highest") << vmax << pressure << 0 << false << 2.0;
    QTest::newRow("5.2.10 pressure: none") << dmin << pressure << 0 << false << 0.0;
}

void TestDesignChecks::limitsByDiameter()
{
    QFETCH(int, kind);
    QFETCH(Service, service);
    QFETCH(int, dn);
    QFETCH(bool, plastic);
    QFETCH(double, value);
    const DesignLimit *limit = findLimit(static_cast<LimitKind>(kind), service, dn, false, plastic);
    if (value == 0.0) {
        QVERIFY(!limit);
        return;
    }
    QVERIFY(limit);
    QCOMPARE(limit->value, value);
    // The metal row of 5.2.5 is 10.0 m/s.
    if (static_cast<LimitKind>(kind) == LimitKind::MaxVelocity && service != Service::PressureSewer)
        QCOMPARE(findLimit(LimitKind::MaxVelocity, service, dn, true, false)->value, 10.0);
}

// Each check at its limit passes, just past it fails, and on the safe side passes.
void TestDesignChecks::checkAtAndAroundItsLimit_data()
{
    QTest::addColumn<Service>("service");
    QTest::addColumn<CheckedQuantity>("quantity");
    QTest::addColumn<int>("bound");
    QTest::addColumn<int>("dn");
    QTest::addColumn<double>("fill");
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("i");
    QTest::addColumn<bool>("passed");

    const Service sewage = Service::Sewage;
    const Service storm = Service::StormOrCombined;
    const auto fill = CheckedQuantity::FillRatio;
    const auto vel = CheckedQuantity::Velocity;
    const auto grad = CheckedQuantity::Gradient;
    const auto dia = CheckedQuantity::Diameter;
    const int most = static_cast<int>(Bound::AtMost);
    const int least = static_cast<int>(Bound::AtLeast);
    // 5.2.4 at DN 300 (0.55) and DN 1000 (0.75).
    QTest::newRow("5.2.4 DN 300 h/D 0.55")
        << sewage << fill << most << 300 << 0.55 << 1.0 << 0.003 << true;
    QTest::newRow("5.2.4 DN 300 h/D 0.5641")
        << sewage << fill << most << 300 << 0.5641 << 1.0 << 0.003 << false;
    QTest::newRow("5.2.4 DN 300 h/D 0.5")
        << sewage << fill << most << 300 << 0.5 << 1.0 << 0.003 << true;
    QTest::newRow("5.2.4 DN 1000 h/D 0.75")
        << sewage << fill << most << 1000 << 0.75 << 1.0 << 0.003 << true;
    QTest::newRow("5.2.4 DN 1000 h/D 0.7501")
        << sewage << fill << most << 1000 << 0.7501 << 1.0 << 0.003 << false;
    // 5.2.7 sewage 0.6, storm 0.75.
    QTest::newRow("5.2.7 sewage v 0.6")
        << sewage << vel << least << 400 << 0.5 << 0.6 << 0.003 << true;
    QTest::newRow("5.2.7 sewage v 0.5999")
        << sewage << vel << least << 400 << 0.5 << 0.5999 << 0.003 << false;
    QTest::newRow("5.2.7 sewage v 0.7")
        << sewage << vel << least << 400 << 0.5 << 0.7 << 0.003 << true;
    QTest::newRow("5.2.7 storm v 0.75")
        << storm << vel << least << 400 << 1.0 << 0.75 << 0.003 << true;
    QTest::newRow("5.2.7 storm v 0.7499")
        << storm << vel << least << 400 << 1.0 << 0.7499 << 0.003 << false;
    QTest::newRow("5.2.7 storm v 0.8")
        << storm << vel << least << 400 << 1.0 << 0.8 << 0.003 << true;
    // 5.2.5 non-metal 5.0.
    QTest::newRow("5.2.5 v 5") << storm << vel << most << 400 << 1.0 << 5.0 << 0.05 << true;
    QTest::newRow("5.2.5 v 5.0001")
        << storm << vel << most << 400 << 1.0 << 5.0001 << 0.05 << false;
    QTest::newRow("5.2.5 v 13.6") << sewage << vel << most << 400 << 0.5 << 13.6 << 0.05 << false;
    QTest::newRow("5.2.5 v 4.9") << sewage << vel << most << 400 << 0.5 << 4.9 << 0.05 << true;
    // 5.2.10 slope at DN 300, 0.003.
    QTest::newRow("5.2.10 i 0.003") << storm << grad << least << 300 << 1.0 << 1.0 << 0.003 << true;
    QTest::newRow("5.2.10 i 0.0029")
        << storm << grad << least << 300 << 1.0 << 1.0 << 0.0029 << false;
    QTest::newRow("5.2.10 i 0.004") << storm << grad << least << 300 << 1.0 << 1.0 << 0.004 << true;
    // 5.2.10 minimum diameter 300.
    QTest::newRow("5.2.10 DN 300") << sewage << dia << least << 300 << 0.5 << 1.0 << 0.003 << true;
    QTest::newRow("5.2.10 DN 250") << sewage << dia << least << 250 << 0.5 << 1.0 << 0.003 << false;
    QTest::newRow("5.2.10 DN 350") << storm << dia << least << 350 << 1.0 << 1.0 << 0.003 << true;
}

void TestDesignChecks::checkAtAndAroundItsLimit()
{
    QFETCH(Service, service);
    QFETCH(CheckedQuantity, quantity);
    QFETCH(int, bound);
    QFETCH(int, dn);
    QFETCH(double, fill);
    QFETCH(double, v);
    QFETCH(double, i);
    QFETCH(bool, passed);
    const std::vector<DesignCheck> checks = gravityChecks(service, pipe(dn, fill, v, i));
    const DesignCheck *check = findCheck(checks, quantity, static_cast<Bound>(bound));
    QVERIFY(check);
    QCOMPARE(check->passed, passed);
}

void TestDesignChecks::texts()
{
    const std::vector<DesignCheck> bad
        = gravityChecks(Service::Sewage, pipe(350, 0.8355, 0.35, 0.003));
    QCOMPARE(failedChecksText(bad),
             std::string("GB 50014-2021 5.2.4 应: h/D 0.8355 > 0.65 (unconfirmed); "
                         "GB 50014-2021 5.2.7 应: v 0.35 < 0.6 (5.2.7 item 4: "
                         "应增设防淤积或清淤措施)"));
    QVERIFY(!allPassed(bad));
    const std::vector<DesignCheck> good
        = gravityChecks(Service::Sewage, pipe(350, 0.4425, 0.73, 0.003));
    QVERIFY(allPassed(good));
    QVERIFY(allClear(good));
    QCOMPARE(failedChecksText(good), std::string());
    QCOMPARE(checkText(*findCheck(good, CheckedQuantity::Velocity, Bound::AtLeast)),
             std::string("GB 50014-2021 5.2.7 应: v 0.73 >= 0.6"));
    QCOMPARE(checkText(*findCheck(good, CheckedQuantity::Diameter, Bound::AtLeast)),
             std::string("GB 50014-2021 5.2.10 宜: DN 350 >= 300"));
    // The limits as the standard writes them: 0.70, 5.0.
    QCOMPARE(checkText(*findCheck(gravityChecks(Service::Sewage, pipe(600, 0.5, 1.0, 0.003)),
                                  CheckedQuantity::FillRatio, Bound::AtMost)),
             std::string("GB 50014-2021 5.2.4 应: h/D 0.5 <= 0.70 (unconfirmed)"));
    const std::vector<DesignCheck> fast
        = gravityChecks(Service::StormOrCombined, pipe(300, 1.0, 13.6, 0.0029));
    QCOMPARE(failedChecksText(fast),
             std::string("warning: GB 50014-2021 5.2.5 宜: v 13.6 > 5.0; "
                         "warning: GB 50014-2021 5.2.10 宜: i 0.0029 < 0.003"));
}

// A value that rounds to its limit is written with the digits that tell them apart, on
// either side; one that equals it, or stands clear of it, keeps four decimals.
void TestDesignChecks::valueDigitsDifferFromTheLimit_data()
{
    QTest::addColumn<CheckedQuantity>("quantity");
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("i");
    QTest::addColumn<QString>("text");

    const auto vel = CheckedQuantity::Velocity;
    const auto grad = CheckedQuantity::Gradient;
    QTest::newRow("i 0.00299") << grad << 1.0 << 0.00299
                               << "warning: GB 50014-2021 5.2.10 宜: i 0.00299 < 0.003";
    QTest::newRow("i 0.0029999999") << grad << 1.0 << 0.0029999999
                                    << "warning: GB 50014-2021 5.2.10 宜: i 0.0029999999 < 0.003";
    QTest::newRow("i 0.003") << grad << 1.0 << 0.003 << "GB 50014-2021 5.2.10 宜: i 0.003 >= 0.003";
    QTest::newRow("i 0.0030001") << grad << 1.0 << 0.0030001
                                 << "GB 50014-2021 5.2.10 宜: i 0.0030001 >= 0.003";
    QTest::newRow("i 0.0041") << grad << 1.0 << 0.0041
                              << "GB 50014-2021 5.2.10 宜: i 0.0041 >= 0.003";
    QTest::newRow("v 0.59999") << vel << 0.59999 << 0.003
                               << "GB 50014-2021 5.2.7 应: v 0.59999 < 0.6 (5.2.7 item 4: "
                                  "应增设防淤积或清淤措施)";
    QTest::newRow("v 0.600004") << vel << 0.600004 << 0.003
                                << "GB 50014-2021 5.2.7 应: v 0.600004 >= 0.6";
}

void TestDesignChecks::valueDigitsDifferFromTheLimit()
{
    QFETCH(CheckedQuantity, quantity);
    QFETCH(double, v);
    QFETCH(double, i);
    QFETCH(QString, text);
    // DN 300 has a slope limit; 5.2.7 as a DN 400 (no relief at the minimum size).
    const int dn = quantity == CheckedQuantity::Gradient ? 300 : 400;
    const std::vector<DesignCheck> checks = gravityChecks(Service::Sewage, pipe(dn, 0.5, v, i));
    const DesignCheck *check = findCheck(checks, quantity, Bound::AtLeast);
    QVERIFY(check);
    QCOMPARE(QString::fromStdString(checkText(*check)), text);
}

// A failed advisory limit warns and leaves the design passed; a failed required one fails
// it. Both are listed.
void TestDesignChecks::advisoryFailuresAreWarnings()
{
    const std::vector<DesignCheck> slope
        = gravityChecks(Service::Sewage, pipe(300, 0.5, 0.7, 0.00299));
    const DesignCheck *gradient = findCheck(slope, CheckedQuantity::Gradient, Bound::AtLeast);
    QVERIFY(!gradient->passed && gradient->warning() && !gradient->failed());
    QCOMPARE(std::string(outcomeName(*gradient)), std::string("warning"));
    QVERIFY(allPassed(slope));
    QVERIFY(!allClear(slope));
    const std::vector<DesignCheck> fill
        = gravityChecks(Service::Sewage, pipe(300, 0.6, 0.7, 0.003));
    const DesignCheck *full = findCheck(fill, CheckedQuantity::FillRatio, Bound::AtMost);
    QVERIFY(full->failed());
    QCOMPARE(std::string(outcomeName(*full)), std::string("failed"));
    QVERIFY(!allPassed(fill));
    QCOMPARE(std::string(outcomeName(*findCheck(fill, CheckedQuantity::Velocity, Bound::AtLeast))),
             std::string("passed"));
}

// A partly full pipe of storm or combined service is checked flowing full at its slope: its
// capacity carries the flow, and 5.2.7's 0.75 m/s holds at full flow, not at the depth.
// (DN 600 at i 0.0012 flowing full, n = 0.014: 0.1975 m3/s at 0.6985 m/s; DN 650: 0.2445
// m3/s at 0.7368 m/s; DN 600 at i 0.002: 0.255 m3/s at 0.9018 m/s.)
void TestDesignChecks::stormPipesCheckedFlowingFull_data()
{
    QTest::addColumn<int>("dn");
    QTest::addColumn<double>("fill");
    QTest::addColumn<double>("i");
    QTest::addColumn<QString>("failed");

    // 0.7918 m/s at h/D 0.75, but 0.6985 flowing full.
    QTest::newRow("DN 600 h/D 0.75 i 0.0012")
        << 600 << 0.75 << 0.0012
        << "GB 50014-2021 5.2.7 应: v full 0.6985 < 0.75 (Q full 0.1975 m3/s, 5.2.7 item 4: "
           "应增设防淤积或清淤措施)";
    // 0.6999 m/s at h/D 0.3, but 0.9018 flowing full.
    QTest::newRow("DN 600 h/D 0.3 i 0.002") << 600 << 0.3 << 0.002 << "";
    // At h/D 0.90 a section carries more than flowing full: the full pipe cannot take it.
    QTest::newRow("DN 650 h/D 0.90 i 0.0012")
        << 650 << 0.90 << 0.0012
        << "GB 50014-2021 5.2.4 应: Q 0.2606 > Q full 0.2445 (v full 0.7368 m/s); "
           "GB 50014-2021 5.2.7 应: v full 0.7368 < 0.75 (Q full 0.2445 m3/s, 5.2.7 item 4: "
           "应增设防淤积或清淤措施)";
}

void TestDesignChecks::stormPipesCheckedFlowingFull()
{
    QFETCH(int, dn);
    QFETCH(double, fill);
    QFETCH(double, i);
    QFETCH(QString, failed);
    DesignSubject subject;
    subject.diameterMm = dn;
    subject.fillRatio = fill;
    subject.gradient = i;
    const double d = dn / 1000.0;
    subject.flow = flowAtFillRatio(d, fill, i);
    subject.velocity = partialPipeFromGradient(d, fill, i).velocity;
    for (const Service service : { Service::StormOrCombined, Service::Inlet }) {
        DesignOptions options;
        options.service = service;
        const auto checks = pageChecks(DesignPage::PartialFlowConcrete, options, subject);
        const DesignCheck *v = findCheck(checks, CheckedQuantity::Velocity, Bound::AtLeast);
        QVERIFY(v && v->fullVelocity && v->fullFlow);
        QCOMPARE(v->value, *v->fullVelocity);
        QVERIFY(!findCheck(checks, CheckedQuantity::FillRatio, Bound::AtMost));
        if (service == Service::StormOrCombined)
            QCOMPARE(QString::fromStdString(failedChecksText(checks)), failed);
    }
    // As sewage the same pipe is checked at its depth.
    const auto sewage = pageChecks(DesignPage::PartialFlowConcrete, DesignOptions{}, subject);
    const DesignCheck *v = findCheck(sewage, CheckedQuantity::Velocity, Bound::AtLeast);
    QCOMPARE(v->value, *subject.velocity);
    QVERIFY(!v->fullVelocity);
}

// At the minimum size of 5.2.10 no size raises a velocity below 5.2.7's: item 4's measures
// stand in, and the failure is a warning. Above it a smaller size would be faster, and the
// failure stands.
void TestDesignChecks::minimumVelocityAtTheMinimumSize()
{
    const auto at300 = gravityChecks(Service::Sewage, pipe(300, 0.19, 0.42, 0.003));
    const DesignCheck *v300 = findCheck(at300, CheckedQuantity::Velocity, Bound::AtLeast);
    QVERIFY(v300->relieved && v300->warning());
    QVERIFY(allPassed(at300));
    QCOMPARE(checkText(*v300),
             std::string("warning: GB 50014-2021 5.2.7 应: v 0.42 < 0.6 at the minimum size "
                         "(5.2.7 item 4: 应增设防淤积或清淤措施)"));
    const auto at350 = gravityChecks(Service::Sewage, pipe(350, 0.16, 0.41, 0.003));
    const DesignCheck *v350 = findCheck(at350, CheckedQuantity::Velocity, Bound::AtLeast);
    QVERIFY(!v350->relieved && v350->failed());
    QVERIFY(!allPassed(at350));
    // Below the minimum size the size itself is the fault (a warning of 5.2.10) and the
    // velocity fails.
    const auto at250 = gravityChecks(Service::Sewage, pipe(250, 0.25, 0.43, 0.003));
    QVERIFY(findCheck(at250, CheckedQuantity::Velocity, Bound::AtLeast)->failed());
    // A gully connection's minimum size is DN 200.
    const auto inlet = gravityChecks(Service::Inlet, pipe(200, 1.0, 0.7, 0.01));
    QVERIFY(findCheck(inlet, CheckedQuantity::Velocity, Bound::AtLeast)->relieved);
    // A velocity that passes is no warning.
    const auto fine = gravityChecks(Service::Sewage, pipe(300, 0.5, 0.7, 0.003));
    QVERIFY(!findCheck(fine, CheckedQuantity::Velocity, Bound::AtLeast)->warning());
}

// Sewage checks the fill; storm and combined pipes flow full and have no fill limit.
void TestDesignChecks::checksPerService()
{
    const auto sewage = gravityChecks(Service::Sewage, pipe(400, 0.5, 1.0, 0.004));
    QVERIFY(findCheck(sewage, CheckedQuantity::FillRatio, Bound::AtMost));
    QCOMPARE(findCheck(sewage, CheckedQuantity::Velocity, Bound::AtLeast)->limit, 0.6);
    QVERIFY(!findCheck(sewage, CheckedQuantity::Gradient, Bound::AtLeast)); // not DN 300
    const auto storm = gravityChecks(Service::StormOrCombined, pipe(400, 1.0, 1.0, 0.004));
    QVERIFY(!findCheck(storm, CheckedQuantity::FillRatio, Bound::AtMost));
    QCOMPARE(findCheck(storm, CheckedQuantity::Velocity, Bound::AtLeast)->limit, 0.75);
    QCOMPARE(findCheck(storm, CheckedQuantity::Velocity, Bound::AtMost)->limit, 5.0);
}

void TestDesignChecks::pageDefaultsAndOverride()
{
    DesignSubject subject;
    subject.diameterMm = 300;
    subject.fillRatio = 0.85;
    subject.velocity = 0.7;
    subject.gradient = 0.003;
    DesignOptions options;
    // The partly-full page checks sewage: h/D 0.85 > 0.55 fails.
    auto partial = pageChecks(DesignPage::PartialFlowConcrete, options, subject);
    QVERIFY(!allPassed(partial));
    QVERIFY(!findCheck(partial, CheckedQuantity::FillRatio, Bound::AtMost)->passed);
    // As storm: no fill limit, and 0.7 m/s is below 0.75.
    options.service = Service::StormOrCombined;
    partial = pageChecks(DesignPage::PartialFlowConcrete, options, subject);
    QVERIFY(!findCheck(partial, CheckedQuantity::FillRatio, Bound::AtMost));
    QVERIFY(!findCheck(partial, CheckedQuantity::Velocity, Bound::AtLeast)->passed);
    // The full-flow page checks storm by default; as sewage a full pipe exceeds 5.2.4.
    options.service.reset();
    subject.velocity = 0.8;
    QVERIFY(allPassed(pageChecks(DesignPage::FullFlowConcrete, options, subject)));
    options.service = Service::Sewage;
    const auto full = pageChecks(DesignPage::FullFlowConcrete, options, subject);
    QCOMPARE(findCheck(full, CheckedQuantity::FillRatio, Bound::AtMost)->value, 1.0);
    QVERIFY(!allPassed(full));
    // Off, or without a velocity, nothing is checked.
    options.checks = false;
    QVERIFY(pageChecks(DesignPage::FullFlowConcrete, options, subject).empty());
    options.checks = true;
    subject.velocity.reset();
    QVERIFY(pageChecks(DesignPage::FullFlowConcrete, options, subject).empty());
}

void TestDesignChecks::pressureRange()
{
    DesignOptions options;
    DesignSubject subject;
    subject.velocity = 2.5;
    // No range given: nothing to check.
    QVERIFY(pageChecks(DesignPage::Pressure, options, subject).empty());
    options.lowestVelocity = 0.6;
    options.highestVelocity = 2.5;
    QVERIFY(allPassed(pageChecks(DesignPage::Pressure, options, subject)));
    subject.velocity = 2.5001;
    auto checks = pageChecks(DesignPage::Pressure, options, subject);
    QCOMPARE(failedChecksText(checks), std::string("velocity range: v 2.5001 > 2.5"));
    subject.velocity = 0.6;
    QVERIFY(allPassed(pageChecks(DesignPage::Pressure, options, subject)));
    subject.velocity = 0.59;
    checks = pageChecks(DesignPage::Pressure, options, subject);
    QCOMPARE(failedChecksText(checks), std::string("velocity range: v 0.59 < 0.6"));
}

// A pressure sewer takes 5.2.9's range (advisory) where the user gives no end; the user's
// end replaces the standard's. The gravity services do not apply to a pressure page.
void TestDesignChecks::pressureSewer()
{
    DesignOptions options;
    options.service = Service::PressureSewer;
    DesignSubject subject;
    subject.velocity = 2.1;
    auto checks = pageChecks(DesignPage::Pressure, options, subject);
    QCOMPARE(checks.size(), std::size_t(2));
    QCOMPARE(failedChecksText(checks), std::string("warning: GB 50014-2021 5.2.9 宜: v 2.1 > 2.0"));
    QVERIFY(allPassed(checks));
    subject.velocity = 0.69;
    QCOMPARE(failedChecksText(pageChecks(DesignPage::Pressure, options, subject)),
             std::string("warning: GB 50014-2021 5.2.9 宜: v 0.69 < 0.7"));
    options.lowestVelocity = 0.6;
    checks = pageChecks(DesignPage::Pressure, options, subject);
    QVERIFY(allClear(checks));
    QCOMPARE(checks.front().reference, std::string("velocity range"));
    QCOMPARE(checks.back().reference, std::string("GB 50014-2021 5.2.9"));
    QCOMPARE(*lowestVelocity(options.service, std::nullopt), 0.7);
    QCOMPARE(*highestVelocity(options.service, 1.5), 1.5);
    QVERIFY(!highestVelocity(std::nullopt, std::nullopt));
    // The services and the pages they apply to.
    QVERIFY(serviceApplies(DesignPage::Pressure, Service::PressureSewer));
    QVERIFY(!serviceApplies(DesignPage::Pressure, Service::StormOrCombined));
    QVERIFY(!serviceApplies(DesignPage::PartialFlowConcrete, Service::PressureSewer));
    QVERIFY(serviceApplies(DesignPage::FullFlowConcrete, Service::Inlet));
    // A service that does not fit the page: the pressure page keeps the user's range, a
    // concrete page its own service.
    options.service = Service::StormOrCombined;
    checks = pageChecks(DesignPage::Pressure, options, subject);
    QCOMPARE(checks.size(), std::size_t(1));
    QCOMPARE(checks.front().reference, std::string("velocity range"));
    options.service = Service::PressureSewer;
    QCOMPARE(serviceOf(DesignPage::FullFlowConcrete, options), Service::StormOrCombined);
    QCOMPARE(serviceOf(DesignPage::PartialFlowConcrete, options), Service::Sewage);
}

// The written numbers, unrounded, and the typed inputs the procedure did not write.
void TestDesignChecks::subjectOfAPageOutcome()
{
    PartialFlowConcreteInput input;
    input.mode = PartialFlowMode::FromGradient;
    input.size = "300";
    input.fillRatio = "0.85";
    input.gradient = "0.003";
    input.length = "1";
    input.settings.displayPattern = "0.0"; // the written texts are rounded, the values not
    const PageOutcome outcome = calculatePartialFlowConcrete(input);
    QCOMPARE(outcome.end, PageEnd::Done);
    const DesignSubject subject
        = subjectOf(outcome, input.size, input.fillRatio, "0.8", "0.003", NumberLocale{});
    QCOMPARE(subject.diameterMm, 300);
    QCOMPARE(*subject.fillRatio, 0.85);
    QCOMPARE(*subject.gradient, 0.003);
    QVERIFY(*subject.velocity > 0.79 && *subject.velocity < 0.8); // not the text "0.8"
    const auto checks = pageChecks(DesignPage::PartialFlowConcrete, DesignOptions{}, subject);
    QCOMPARE(failedChecksText(checks),
             std::string("GB 50014-2021 5.2.4 应: h/D 0.85 > 0.55 (unconfirmed)"));
    // A comma locale reads the typed texts with its separator; an unreadable one is unset.
    NumberLocale comma;
    comma.decimalSeparator = ",";
    const DesignSubject typed = subjectOf(PageOutcome{}, "300", "0,85", "0,7", "x", comma);
    QCOMPARE(*typed.fillRatio, 0.85);
    QCOMPARE(*typed.velocity, 0.7);
    QVERIFY(!typed.gradient);
}

// Each catalogue page is checked as its procedure's page: the partly-full page as sewage,
// the full-flow page as storm, the pressure pages against the range alone; a refused
// calculation has no checks.
void TestDesignChecks::checksOfCataloguePages()
{
    PageTexts partial;
    partial.mode = PartialFlowMode::FromGradient;
    partial[FieldRole::Size] = "300";
    partial[FieldRole::FillRatio] = "0.85";
    partial[FieldRole::Gradient] = "0.003";
    partial[FieldRole::Length] = "1";
    const PageEntry &partialPage = pageEntry(PageId::ConcretePartial);
    const PageOutcome done = runPage(partialPage, partial);
    QCOMPARE(failedChecksText(catalogueChecks(partialPage, {}, partial, done)),
             std::string("GB 50014-2021 5.2.4 应: h/D 0.85 > 0.55 (unconfirmed)"));
    // As a storm pipe from the typed flow (mode 1), checked flowing full: the texts carry
    // the capacity and the full-flow velocity that the window's tooltip and sheet show.
    PageTexts storm = partial;
    storm.mode = PartialFlowMode::FromFlow;
    storm[FieldRole::Size] = "600";
    storm[FieldRole::FillRatio] = "0.75";
    storm[FieldRole::Gradient].clear();
    storm[FieldRole::FlowM3s] = "0.1801";
    DesignOptions asStorm;
    asStorm.service = Service::StormOrCombined;
    const auto stormChecks
        = catalogueChecks(partialPage, asStorm, storm, runPage(partialPage, storm));
    const DesignCheck *v = findCheck(stormChecks, CheckedQuantity::Velocity, Bound::AtLeast);
    QVERIFY(v && v->failed());
    QVERIFY(v->fullFlow && std::fabs(*v->fullFlow - 0.1975) < 5e-5);
    QVERIFY(checkText(*v).find("v full 0.698") != std::string::npos);
    PageTexts noGradient = partial;
    noGradient[FieldRole::Gradient].clear();
    const PageOutcome refused = runPage(partialPage, noGradient);
    QCOMPARE(refused.end, PageEnd::Notice);
    QVERIFY(catalogueChecks(partialPage, {}, noGradient, refused).empty());

    PageTexts full;
    full.flow.cubicMetresPerSecond = "0.43";
    full[FieldRole::Size] = "200";
    full[FieldRole::Length] = "1";
    const PageEntry &fullPage = pageEntry(PageId::ConcreteFull);
    QCOMPARE(designPageOf(fullPage), DesignPage::FullFlowConcrete);
    QCOMPARE(failedChecksText(catalogueChecks(fullPage, {}, full, runPage(fullPage, full))),
             std::string("warning: GB 50014-2021 5.2.5 宜: v full 13.6873 > 5.0 (Q full 0.43 "
                         "m3/s); warning: GB 50014-2021 5.2.10 宜: DN 200 < 300"));

    PageTexts steel;
    steel.flow.litresPerSecond = "10";
    steel[FieldRole::Size] = "100";
    steel[FieldRole::Length] = "1";
    const PageEntry &steelPage = pageEntry(PageId::Steel);
    const PageOutcome steelDone = runPage(steelPage, steel);
    QVERIFY(catalogueChecks(steelPage, {}, steel, steelDone).empty());
    DesignOptions range;
    range.highestVelocity = 1.0;
    QCOMPARE(failedChecksText(catalogueChecks(steelPage, range, steel, steelDone)),
             std::string("velocity range: v 1.1549 > 1"));
}

QTEST_GUILESS_MAIN(TestDesignChecks)
#include "tst_designchecks.moc"
