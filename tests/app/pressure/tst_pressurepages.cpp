// SPDX-License-Identifier: MIT
// The five pressure-pipe pages on the real window: worked examples, the order of the
// notices, conversion and floating-point errors, and what a calculation leaves behind.
#include "hydraulics/catalogue/catalogue.h"
#include "windowchecks.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <array>

namespace {

using varnholt::FieldRole;

// The controls of one pressure-pipe page, from the catalogue.
struct Page {
    const char *name;
    const char *tab;
    const char *sizeList;
    const char *lengthField;
    const char *okButton;
    std::array<const char *, 5> results; // i, friction loss, local loss, total loss, velocity
};

Page pageNamed(const char *name, const char *catalogueName)
{
    const varnholt::PageEntry *entry = varnholt::findPage(catalogueName);
    if (!entry)
        qFatal("no page %s in the catalogue", catalogueName);
    auto control = [entry](FieldRole role) { return varnholt::findField(*entry, role)->control; };
    return { name,
             entry->tab,
             control(FieldRole::Size),
             control(FieldRole::Length),
             entry->okButton,
             { control(FieldRole::Gradient), control(FieldRole::FrictionLoss),
               control(FieldRole::LocalLoss), control(FieldRole::TotalLoss),
               control(FieldRole::Velocity) } };
}

// The pages by the names the cases use.
const Page kPages[] = {
    pageNamed("steel", "steel"),
    pageNamed("cast iron", "cast-iron"),
    pageNamed("asbestos-cement", "asbestos-cement"),
    pageNamed("plastic", "plastic"),
    pageNamed("UPVC", "upvc"),
};

const std::array<const char *, varnholt::kFlowUnitCount> kFlowFields = [] {
    std::array<const char *, varnholt::kFlowUnitCount> fields{};
    for (const varnholt::FlowUnitEntry &unit : varnholt::flowUnits())
        fields[static_cast<std::size_t>(unit.id)] = unit.control;
    return fields;
}();

const Page &page(const QString &name)
{
    for (const Page &p : kPages)
        if (name == QLatin1String(p.name))
            return p;
    qFatal("no pressure page named %s", qPrintable(name));
}

QStringList textsOf(WindowFixture &f, const char *const *names, int count)
{
    QStringList texts;
    for (int k = 0; k < count; ++k)
        texts << f.text(names[k]);
    return texts;
}

QStringList flows(WindowFixture &f)
{
    return textsOf(f, kFlowFields.data(), int(kFlowFields.size()));
}

QStringList results(WindowFixture &f, const Page &p)
{
    return textsOf(f, p.results.data(), 5);
}

const QStringList kEmptyResults{ "", "", "", "", "" };

// Fills a page's inputs: the flow into one flow field, the size picked from the list (none
// when empty) and the length typed.
void fill(WindowFixture &f, const Page &p, const char *flowField, const QString &flow,
          const QString &size, const QString &length)
{
    if (!flow.isEmpty())
        f.type(flowField, flow);
    f.showPage(p.tab);
    if (!size.isEmpty())
        f.pick(p.sizeList, size);
    f.type(p.lengthField, length);
}

} // namespace

class TestPressurePages : public QObject {
    Q_OBJECT

private slots:
    void workedExamples_data();
    void workedExamples();
    void missingInputs_data();
    void missingInputs();
    void conversionErrors_data();
    void conversionErrors();
    void wallIgnoredUpToDn80();
    void nonPositiveFlowOnFrictionPages_data();
    void nonPositiveFlowOnFrictionPages();
    void nonPositiveFlowAfterTheInputChecks_data();
    void nonPositiveFlowAfterTheInputChecks();
    void zeroAndNegativeFlowOnPowerLawPages_data();
    void zeroAndNegativeFlowOnPowerLawPages();
    void writeBackFeedsTheNextCalculation();
    void sameResultLeavesTheFieldAsAWrite();
    void tooLongPatternStopsAtTheFirstNumber();
    void sizeOutsideTheTable_data();
    void sizeOutsideTheTable();
    void upvcRatingIsReadAtEachCalculation();
};

