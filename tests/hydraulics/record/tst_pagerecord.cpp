// SPDX-License-Identifier: MIT
// The record of one page calculation: the formula and inner diameter it names, the friction
// methods and sum(zeta) written over the page's losses with the page's own arithmetic, the
// refusals of methods that do not apply, and the checks with the service they assumed.
#include "common/numbers/reader.h"
#include "hydraulics/design/frictionmethods.h"
#include "hydraulics/record/pagerecord.h"

#include <QTest>

#include <cmath>

using namespace varnholt;

namespace {

// A pressure page's texts: the flow in l/s, a size and a length.
PageTexts pressureTexts(const char *size, const char *flowLs, const char *length)
{
    PageTexts texts;
    texts.flow.litresPerSecond = flowLs;
    texts[FieldRole::Size] = size;
    texts[FieldRole::Length] = length;
    return texts;
}

double number(const PageRecord &record, PageField field)
{
    const PageEvent *event = record.written(field);
    return event ? static_cast<double>(event->value) : std::nan("");
}

} // namespace

class TestPageRecord : public QObject {
    Q_OBJECT

private slots:
    void namesFormulaAndInnerDiameter_data();
    void namesFormulaAndInnerDiameter();
    void formulaSymbolsAreTheEquations();
    void methodReplacesTheGradientAndLosses();
    void zetaReplacesTheLocalLoss();
    void refusedMethodEndsTheRecord();
    void frictionRefusals_data();
    void frictionRefusals();
    void checksNameTheirService_data();
    void checksNameTheirService();
    void keptRecordIsAFreshOne();
};

// The inner diameter that each page takes for a size (from the tables of the pipes, not the
// nominal size) and the formula under the page's settings.
void TestPageRecord::namesFormulaAndInnerDiameter_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("formula");
    QTest::addColumn<double>("inner");
    QTest::addColumn<bool>("hazenWilliams"); // the settings page's second formula
    QTest::addColumn<bool>("highRating"); // UPVC 1.00 MPa
    const auto row = [](const char *name, PageId page, const char *size, FormulaId formula,
                        double inner, bool hw = false, bool high = false) {
        QTest::newRow(name) << int(page) << QString::fromLatin1(size) << int(formula) << inner << hw
                            << high;
    };
    row("steel DN 100", PageId::Steel, "100", FormulaId::Shevelev, 105);
    row("steel DN 15", PageId::Steel, "15", FormulaId::Shevelev, 14.75);
    row("steel, Hazen-Williams", PageId::Steel, "300", FormulaId::HazenWilliamsPage, 305, true);
    row("cast iron DN 100", PageId::CastIron, "100", FormulaId::Shevelev, 99);
    row("cast iron DN 300", PageId::CastIron, "300", FormulaId::Shevelev, 300);
    row("asbestos-cement", PageId::AsbestosCement, "100", FormulaId::AsbestosCement, 100);
    row("plastic DN 100", PageId::Plastic, "100", FormulaId::Plastic, 103);
    row("UPVC 110 at 0.63 MPa", PageId::Upvc, "110", FormulaId::Upvc, 103.2);
    row("UPVC 110 at 1.00 MPa", PageId::Upvc, "110", FormulaId::Upvc, 99.4, false, true);
    row("concrete full", PageId::ConcreteFull, "600", FormulaId::ManningFull, 600);
}

void TestPageRecord::namesFormulaAndInnerDiameter()
{
    QFETCH(int, page);
    QFETCH(QString, size);
    QFETCH(int, formula);
    QFETCH(double, inner);
    QFETCH(bool, hazenWilliams);
    QFETCH(bool, highRating);
    PageTexts texts = pressureTexts(size.toLatin1().constData(), "10", "100");
    if (hazenWilliams)
        texts.settings.formula = FrictionFormula::HazenWilliams;
    if (highRating)
        texts.settings.upvcRating = UpvcRating::Mpa100;
    const PageRecord record = calculateRecord(pageEntry(PageId(page)), texts, {});
    QCOMPARE(record.outcome.end, PageEnd::Done);
    QVERIFY(record.innerDiameterMm);
    QCOMPARE(*record.innerDiameterMm, inner);
    QVERIFY(record.formula);
    QCOMPARE(int(record.formula->id), formula);
    QCOMPARE(record.inputs[FieldRole::Size], size.toStdString());
}

