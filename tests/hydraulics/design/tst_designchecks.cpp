// SPDX-License-Identifier: MIT
// The limits table and the checks against it: every limit at its value and on both sides,
// the texts of failed and passed checks, the unconfirmed mark, the pages' default services
// and the override, and the user's velocity range of pressure pipes.
#include "hydraulics/design/designchecks.h"
#include "hydraulics/design/designlimits.h"
#include "hydraulics/pages/concretepages.h"

#include <QtTest>

#include <algorithm>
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
    void limitsByDiameter_data();
    void limitsByDiameter();
    void checkAtAndAroundItsLimit_data();
    void checkAtAndAroundItsLimit();
    void texts();
    void checksPerService();
    void pageDefaultsAndOverride();
    void pressureRange();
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
    }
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
    QTest::newRow("5.2.4 DN 950: between rows") << fill << sewage << 950 << false << 0.0;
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
    if (static_cast<LimitKind>(kind) == LimitKind::MaxVelocity)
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
        = gravityChecks(Service::Sewage, pipe(300, 0.8355, 0.35, 0.003));
    QCOMPARE(failedChecksText(bad),
             std::string("GB 50014-2021 5.2.4: h/D 0.8355 > 0.55 (unconfirmed); "
                         "GB 50014-2021 5.2.7: v 0.35 < 0.6"));
    QVERIFY(!allPassed(bad));
    const std::vector<DesignCheck> good
        = gravityChecks(Service::Sewage, pipe(350, 0.4425, 0.73, 0.003));
    QVERIFY(allPassed(good));
    QCOMPARE(failedChecksText(good), std::string());
    QCOMPARE(checkText(*findCheck(good, CheckedQuantity::Velocity, Bound::AtLeast)),
             std::string("GB 50014-2021 5.2.7: v 0.73 >= 0.6"));
    QCOMPARE(checkText(*findCheck(good, CheckedQuantity::Diameter, Bound::AtLeast)),
             std::string("GB 50014-2021 5.2.10: DN 350 >= 300"));
    const std::vector<DesignCheck> fast
        = gravityChecks(Service::StormOrCombined, pipe(300, 1.0, 13.6, 0.0029));
    QCOMPARE(
        failedChecksText(fast),
        std::string("GB 50014-2021 5.2.5: v 13.6 > 5; GB 50014-2021 5.2.10: i 0.0029 < 0.003"));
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
             std::string("GB 50014-2021 5.2.4: h/D 0.85 > 0.55 (unconfirmed)"));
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
             std::string("GB 50014-2021 5.2.4: h/D 0.85 > 0.55 (unconfirmed)"));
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
             std::string("GB 50014-2021 5.2.5: v 13.6873 > 5; GB 50014-2021 5.2.10: DN 200 < 300"));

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