void TestPressurePages::workedExamples_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("pattern"); // picked in ComboBox7_1; empty keeps "0.####"
    QTest::addColumn<bool>("hazenWilliams");
    QTest::addColumn<QString>("wall"); // typed into Edit7_2; empty keeps "10"
    QTest::addColumn<QString>("ratio"); // typed into Edit7_1; empty keeps "0.3"
    QTest::addColumn<bool>("byEnter"); // Enter in the m3/h field instead of the OK button
    QTest::addColumn<QString>("flowField");
    QTest::addColumn<QString>("flow");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QStringList>("expectedFlows");
    QTest::addColumn<QStringList>("expectedResults"); // i, friction, local, total, v

    struct Flows {
        QString fourDecimals;
        QString twoDecimals;
    };
    const Flows flow10{ "36 0.01 10", "36.00 0.01 10.00" };
    const Flows flow40{ "144 0.04 40", "144.00 0.04 40.00" };
    // Texts are lists of words: "36 0.01 10" for the three flow fields.
    const auto add = [](const QString &tag, const char *page, const char *pattern,
                        bool hazenWilliams, const char *wall, const char *ratio, bool byEnter,
                        const char *flowField, const char *flow, const char *size,
                        const char *length, const QString &flows, const QString &results) {
        QTest::addRow("%s", qPrintable(tag))
            << page << pattern << hazenWilliams << wall << ratio << byEnter << flowField << flow
            << size << length << flows.split(' ') << results.split(' ');
    };
    // Each worked example under the default pattern, under "0.00" and, for one example of
    // each formula and material, run by Enter in the m3/h field.
    const auto example
        = [&add](const char *tag, const char *page, bool hazenWilliams, const char *wall,
                 const char *flowField, const char *flow, const char *size, const char *length,
                 const Flows &flows, const QString &fourDecimals, const QString &twoDecimals,
                 bool alsoByEnter) {
              const QString name = QLatin1String(tag);
              add(name, page, "", hazenWilliams, wall, "", false, flowField, flow, size, length,
                  flows.fourDecimals, fourDecimals);
              add(name + ", 0.00", page, "0.00", hazenWilliams, wall, "", false, flowField, flow,
                  size, length, flows.twoDecimals, twoDecimals);
              if (alsoByEnter)
                  add(name + ", by Enter", page, "", hazenWilliams, wall, "", true, flowField, flow,
                      size, length, flows.fourDecimals, fourDecimals);
          };
    example("steel DN100 Shevelev", "steel", false, "", "Edit1_13", "10", "100", "1000", flow10,
            "0.0269 26.945 8.0835 35.0285 1.1549", "0.03 26.95 8.08 35.03 1.15", true);
    example("steel DN100 Hazen-Williams", "steel", true, "", "Edit1_13", "10", "100", "1000",
            flow10, "0.0244 24.3766 7.313 31.6895 1.1549", "0.02 24.38 7.31 31.69 1.15", false);
    example("steel DN200 wall 10", "steel", false, "", "Edit1_13", "40", "200", "500", flow40,
            "0.0148 7.4126 2.2238 9.6364 1.2991", "0.01 7.41 2.22 9.64 1.30", false);
    example("steel DN200 wall 8", "steel", false, "8", "Edit1_13", "40", "200", "500", flow40,
            "0.0123 6.1544 1.8463 8.0008 1.2482", "0.01 6.15 1.85 8.00 1.25", false);
    // The total 47.455 is 47.45495.., so 47.45 at two decimals, not 47.46.
    example("cast iron DN100", "cast iron", false, "", "Edit1_13", "10", "100", "1000", flow10,
            "0.0365 36.5038 10.9511 47.455 1.2991", "0.04 36.50 10.95 47.45 1.30", true);
    example("asbestos-cement 100", "asbestos-cement", false, "", "Edit1_1", "36", "100", "100",
            flow10, "0.0181 1.8113 0.5434 2.3547 1.2732", "0.02 1.81 0.54 2.35 1.27", true);
    example("plastic 100", "plastic", false, "", "Edit1_1", "36", "100", "100", flow10,
            "0.0134 1.337 0.4011 1.7381 1.2002", "0.01 1.34 0.40 1.74 1.20", true);
    example("UPVC 110", "UPVC", false, "", "Edit1_1", "36", "110", "100", flow10,
            "0.0131 1.3058 0.3917 1.6975 1.1955", "0.01 1.31 0.39 1.70 1.20", true);

    add("length 0: no losses", "steel", "", false, "", "", false, "Edit1_13", "10", "100", "0",
        flow10.fourDecimals, "0.0269 0 0 0 1.1549");
    add("ratio 0: total equals friction", "steel", "", false, "", "0", false, "Edit1_13", "10",
        "100", "1000", flow10.fourDecimals, "0.0269 26.945 0 26.945 1.1549");
}