// Every symbol that a formula lists stands in its equation or in another symbol's meaning,
// and the Hazen-Williams coefficient that the page uses is the one its equation gives.
void TestPageRecord::formulaSymbolsAreTheEquations()
{
    for (std::size_t k = 0; k < kFormulaIdCount; ++k) {
        const FormulaText &formula = formulaText(FormulaId(k));
        QCOMPARE(std::size_t(formula.id), k);
        QVERIFY(!formula.name.empty() && !formula.symbols.empty());
        for (const FormulaSymbol &symbol : formula.symbols) {
            bool used = formula.equation.find(symbol.symbol) != std::string::npos;
            for (const FormulaSymbol &other : formula.symbols)
                used = used || other.meaning.find(symbol.symbol) != std::string::npos;
            QVERIFY2(used, (formula.name + ": " + symbol.symbol).c_str());
        }
    }
    const std::string &hw = formulaText(FormulaId::HazenWilliamsPage).equation;
    QVERIFY2(hw.find("C = " + std::to_string(kHazenWilliamsC)) != std::string::npos, hw.c_str());
}

// Colebrook-White on steel DN 100 at 10 l/s: the gradient is the method's, the losses follow
// from it (i L and the ratio), the velocity and flows stay the page's, and the record names
// the method's formula.
void TestPageRecord::methodReplacesTheGradientAndLosses()
{
    const PageEntry &steel = pageEntry(PageId::Steel);
    PageTexts texts = pressureTexts("100", "10", "1000");
    texts.settings.displayPattern = "0.0000000000";
    CalculationOptions options;
    options.friction.method = FrictionMethod::ColebrookWhite;
    options.friction.parameters.roughnessMm = 0.1;
    const PageRecord page = calculateRecord(steel, texts, {});
    const PageRecord method = calculateRecord(steel, texts, options);
    QCOMPARE(method.outcome.end, PageEnd::Done);
    QCOMPARE(method.formula->id, FormulaId::ColebrookWhite);
    QCOMPARE(method.written(PageField::Velocity)->text, page.written(PageField::Velocity)->text);
    QCOMPARE(method.written(PageField::FlowM3h)->text, page.written(PageField::FlowM3h)->text);
    const double v = number(method, PageField::Velocity);
    const double d = 0.105;
    const double re = v * d / waterKinematicViscosity(10);
    const double lambda = colebrookLambda(re, 0.0001 / d).lambda;
    const double i = lambda * v * v / (2 * 9.81 * d);
    QVERIFY2(std::fabs(number(method, PageField::Gradient) / i - 1) < 1e-12,
             method.written(PageField::Gradient)->text.c_str());
    QVERIFY(std::fabs(number(method, PageField::Gradient) - number(page, PageField::Gradient))
            > 1e-3);
    const double friction = number(method, PageField::FrictionLoss);
    QVERIFY(std::fabs(friction - 1000 * number(method, PageField::Gradient)) < 1e-9);
    QVERIFY(std::fabs(number(method, PageField::LocalLoss) - 0.3 * friction) < 1e-9);
    QVERIFY(std::fabs(number(method, PageField::TotalLoss) - 1.3 * friction) < 1e-9);
    // Each field is written once, in the page's order.
    QCOMPARE(method.outcome.events.size(), page.outcome.events.size());
    for (std::size_t k = 0; k < page.outcome.events.size(); ++k)
        QCOMPARE(method.outcome.events[k].field, page.outcome.events[k].field);
}

