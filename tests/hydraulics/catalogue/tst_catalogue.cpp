// SPDX-License-Identifier: MIT
// The page catalogue: each page runs its own material's procedure with the texts of its own
// fields, offers its own size list, and every name it gives (on the command line and in the
// form) belongs to one row only.
#include "../pages/outcometext.h"
#include "hydraulics/catalogue/catalogue.h"
#include "hydraulics/gravity/concretesizes.h"

#include <QSet>
#include <QtTest>

using namespace varnholt;

Q_DECLARE_METATYPE(varnholt::PressureMaterial)

class TestCatalogue : public QObject {
    Q_OBJECT

private slots:
    void pressurePagesRunTheirMaterial_data();
    void pressurePagesRunTheirMaterial();
    void concretePagesReadTheirOwnFields();
    void sizeLists_data();
    void sizeLists();
    void namesBelongToOneRow();
    void commandLineNamesResolve();
    void modesEnableTheirInputs();
};

void TestCatalogue::pressurePagesRunTheirMaterial_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<PressureMaterial>("material");
    QTest::addColumn<QString>("size");
    QTest::newRow("steel") << "steel" << PressureMaterial::Steel << "150";
    QTest::newRow("cast iron") << "cast-iron" << PressureMaterial::CastIron << "150";
    QTest::newRow("asbestos-cement")
        << "asbestos-cement" << PressureMaterial::AsbestosCement << "147";
    QTest::newRow("plastic") << "plastic" << PressureMaterial::Plastic << "150";
    QTest::newRow("upvc") << "upvc" << PressureMaterial::Upvc << "160";
}

// The same flow, size and length give the material's own results, with a setting that only
// some materials read (a wall of 6 mm changes steel above DN 100 only).
void TestCatalogue::pressurePagesRunTheirMaterial()
{
    QFETCH(QString, name);
    QFETCH(PressureMaterial, material);
    QFETCH(QString, size);
    const PageEntry *page = findPage(name.toStdString());
    QVERIFY(page);
    QCOMPARE(page->procedure, ProcedureKind::PressurePipe);

    PageTexts texts;
    texts.flow.litresPerSecond = "12";
    texts[FieldRole::Size] = size.toStdString();
    texts[FieldRole::Length] = "250";
    texts.settings.wallThickness = "6";
    texts.settings.upvcRating = UpvcRating::Mpa100;
    PressurePageInput direct{ texts.flow, texts[FieldRole::Size], texts[FieldRole::Length],
                              texts.settings };
    const QStringList expected = linesOf(calculatePressurePipe(material, direct));
    QCOMPARE(linesOf(runPage(*page, texts)), expected);
    QCOMPARE(expected.last(), QStringLiteral("end done"));
}

// The full-flow page takes the flow panel and its gradient field; the partial-flow page its
// own flow field, the fill ratio and the checked mode, and no flow panel.
void TestCatalogue::concretePagesReadTheirOwnFields()
{
    PageTexts full;
    full.flow.cubicMetresPerHour = "900";
    full[FieldRole::Size] = "600";
    full[FieldRole::Length] = "120";
    full[FieldRole::Gradient] = "0.004"; // ignored: a flow is given
    const QStringList fullLines = linesOf(calculateFullFlowConcrete({ full.flow,
                                                                      full[FieldRole::Size],
                                                                      full[FieldRole::Length],
                                                                      full[FieldRole::Gradient],
                                                                      {} }));
    QCOMPARE(linesOf(runPage(pageEntry(PageId::ConcreteFull), full)), fullLines);
    QCOMPARE(fullLines.last(), QStringLiteral("end done"));

    PageTexts partial;
    partial.flow.cubicMetresPerSecond = "9"; // the panel: not this page's
    partial.mode = PartialFlowMode::FromVelocity;
    partial[FieldRole::FlowM3s] = "0.5";
    partial[FieldRole::Size] = "800";
    partial[FieldRole::FillRatio] = "0.60";
    partial[FieldRole::Velocity] = "1.2";
    partial[FieldRole::Gradient] = "0.003";
    partial[FieldRole::Length] = "80";
    PartialFlowConcreteInput direct;
    direct.mode = PartialFlowMode::FromVelocity;
    direct.flow = "0.5";
    direct.size = "800";
    direct.fillRatio = "0.60";
    direct.velocity = "1.2";
    direct.gradient = "0.003";
    direct.length = "80";
    const QStringList partialLines = linesOf(calculatePartialFlowConcrete(direct));
    QCOMPARE(linesOf(runPage(pageEntry(PageId::ConcretePartial), partial)), partialLines);
    QCOMPARE(partialLines.last(), QStringLiteral("end done"));
    QVERIFY(partialLines.first().startsWith(QStringLiteral("FlowM3s ")));
}

void TestCatalogue::sizeLists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("steel") << "steel" << 36 << "8"
                           << "2000";
    QTest::newRow("cast iron") << "cast-iron" << 22 << "50"
                               << "1500";
    QTest::newRow("asbestos-cement") << "asbestos-cement" << 25 << "50"
                                     << "960";
    QTest::newRow("concrete full") << "concrete-full" << 33 << "200"
                                   << "3000";
    QTest::newRow("concrete partial") << "concrete-partial" << 42 << "150"
                                      << "3000";
    QTest::newRow("plastic") << "plastic" << 22 << "8"
                             << "400";
    QTest::newRow("upvc") << "upvc" << 18 << "20"
                          << "315";
}