void TestPressurePages::workedExamples()
{
    QFETCH(QString, page);
    QFETCH(QString, pattern);
    QFETCH(bool, hazenWilliams);
    QFETCH(QString, wall);
    QFETCH(QString, ratio);
    QFETCH(bool, byEnter);
    QFETCH(QString, flowField);
    QFETCH(QString, flow);
    QFETCH(QString, size);
    QFETCH(QString, length);
    QFETCH(QStringList, expectedFlows);
    QFETCH(QStringList, expectedResults);

    WindowFixture f;
    const Page &p = ::page(page);
    f.showPage("TabSheet8");
    if (!pattern.isEmpty())
        f.pick("ComboBox7_1", pattern);
    if (hazenWilliams)
        f.click("RadioButton7_2");
    if (!wall.isEmpty())
        f.type("Edit7_2", wall);
    if (!ratio.isEmpty())
        f.type("Edit7_1", ratio);
    fill(f, p, qPrintable(flowField), flow, size, length);
    if (byEnter)
        f.key("Edit1_1", Qt::Key_Return);
    else
        f.click(p.okButton);

    const QList<CapturedBox> boxes = f.takeBoxes();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.value(0).text));
    QCOMPARE(flows(f), expectedFlows);
    QCOMPARE(results(f, p), expectedResults);
}

void TestPressurePages::missingInputs_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("flow"); // into the l/s field; empty: no flow
    QTest::addColumn<QString>("size"); // empty: nothing picked
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("notice");

    const auto add = [](const char *tag, const char *page, const char *flow, const char *size,
                        const char *length, const char *notice) {
        QTest::addRow("%s: %s", page, tag) << page << flow << size << length << notice;
    };
    const struct {
        const char *page;
        const char *size;
        const char *sizeNotice;
    } pages[] = {
        { "steel", "100", "请选择公称直径" },           { "cast iron", "100", "请选择公称直径" },
        { "asbestos-cement", "100", "请选择公称直径" }, { "plastic", "15", "请选择公称直径" },
        { "UPVC", "32", "请选择UPVC管外径" },
    };
    for (const auto &pg : pages) {
        add("no flow, with size and length", pg.page, "", pg.size, "1000", "请输入流量");
        add("no flow, nothing else", pg.page, "", "", "", "请输入流量");
        add("no size", pg.page, "10", "", "", pg.sizeNotice);
        add("no length", pg.page, "10", pg.size, "", "请输入管路长度");
    }
}

void TestPressurePages::missingInputs()
{
    QFETCH(QString, page);
    QFETCH(QString, flow);
    QFETCH(QString, size);
    QFETCH(QString, length);
    QFETCH(QString, notice);

    WindowFixture f;
    const Page &p = ::page(page);
    fill(f, p, "Edit1_13", flow, size, length);
    f.click(p.okButton);

    COMPARE_ONE_BOX(f, notice, QMessageBox::NoIcon);
    QCOMPARE(flows(f), (QStringList{ "", "", flow }));
    QCOMPARE(results(f, p), kEmptyResults);
}

void TestPressurePages::conversionErrors_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("flow"); // into the l/s field
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("ratio"); // Edit7_1
    QTest::addColumn<QString>("wall"); // Edit7_2
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("error");

    const auto add = [](const QString &tag, const char *page, const char *flow, const char *length,
                        const char *ratio, const char *wall, const char *size, const char *error) {
        QTest::addRow("%s", qPrintable(tag))
            << page << flow << length << ratio << wall << size << error;
    };
    for (const Page &pg : kPages) {
        const char *size = QByteArray(pg.name) == "UPVC" ? "110" : "100";
        const QString name = QLatin1String(pg.name);
        add(name + ": length of letters", pg.name, "10", "abc", "0.3", "10", size,
            "'abc' is not a valid floating point value.");
        add(name + ": empty local-loss ratio", pg.name, "10", "1000", "", "10", size,
            "'' is not a valid floating point value.");
    }
    add("flow of letters", "steel", "1O", "1000", "0.3", "10", "100",
        "'1O' is not a valid floating point value.");
    add("steel DN100: wall of letters", "steel", "10", "1000", "0.3", "x", "100",
        "'x' is not a valid floating point value.");
    add("steel DN100: empty wall", "steel", "10", "1000", "0.3", "", "100",
        "'' is not a valid floating point value.");
    // Walls that leave no positive corrected diameter.
    add("steel DN100: wall 100 mm", "steel", "10", "1000", "0.3", "100", "100",
        "Invalid floating point operation.");
    add("steel DN125: wall 72.5 mm", "steel", "10", "1000", "0.3", "72.5", "125",
        "Floating point division by zero.");
}