// sum(zeta) v^2/2g in place of the ratio, on a pressure page and on the partly-full page
// (whose velocity its mode computes); the friction loss stays the page's.
void TestPageRecord::zetaReplacesTheLocalLoss()
{
    CalculationOptions options;
    options.friction.zetaSum = 5;
    PageTexts steel = pressureTexts("100", "10", "1000");
    steel.settings.displayPattern = "0.0000000000";
    const PageRecord page = calculateRecord(pageEntry(PageId::Steel), steel, {});
    const PageRecord zeta = calculateRecord(pageEntry(PageId::Steel), steel, options);
    QCOMPARE(zeta.written(PageField::FrictionLoss)->text,
             page.written(PageField::FrictionLoss)->text);
    const double v = number(zeta, PageField::Velocity);
    QVERIFY(std::fabs(number(zeta, PageField::LocalLoss) - 5 * v * v / (2 * 9.81)) < 1e-12);
    QVERIFY(std::fabs(number(zeta, PageField::TotalLoss) - number(zeta, PageField::FrictionLoss)
                      - number(zeta, PageField::LocalLoss))
            < 1e-12);

    PageTexts partial;
    partial.mode = PartialFlowMode(1);
    partial[FieldRole::FlowM3s] = "0.1";
    partial[FieldRole::Size] = "500";
    partial[FieldRole::FillRatio] = "0.50";
    partial[FieldRole::Length] = "100";
    partial.settings.displayPattern = "0.0000000000";
    const PageRecord gravity
        = calculateRecord(pageEntry(PageId::ConcretePartial), partial, options);
    QCOMPARE(gravity.outcome.end, PageEnd::Done);
    const double vp = number(gravity, PageField::Velocity);
    QVERIFY(std::fabs(number(gravity, PageField::LocalLoss) - 5 * vp * vp / (2 * 9.81)) < 1e-12);
}

// A method that refuses ends the record with its reason as the message (no full stop added),
// and a refused calculation has no checks.
void TestPageRecord::refusedMethodEndsTheRecord()
{
    PageTexts texts;
    texts.flow.cubicMetresPerSecond = "0.1";
    texts[FieldRole::Size] = "300";
    texts[FieldRole::Length] = "1";
    CalculationOptions options;
    options.friction.method = FrictionMethod::ChezyManning;
    options.friction.parameters.pavlovsky = true; // R = 0.075 m, below the formula's range
    const PageRecord record = calculateRecord(pageEntry(PageId::ConcreteFull), texts, options);
    QCOMPARE(record.outcome.end, PageEnd::Error);
    QVERIFY2(record.message.find("Pavlovsky") != std::string::npos, record.message.c_str());
    QCOMPARE(record.message.back(), '6');
    QVERIFY(record.checks.empty());
}

void TestPageRecord::frictionRefusals_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("flowGiven");
    QTest::addColumn<int>("refusal");
    using F = FrictionMethod;
    using R = FrictionRefusal;
    QTest::newRow("handbook anywhere")
        << int(PageId::ConcretePartial) << int(F::Handbook) << false << int(R::None);
    QTest::newRow("method on a pressure pipe")
        << int(PageId::Upvc) << int(F::HazenWilliams) << true << int(R::None);
    QTest::newRow("method partly full")
        << int(PageId::ConcretePartial) << int(F::ChezyManning) << true << int(R::NotFullPipe);
    QTest::newRow("method from a slope")
        << int(PageId::ConcreteFull) << int(F::ColebrookWhite) << false << int(R::NoFlow);
    QTest::newRow("method from a flow")
        << int(PageId::ConcreteFull) << int(F::ColebrookWhite) << true << int(R::None);
}

void TestPageRecord::frictionRefusals()
{
    QFETCH(int, page);
    QFETCH(int, method);
    QFETCH(bool, flowGiven);
    QFETCH(int, refusal);
    FrictionOptions friction;
    friction.method = FrictionMethod(method);
    QCOMPARE(int(frictionRefusal(pageEntry(PageId(page)), flowGiven, friction)), refusal);
}

// The partly-full page at h/D 0.85, mode 2, DN 300, i 0.003: the fill fails 5.2.4 as sewage;
// as storm or combined service the fill is not checked; without checks there are none and
// no service is named. A pressure pipe names no service.
void TestPageRecord::checksNameTheirService_data()
{
    QTest::addColumn<bool>("checks");
    QTest::addColumn<int>("service"); // -1: the page's own
    QTest::addColumn<int>("assumed"); // -1: none named
    QTest::addColumn<bool>("fillFails");
    QTest::newRow("the page's sewage") << true << -1 << int(Service::Sewage) << true;
    QTest::newRow("storm or combined")
        << true << int(Service::StormOrCombined) << int(Service::StormOrCombined) << false;
    QTest::newRow("no checks") << false << -1 << -1 << false;
}