void TestCatalogue::sizeLists()
{
    QFETCH(QString, name);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    const PageEntry *page = findPage(name.toStdString());
    QVERIFY(page);
    const std::vector<std::string> &sizes = sizeTexts(page->id);
    QCOMPARE(int(sizes.size()), count);
    QCOMPARE(QString::fromStdString(sizes.front()), first);
    QCOMPARE(QString::fromStdString(sizes.back()), last);
}

// A control named twice would be read or written by two rows; a name twice on the command
// line would hide a page.
void TestCatalogue::namesBelongToOneRow()
{
    QSet<QString> controls;
    QStringList twice;
    auto add = [&](const char *name) {
        if (!name)
            return;
        if (controls.contains(QLatin1String(name)))
            twice << QLatin1String(name);
        controls.insert(QLatin1String(name));
    };
    QSet<QString> names;
    for (const PageEntry &page : pageCatalogue()) {
        QVERIFY2(!names.contains(QLatin1String(page.name)), page.name);
        names.insert(QLatin1String(page.name));
        add(page.tab);
        add(page.okButton);
        for (const PageFieldEntry &field : page.fields) {
            add(field.control);
            add(field.captionControl);
            for (const char *option : field.options)
                add(option);
            QVERIFY2(field.caption && *field.caption, field.control);
        }
    }
    for (const FlowUnitEntry &unit : flowUnits()) {
        add(unit.control);
        add(unit.unitControl);
    }
    add(flowPanelControls().caption);
    add(flowPanelControls().clearButton);
    add(flowPanelControls().convertButton);
    for (const SettingEntry &setting : settingEntries()) {
        add(setting.control);
        if (std::string_view(setting.captionControl) != setting.control)
            add(setting.captionControl);
    }
    for (const FormulaEntry &formula : formulas())
        add(formula.control);
    for (const RatingEntry &rating : upvcRatings())
        add(rating.control);
    add(settingsPageControls().tab);
    add(settingsPageControls().defaultButton);
    for (const char *notice : settingsPageControls().notices)
        add(notice);
    QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QStringLiteral(", "))));

    QSet<QString> keys;
    for (const PageEntry &page : pageCatalogue())
        for (const PageFieldEntry &field : page.fields)
            keys.insert(QLatin1String(fieldKey(field.role)));
    for (const FlowUnitEntry &unit : flowUnits())
        keys.insert(QLatin1String(fieldKey(roleOf(unit.field))));
    QCOMPARE(keys.size(), int(kFieldRoleCount));
}

void TestCatalogue::commandLineNamesResolve()
{
    for (const PageEntry &page : pageCatalogue()) {
        QCOMPARE(findPage(page.name), &page);
        QCOMPARE(findPageByTab(page.tab), &page);
        QCOMPARE(&pageEntry(page.id), &page);
        QVERIFY2(findField(page, FieldRole::Size), page.name);
        QVERIFY2(findField(page, FieldRole::Length), page.name);
    }
    QCOMPARE(findPage("granite"), nullptr);
    QCOMPARE(findFormula("hazen-williams")->id, FrictionFormula::HazenWilliams);
    QCOMPARE(findFormula("shevelev")->id, FrictionFormula::Shevelev);
    QCOMPARE(findFormula("Shevelev"), nullptr);
    QCOMPARE(findFlowUnit("l/s")->field, PageField::FlowLs);
    QCOMPARE(findFlowUnit("m3/s")->field, PageField::FlowM3s);
    QCOMPARE(findFlowUnit("m3/h")->field, PageField::FlowM3h);
    QCOMPARE(findFlowUnit("L/s"), nullptr);
    QCOMPARE(findRating("1.00")->id, UpvcRating::Mpa100);
    QCOMPARE(findRating("1.0"), nullptr);
    QCOMPARE(QString::fromStdString(joinNames(formulaNames(), ", ", " or ")),
             QStringLiteral("shevelev or hazen-williams"));
    QCOMPARE(QString::fromStdString(joinNames(pageNamesReading(SettingId::Formula), ", ", " and ")),
             QStringLiteral("steel and cast-iron"));
    QCOMPARE(
        QString::fromStdString(joinNames(pageNamesReading(FieldRole::Gradient), ", ", " and ")),
        QStringLiteral("concrete-full and concrete-partial"));
    QCOMPARE(QString::fromStdString(joinNames({ "a", "b", "c" }, ", ", " or ")),
             QStringLiteral("a, b or c"));
    QCOMPARE(QString::fromStdString(joinNames({ "a" }, ", ", " or ")), QStringLiteral("a"));
}

// The fields that each mode enables, on the page that has modes.
void TestCatalogue::modesEnableTheirInputs()
{
    const PageEntry &page = pageEntry(PageId::ConcretePartial);
    const PageFieldEntry *modes = findField(page, FieldRole::Mode);
    QVERIFY(modes);
    QCOMPARE(int(modes->options.size()), 5);
    const struct {
        PartialFlowMode mode;
        const char *enabled;
    } cases[] = {
        { PartialFlowMode::FromFlow, "flow_m3s size fill" },
        { PartialFlowMode::FromGradient, "size fill gradient" },
        { PartialFlowMode::FromVelocity, "size fill velocity" },
        { PartialFlowMode::FlowAndVelocity, "flow_m3s size velocity" },
        { PartialFlowMode::VelocityAndGradient, "size velocity gradient" },
    };
    for (const auto &c : cases) {
        QStringList enabled;
        for (const PageFieldEntry &field : page.fields)
            if (field.use == FieldUse::ByMode && modeReads(c.mode, field.role))
                enabled << QLatin1String(fieldKey(field.role));
        enabled.sort();
        QStringList expected = QString::fromLatin1(c.enabled).split(QLatin1Char(' '));
        expected.sort();
        QCOMPARE(enabled, expected);
    }
}

QTEST_APPLESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