void TestPressurePages::conversionErrors()
{
    QFETCH(QString, page);
    QFETCH(QString, flow);
    QFETCH(QString, length);
    QFETCH(QString, ratio);
    QFETCH(QString, wall);
    QFETCH(QString, size);
    QFETCH(QString, error);

    WindowFixture f;
    const Page &p = ::page(page);
    f.showPage("TabSheet8");
    f.type("Edit7_1", ratio);
    f.type("Edit7_2", wall);
    fill(f, p, "Edit1_13", flow, size, length);
    f.click(p.okButton);

    COMPARE_ONE_BOX(f, error, QMessageBox::Critical);
    // Nothing written: the l/s field keeps the text typed.
    QCOMPARE(flows(f), (QStringList{ "", "", flow }));
    QCOMPARE(results(f, p), kEmptyResults);
}

void TestPressurePages::wallIgnoredUpToDn80()
{
    WindowFixture f;
    const Page &p = page("steel");
    fill(f, p, "Edit1_13", "10", "80", "1000");
    f.click(p.okButton);
    const QStringList standardWall = results(f, p);
    QVERIFY(!standardWall[0].isEmpty());

    f.showPage("TabSheet8");
    f.type("Edit7_2", "abc");
    f.showPage(p.tab);
    f.click(p.okButton);
    QVERIFY(f.takeBoxes().isEmpty());
    QCOMPARE(results(f, p), standardWall);
}

void TestPressurePages::nonPositiveFlowOnFrictionPages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("flow"); // typed into m3/h after a first calculation
    for (const char *pg : { "steel", "cast iron" })
        for (const char *flow : { "0", "-36", "-0", "1e-400" })
            QTest::addRow("%s, %s m3/h", pg, flow) << pg << flow;
}

void TestPressurePages::nonPositiveFlowOnFrictionPages()
{
    QFETCH(QString, page);
    QFETCH(QString, flow);

    WindowFixture f;
    const Page &p = ::page(page);
    fill(f, p, "Edit1_13", "10", "100", "1000");
    f.click(p.okButton);
    QVERIFY(f.takeBoxes().isEmpty());
    const QStringList earlier = results(f, p);

    f.type("Edit1_1", flow);
    f.click(p.okButton);
    COMPARE_ONE_BOX(f, QStringLiteral("请输入大于0的流量"), QMessageBox::NoIcon);
    QCOMPARE(flows(f), (QStringList{ flow, "0.01", "10" }));
    QCOMPARE(results(f, p), earlier);
}

void TestPressurePages::nonPositiveFlowAfterTheInputChecks_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("wall");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QMessageBox::Icon>("icon");

    const auto add = [](const char *tag, const char *length, const char *wall, const char *notice,
                        QMessageBox::Icon icon) {
        QTest::addRow("%s", tag) << length << wall << notice << icon;
    };
    add("empty length", "", "10", "请输入管路长度", QMessageBox::NoIcon);
    add("length of letters", "abc", "10", "'abc' is not a valid floating point value.",
        QMessageBox::Critical);
    add("wall of letters at DN100", "1000", "x", "'x' is not a valid floating point value.",
        QMessageBox::Critical);
}

void TestPressurePages::nonPositiveFlowAfterTheInputChecks()
{
    QFETCH(QString, length);
    QFETCH(QString, wall);
    QFETCH(QString, notice);
    QFETCH(QMessageBox::Icon, icon);

    WindowFixture f;
    const Page &p = page("steel");
    f.showPage("TabSheet8");
    f.type("Edit7_2", wall);
    fill(f, p, "Edit1_13", "0", "100", length);
    f.click(p.okButton);
    const QList<CapturedBox> boxes = f.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, notice);
    QCOMPARE(boxes[0].icon, icon);
    QCOMPARE(flows(f), (QStringList{ "", "", "0" }));
}