void TestPageRecord::checksNameTheirService()
{
    QFETCH(bool, checks);
    QFETCH(int, service);
    QFETCH(int, assumed);
    QFETCH(bool, fillFails);
    PageTexts texts;
    texts.mode = PartialFlowMode(2);
    texts[FieldRole::Size] = "300";
    texts[FieldRole::FillRatio] = "0.85";
    texts[FieldRole::Gradient] = "0.003";
    texts[FieldRole::Length] = "1";
    CalculationOptions options;
    options.design.checks = checks;
    if (service >= 0)
        options.design.service = Service(service);
    const PageRecord record = calculateRecord(pageEntry(PageId::ConcretePartial), texts, options);
    QCOMPARE(record.outcome.end, PageEnd::Done);
    QCOMPARE(record.service ? int(*record.service) : -1, assumed);
    QCOMPARE(record.checks.empty(), !checks);
    bool failed = false;
    for (const DesignCheck &c : record.checks)
        failed = failed || (c.quantity == CheckedQuantity::FillRatio && !c.passed);
    QCOMPARE(failed, fillFails);

    const PageRecord pressure
        = calculateRecord(pageEntry(PageId::Steel), pressureTexts("100", "10", "1"), options);
    QVERIFY(!pressure.service);
}

// A record kept from calculation to calculation (as a batch keeps one per worker) holds
// exactly what a fresh one would: no write, notice, message, check or service of the one
// before stays behind, whatever page, method or ending comes next.
void TestPageRecord::keptRecordIsAFreshOne()
{
    PageTexts partial;
    partial.mode = PartialFlowMode(2);
    partial[FieldRole::Size] = "300";
    partial[FieldRole::FillRatio] = "0.85";
    partial[FieldRole::Gradient] = "0.003";
    partial[FieldRole::Length] = "1";
    PageTexts full = pressureTexts("600", "", "100");
    full[FieldRole::Gradient] = "0.002";
    PageTexts badLength = pressureTexts("100", "10", "x");
    CalculationOptions colebrook;
    colebrook.friction.method = FrictionMethod::ColebrookWhite;
    colebrook.friction.parameters.roughnessMm = 0.1;
    CalculationOptions storm;
    storm.design.service = Service::StormOrCombined;
    const struct {
        PageId page;
        PageTexts texts;
        CalculationOptions options;
    } runs[] = {
        { PageId::Steel, pressureTexts("3000", "10", "100"), {} }, // a notice, then done
        { PageId::ConcretePartial, partial, storm }, // checks at full flow
        { PageId::Steel, pressureTexts("", "10", "100"), {} }, // stops: no size
        { PageId::ConcreteFull, full, {} }, // from the gradient
        { PageId::Steel, badLength, {} }, // an error
        { PageId::ConcretePartial, partial, colebrook }, // the method refused
        { PageId::Upvc, pressureTexts("110", "5", "10"), colebrook },
        { PageId::Steel, pressureTexts("100", "10", "100"), {} },
    };
    PageRecord kept;
    for (const auto &run : runs) {
        const PageEntry &page = pageEntry(run.page);
        const PageRecord fresh = calculateRecord(page, run.texts, run.options);
        kept.inputs = run.texts;
        calculateRecord(page, run.options, kept);
        QCOMPARE(kept.outcome.end, fresh.outcome.end);
        QCOMPARE(kept.outcome.message, fresh.outcome.message);
        QCOMPARE(kept.message, fresh.message);
        QCOMPARE(kept.outcome.events.size(), fresh.outcome.events.size());
        for (std::size_t k = 0; k < fresh.outcome.events.size(); ++k) {
            const PageEvent &a = kept.outcome.events[k];
            const PageEvent &b = fresh.outcome.events[k];
            QVERIFY(a.kind == b.kind && a.field == b.field && a.text == b.text
                    && a.value == b.value);
        }
        QCOMPARE(failedChecksText(kept.checks), failedChecksText(fresh.checks));
        QCOMPARE(kept.checks.size(), fresh.checks.size());
        QCOMPARE(kept.service.has_value(), fresh.service.has_value());
        QCOMPARE(kept.innerDiameterMm.has_value(), fresh.innerDiameterMm.has_value());
        QCOMPARE(kept.formula, fresh.formula);
    }
}

QTEST_MAIN(TestPageRecord)
#include "tst_pagerecord.moc"