void TestPressurePages::zeroAndNegativeFlowOnPowerLawPages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("flow"); // typed into m3/h after a first calculation
    QTest::addColumn<QStringList>("expectedFlows");
    QTest::addColumn<QString>("error"); // empty: the calculation completes with zeros

    const auto add = [](const char *tag, const char *page, const char *size, const char *flow,
                        const QString &flows, const char *error) {
        QTest::addRow("%s", tag) << page << size << flow << flows.split(' ') << error;
    };
    add("asbestos-cement, zero", "asbestos-cement", "100", "0", "0 0 0",
        "Floating point division by zero.");
    add("asbestos-cement, -36", "asbestos-cement", "100", "-36", "-36 -0.01 -10",
        "Invalid floating point operation.");
    add("plastic, -36", "plastic", "100", "-36", "-36 -0.01 -10",
        "Invalid floating point operation.");
    add("UPVC, -36", "UPVC", "110", "-36", "-36 -0.01 -10", "Invalid floating point operation.");
    add("plastic, 1e200", "plastic", "100", "1e200",
        "1E200 2.77777777777778E196 2.77777777777778E199", "Floating point overflow.");
    add("plastic, zero", "plastic", "100", "0", "0 0 0", "");
    add("UPVC, zero", "UPVC", "110", "0", "0 0 0", "");
}

void TestPressurePages::zeroAndNegativeFlowOnPowerLawPages()
{
    QFETCH(QString, page);
    QFETCH(QString, size);
    QFETCH(QString, flow);
    QFETCH(QStringList, expectedFlows);
    QFETCH(QString, error);

    WindowFixture f;
    const Page &p = ::page(page);
    fill(f, p, "Edit1_1", "36", size, "100");
    f.click(p.okButton);
    QVERIFY(f.takeBoxes().isEmpty());
    const QStringList earlier = results(f, p);

    f.type("Edit1_1", flow);
    f.click(p.okButton);
    // The flow is written back before the gradient is computed.
    QCOMPARE(flows(f), expectedFlows);
    if (error.isEmpty()) {
        QVERIFY(f.takeBoxes().isEmpty());
        QCOMPARE(results(f, p), (QStringList{ "0", "0", "0", "0", "0" }));
    } else {
        COMPARE_ONE_BOX(f, error, QMessageBox::Critical);
        QCOMPARE(results(f, p), earlier);
    }
}

void TestPressurePages::writeBackFeedsTheNextCalculation()
{
    WindowFixture f;
    const Page &p = page("steel");
    fill(f, p, "Edit1_13", "1.23456", "100", "1000");
    f.click(p.okButton);
    QCOMPARE(flows(f), (QStringList{ "4.4444", "0.0012", "1.2346" }));

    // Under the general format the next calculation shows the flow it started from:
    // 4.4444 m3/h, no longer 1.23456 l/s.
    f.showPage("TabSheet8");
    f.type("ComboBox7_1", "");
    f.showPage(p.tab);
    f.click(p.okButton);
    QVERIFY(f.takeBoxes().isEmpty());
    QCOMPARE(flows(f), (QStringList{ "4.4444", "0.00123455555555556", "1.23455555555556" }));
}

// A calculation that writes the text a field shows already leaves the field as any write
// does: the caret at the end, nothing selected, nothing to undo, not modified.
void TestPressurePages::sameResultLeavesTheFieldAsAWrite()
{
    WindowFixture f;
    const Page &p = page("steel");
    fill(f, p, "Edit1_13", "10", "100", "1000");
    f.click(p.okButton);
    const QStringList shownResults = results(f, p);
    const QStringList shownFlows = flows(f);
    auto *caret = f.w<QLineEdit>(p.results[0]);
    caret->setCursorPosition(1);
    auto *selected = f.w<QLineEdit>(p.results[1]);
    selected->setSelection(0, 2);
    auto *modified = f.w<QLineEdit>(p.results[2]);
    modified->setModified(true);
    auto *edited = f.w<QLineEdit>(kFlowFields[0]); // written back: m3/h
    const QString last = edited->text().right(1);
    edited->end(false);
    edited->backspace();
    edited->insert(last); // the same text, with an edit to undo
    QVERIFY(edited->isUndoAvailable());

    f.click(p.okButton);
    QVERIFY(f.takeBoxes().isEmpty());
    QCOMPARE(results(f, p), shownResults);
    QCOMPARE(flows(f), shownFlows);
    for (QLineEdit *field : { caret, selected, modified, edited }) {
        QCOMPARE(field->cursorPosition(), field->text().size());
        QVERIFY(!field->hasSelectedText());
        QVERIFY(!field->isModified());
        QVERIFY(!field->isUndoAvailable());
    }
}

void TestPressurePages::tooLongPatternStopsAtTheFirstNumber()
{
    WindowFixture f;
    const Page &p = page("plastic");
    f.showPage("TabSheet8");
    f.type("ComboBox7_1", "0." + QString(223, '#'));
    fill(f, p, "Edit1_13", "10", "100", "100");
    f.click(p.okButton);
    COMPARE_ONE_BOX(f, QStringLiteral("Format string too long."), QMessageBox::Critical);
    QCOMPARE(flows(f), (QStringList{ "", "", "10" }));
    QCOMPARE(results(f, p), kEmptyResults);
}

void TestPressurePages::sizeOutsideTheTable_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("size"); // added to the list, which the table does not know
    QTest::addColumn<QString>("length");
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<QStringList>("expectedResults");

    const QString steelNotice = QStringLiteral("管径大于2000mm或为非标准管径");
    const QString upvcNotice = QStringLiteral("管径大于315mm或为非标准管径");
    const auto add = [](const char *tag, const char *page, const char *size, const char *length,
                        const QStringList &notices, const QString &results) {
        QTest::addRow("%s", tag) << page << size << length << notices
                                 << (results.isEmpty() ? kEmptyResults : results.split(' '));
    };
    // The calculation goes on with the size itself as the inner diameter.
    add("steel 65", "steel", "65", "1", { steelNotice }, "0.3394 0.3394 0.1018 0.4413 3.0136");
    add("UPVC 100", "UPVC", "100", "1", { upvcNotice }, "0.0152 0.0152 0.0046 0.0197 1.2732");
    // The table's notice comes before the length is looked at.
    add("UPVC 100, no length", "UPVC", "100", "", { upvcNotice, QStringLiteral("请输入管路长度") },
        "");
}

void TestPressurePages::sizeOutsideTheTable()
{
    QFETCH(QString, page);
    QFETCH(QString, size);
    QFETCH(QString, length);
    QFETCH(QStringList, notices);
    QFETCH(QStringList, expectedResults);

    WindowFixture f;
    const Page &p = ::page(page);
    f.w<QComboBox>(p.sizeList)->addItem(size);
    fill(f, p, "Edit1_1", "36", size, length);
    f.click(p.okButton);

    QStringList shown;
    for (const CapturedBox &box : f.takeBoxes())
        shown << box.text;
    QCOMPARE(shown, notices);
    QCOMPARE(results(f, p), expectedResults);
}

void TestPressurePages::upvcRatingIsReadAtEachCalculation()
{
    WindowFixture f;
    const Page &p = page("UPVC");
    fill(f, p, "Edit1_1", "36", "63", "100");
    f.click(p.okButton);
    QCOMPARE(f.text(p.results[4]), QStringLiteral("3.6577")); // 59 mm at 0.63 MPa

    // The rating buttons are disabled in the layout; enabled here to reach the other table.
    auto *rating100 = f.w<QRadioButton>("RadioButton7_4");
    f.w<QRadioButton>("RadioButton7_3")->setEnabled(true);
    rating100->setEnabled(true);
    f.showPage("TabSheet8");
    f.click("RadioButton7_4");
    QVERIFY(rating100->isChecked());
    f.showPage(p.tab);
    f.click(p.okButton);
    QVERIFY(f.takeBoxes().isEmpty());
    // 57 mm at 1.00 MPa.
    QCOMPARE(results(f, p), (QStringList{ "0.2204", "22.0439", "6.6132", "28.657", "3.9189" }));
}

QTEST_MAIN(TestPressurePages)
#include "tst_pressurepages.moc"
