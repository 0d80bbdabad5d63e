// SPDX-License-Identifier: MIT
// The pressure-pipe procedure driven with plain texts: worked examples of the five materials,
// the notices and where they stop, the notice that lets the run go on, and what is written
// before an error.
#include "hydraulics/pages/pressurepage.h"
#include "outcometext.h"

#include <QTest>

using namespace varnholt;

// Runs the whole pressure-pipe calculation from input texts to its list of events and compares
// that list with an expected one. A row of run_data holds material, texts and settings; run packs
// them into a PressurePageInput, and linesOf turns the outcome into lines, so order, number and
// rounding of the writes are checked together. Two further tests look at when the wall thickness
// text is read and whether the listed sizes pass without a notice. The metatype declarations let
// Qt Test keep these types in its data columns.
Q_DECLARE_METATYPE(varnholt::PressureMaterial)
Q_DECLARE_METATYPE(varnholt::PageSettings)
Q_DECLARE_METATYPE(varnholt::FlowTexts)

namespace {

// A flow typed into one of the three fields: "h" m3/h, "s" m3/s, "l" l/s.
FlowTexts flowIn(char unit, const char *text)
{
    // The conditional chain below yields the chosen field itself, so the assignment writes into
    // flow. A letter other than h or s ends up in litres per second.
    FlowTexts flow;
    (unit == 'h'       ? flow.cubicMetresPerHour
         : unit == 's' ? flow.cubicMetresPerSecond
                       : flow.litresPerSecond)
        = text;
    return flow;
}

// The three flow writes that come before the results: 10 l/s = 0.01 m3/s = 36 m3/h. The closing
// bar lets the next part be appended directly.
const QString kFlow10 = QStringLiteral("FlowM3h 36|FlowM3s 0.01|FlowLs 10|");
const QString kFlow40 = QStringLiteral("FlowM3h 144|FlowM3s 0.04|FlowLs 40|");

// Builds the five result writes in the order the page emits them, again with a closing bar so that
// the end line can follow.
QString results(const char *i, const char *friction, const char *local, const char *total,
                const char *v)
{
    return QStringLiteral("Gradient %1|FrictionLoss %2|LocalLoss %3|TotalLoss %4|Velocity %5|")
        .arg(QLatin1String(i), QLatin1String(friction), QLatin1String(local), QLatin1String(total),
             QLatin1String(v));
}

} // namespace

class TestPressurePage : public QObject {
    Q_OBJECT

private slots:
    void run_data();
    void run();
    void wallIsReadOnlyAboveDn100();
    void everyListedSizeRunsWithoutNotice_data();
    void everyListedSizeRunsWithoutNotice();
};

// The columns must stand in the same order as the values streamed by add below, and their names
// must match the QFETCH calls in run.
void TestPressurePage::run_data()
{
    QTest::addColumn<PressureMaterial>("material");
    QTest::addColumn<FlowTexts>("flow");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("length");
    QTest::addColumn<PageSettings>("settings");
    QTest::addColumn<QString>("expected");

    using M = PressureMaterial;
    // As the rows below show, the defaults mean Shevelev, a local-loss ratio of 0.3, up to four
    // decimals without trailing zeros, and the 0.63 MPa UPVC rating.
    const PageSettings standard;
    PageSettings hazenWilliams;
    hazenWilliams.formula = FrictionFormula::HazenWilliams;
    PageSettings wall8;
    wall8.wallThickness = "8";
    PageSettings twoDecimals;
    twoDecimals.displayPattern = "0.00";
    PageSettings noRatio;
    noRatio.localLossRatio = "0";
    PageSettings rating100;
    rating100.upvcRating = UpvcRating::Mpa100;
    PageSettings noFormula;
    noFormula.formula = FrictionFormula::None;
    PageSettings comma;
    // The ratio is read with the same separators as the flow, so its text has to use the comma as
    // well.
    comma.locale = { ",", "." };
    comma.localLossRatio = "0,3";
    // addRow takes a printf format, so the tag is passed through %s and a percent sign in it would
    // stay literal. Qt Test stores the plain C strings as QString, which is what the size and
    // length columns declare.
    const auto add = [](const char *tag, M material, const FlowTexts &flow, const char *size,
                        const char *length, const PageSettings &settings, const QString &expected) {
        QTest::addRow("%s", tag) << material << flow << size << length << settings << expected;
    };

    // Worked examples.
    add("steel DN100 Shevelev", M::Steel, flowIn('l', "10"), "100", "1000", standard,
        kFlow10 + results("0.0269", "26.945", "8.0835", "35.0285", "1.1549") + "end done");
    // The formula changes the gradient only: the velocity stays at 1.1549. The local loss is
    // 24.3766 * 0.3 = 7.313.
    add("steel DN100 Hazen-Williams", M::Steel, flowIn('l', "10"), "100", "1000", hazenWilliams,
        kFlow10 + results("0.0244", "24.3766", "7.313", "31.6895", "1.1549") + "end done");
    // The wall acts twice. The velocity drops from about 1.2991 to 1.2482, this lower value enters
    // the formula, and the gradient is then multiplied by its own factor. That is why the loss is
    // 6.1544 and not 7.4126 * 0.899421 = 6.667.
    add("steel DN200 wall 8", M::Steel, flowIn('l', "40"), "200", "500", wall8,
        kFlow40 + results("0.0123", "6.1544", "1.8463", "8.0008", "1.2482") + "end done");
    // Cast iron DN100 is calculated with 99 mm, which gives 1.2991 m/s, so this row uses the
    // Shevelev branch from 1.2 m/s while steel DN100 with 105 mm stays below it.
    add("cast iron DN100", M::CastIron, flowIn('l', "10"), "100", "1000", standard,
        kFlow10 + results("0.0365", "36.5038", "10.9511", "47.455", "1.2991") + "end done");
    add("asbestos-cement 100", M::AsbestosCement, flowIn('h', "36"), "100", "100", standard,
        kFlow10 + results("0.0181", "1.8113", "0.5434", "2.3547", "1.2732") + "end done");
    add("plastic 100", M::Plastic, flowIn('h', "36"), "100", "100", standard,
        kFlow10 + results("0.0134", "1.337", "0.4011", "1.7381", "1.2002") + "end done");
    add("UPVC 110", M::Upvc, flowIn('h', "36"), "110", "100", standard,
        kFlow10 + results("0.0131", "1.3058", "0.3917", "1.6975", "1.1955") + "end done");
    // The rating changes the bore: 63 mm outside leaves 57 mm at 1.00 MPa, hence 3.9189 m/s.
    add("UPVC 63 at 1.00 MPa", M::Upvc, flowIn('h', "36"), "63", "100", rating100,
        kFlow10 + results("0.2204", "22.0439", "6.6132", "28.657", "3.9189") + "end done");
    // The zeros in the pattern force two decimals, so 36 becomes 36.00. The same pattern applies
    // to the flow and to the results.
    add("pattern 0.00", M::Steel, flowIn('l', "10"), "100", "1000", twoDecimals,
        "FlowM3h 36.00|FlowM3s 0.01|FlowLs 10.00|"
            + results("0.03", "26.95", "8.08", "35.03", "1.15") + "end done");
    add("ratio 0: total equals friction", M::Steel, flowIn('l', "10"), "100", "1000", noRatio,
        kFlow10 + results("0.0269", "26.945", "0", "26.945", "1.1549") + "end done");
    add("comma as decimal separator", M::AsbestosCement, flowIn('h', "36,0"), "100", "100", comma,
        "FlowM3h 36|FlowM3s 0,01|FlowLs 10|"
            + results("0,0181", "1,8113", "0,5434", "2,3547", "1,2732") + "end done");
    // The 99 l/s has no effect, since a field earlier in the order is filled.
    add("m3/h before l/s", M::AsbestosCement, { "36", "", "99" }, "100", "100", standard,
        kFlow10 + results("0.0181", "1.8113", "0.5434", "2.3547", "1.2732") + "end done");
    add("m3/s before l/s", M::AsbestosCement, { "", "0.01", "99" }, "100", "100", standard,
        kFlow10 + results("0.0181", "1.8113", "0.5434", "2.3547", "1.2732") + "end done");
    // A refused gradient does not stop the run. The page puts -1 in its place and calculates on:
    // -1 * 1000 = -1000, a local loss of -300 and a total of -1300, next to a normal velocity.
    add("no formula: the refused gradient shows as -1", M::Steel, flowIn('l', "10"), "100", "1000",
        noFormula, kFlow10 + results("-1", "-1000", "-300", "-1300", "1.1549") + "end done");

    // Notices that end the run before anything is written, in the order of the checks.
    add("no flow", M::Steel, {}, "", "", standard, "end notice 请输入流量");
    // The length is missing as well, but the size is checked first.
    add("no size", M::CastIron, flowIn('l', "10"), "", "", standard, "end notice 请选择公称直径");
    add("UPVC, no size", M::Upvc, flowIn('l', "10"), "", "", standard,
        "end notice 请选择UPVC管外径");
    add("no length", M::Plastic, flowIn('l', "10"), "15", "", standard,
        "end notice 请输入管路长度");
    // Steel and cast iron turn away a flow of 0 or less with a notice, before any write. The other
    // three materials have no such notice, as the zero and negative rows further down show.
    add("steel, zero flow", M::Steel, flowIn('h', "0"), "100", "1000", standard,
        "end notice 请输入大于0的流量");
    add("cast iron, negative flow", M::CastIron, flowIn('h', "-36"), "100", "1000", standard,
        "end notice 请输入大于0的流量");
    // Moving the flow check ahead of the length check would change which notice the user sees
    // here.
    add("zero flow with no length: length first", M::Steel, flowIn('l', "0"), "100", "", standard,
        "end notice 请输入管路长度");

    // A size outside the table: the user is told, and the run goes on with the size itself.
    add("steel 65", M::Steel, flowIn('h', "36"), "65", "1", standard,
        "notice 管径大于2000mm或为非标准管径|" + kFlow10
            + results("0.3394", "0.3394", "0.1018", "0.4413", "3.0136") + "end done");
    // The bore is taken as 100 mm, which gives the same 1.2732 m/s as the asbestos-cement pipe of
    // 100 mm.
    add("UPVC 100", M::Upvc, flowIn('h', "36"), "100", "1", standard,
        "notice 管径大于315mm或为非标准管径|" + kFlow10
            + results("0.0152", "0.0152", "0.0046", "0.0197", "1.2732") + "end done");
    // The diameter is looked up before the length is checked, so both notices appear, and only the
    // second one ends the run.
    add("UPVC 100, no length: the table's notice first", M::Upvc, flowIn('h', "36"), "100", "",
        standard, "notice 管径大于315mm或为非标准管径|end notice 请输入管路长度");

    // Errors while reading: nothing written.
    add("flow of letters", M::Steel, flowIn('l', "1O"), "100", "1000", standard,
        "end error '1O' is not a valid floating point value");
    // The second character is the letter O. The size is read as a whole number, so its message
    // differs from the one for flow and length.
    add("size not a whole number", M::Steel, flowIn('l', "10"), "1O", "1000", standard,
        "end error '1O' is not a valid integer value");
    add("length of letters", M::Upvc, flowIn('l', "10"), "110", "abc", standard,
        "end error 'abc' is not a valid floating point value");
    PageSettings emptyRatio;
    emptyRatio.localLossRatio = "";
    add("empty local-loss ratio", M::Plastic, flowIn('l', "10"), "100", "1000", emptyRatio,
        "end error '' is not a valid floating point value");
    // DN100 steel has a bore of 105 mm, above the 100 mm limit, so the wall text is read and can
    // fail.
    PageSettings wallOfLetters;
    wallOfLetters.wallThickness = "x";
    add("steel DN100, wall of letters", M::Steel, flowIn('l', "10"), "100", "1000", wallOfLetters,
        "end error 'x' is not a valid floating point value");
    // The wall is read before the flow is checked for zero, so the error replaces the notice.
    add("zero flow, wall of letters: the wall first", M::Steel, flowIn('l', "0"), "100", "1000",
        wallOfLetters, "end error 'x' is not a valid floating point value");
    // The corrected diameter is 0.105 + (20 - 200)/1000 = -0.075 m, and a negative diameter makes
    // the wall factor an invalid operation.
    PageSettings wall100;
    wall100.wallThickness = "100";
    add("steel DN100, wall 100 mm", M::Steel, flowIn('l', "10"), "100", "1000", wall100,
        "end error Invalid floating point operation");
    // Here the corrected diameter is 0.125 + (20 - 145)/1000 = 0, so the wall factor divides by
    // zero.
    PageSettings wall72;
    wall72.wallThickness = "72.5";
    add("steel DN125, wall 72.5 mm", M::Steel, flowIn('l', "10"), "125", "1000", wall72,
        "end error Floating point division by zero");
    // The pattern is 2 + 223 = 225 characters long. It is refused when a number is formatted, and
    // as the flow is formatted first, nothing gets written.
    PageSettings longPattern;
    longPattern.displayPattern = "0." + std::string(223, '#');
    add("pattern too long: stops at the first number", M::Plastic, flowIn('l', "10"), "100", "100",
        longPattern, "end error Format string too long");

    // Errors after the flow write-back: the flow stays written.
    add("asbestos-cement, zero flow", M::AsbestosCement, flowIn('h', "0"), "100", "100", standard,
        "FlowM3h 0|FlowM3s 0|FlowLs 0|end error Floating point division by zero");
    // The velocity is -1.2732 m/s, between -3.51 and 0, where the asbestos-cement formula has no
    // real result.
    add("asbestos-cement, negative flow", M::AsbestosCement, flowIn('h', "-36"), "100", "100",
        standard,
        "FlowM3h -36|FlowM3s -0.01|FlowLs -10|end error Invalid floating point operation");
    add("UPVC, negative flow", M::Upvc, flowIn('h', "-36"), "110", "100", standard,
        "FlowM3h -36|FlowM3s -0.01|FlowLs -10|end error Invalid floating point operation");
    // Flow values this large are written in scientific notation instead of by the pattern. The
    // flow still fits a double in all three units; the gradient does not.
    add("plastic, 1e200 m3/h", M::Plastic, flowIn('h', "1e200"), "100", "100", standard,
        "FlowM3h 1E200|FlowM3s 2.77777777777778E196|FlowLs 2.77777777777778E199|"
        "end error Floating point overflow");
    // For plastic, zero flow is ordinary input and yields zeros throughout.
    add("plastic, zero flow", M::Plastic, flowIn('h', "0"), "100", "100", standard,
        "FlowM3h 0|FlowM3s 0|FlowLs 0|" + results("0", "0", "0", "0", "0") + "end done");
    // Cast iron takes 1 mm off sizes up to 250, so size 1 leaves a bore of 0 and the velocity
    // divides by zero. There is no notice, because cast iron follows a rule and has no table to
    // miss.
    add("cast iron size 0: no inner diameter", M::CastIron, flowIn('l', "10"), "1", "1000",
        standard, kFlow10 + "end error Floating point division by zero");
}

void TestPressurePage::run()
{
    QFETCH(PressureMaterial, material);
    QFETCH(FlowTexts, flow);
    QFETCH(QString, size);
    QFETCH(QString, length);
    QFETCH(PageSettings, settings);
    QFETCH(QString, expected);

    PressurePageInput input;
    input.flow = flow;
    input.size = size.toStdString();
    input.length = length.toStdString();
    input.settings = settings;
    // Comparing the whole lists makes an extra, missing or misplaced write fail as well.
    QCOMPARE(linesOf(calculatePressurePipe(material, input)), expectedLines(expected));
}

// Up to DN 100 the wall correction is 1 and the wall is never read; above it, it is.
void TestPressurePage::wallIsReadOnlyAboveDn100()
{
    PressurePageInput input;
    input.flow = flowIn('l', "10");
    input.length = "1000";
    // DN80 has a bore of 79.5 mm, below the limit.
    input.size = "80";
    const QStringList standardWall = linesOf(calculatePressurePipe(PressureMaterial::Steel, input));
    QCOMPARE(standardWall.last(), QStringLiteral("end done"));
    input.settings.wallThickness = "abc";
    // The same output with an unreadable wall shows that the text was not even parsed.
    QCOMPARE(linesOf(calculatePressurePipe(PressureMaterial::Steel, input)), standardWall);
    // The limit applies to the bore and not to the nominal size: DN100 has 105 mm and therefore
    // needs the wall.
    input.size = "100";
    QCOMPARE(linesOf(calculatePressurePipe(PressureMaterial::Steel, input)),
             QStringList{ "end error 'abc' is not a valid floating point value" });
}

void TestPressurePage::everyListedSizeRunsWithoutNotice_data()
{
    QTest::addColumn<PressureMaterial>("material");
    QTest::addColumn<int>("size");
    // The names are picked by position, so their order and number must match kPressureMaterials.
    // They serve only as row tags.
    const char *const names[] = { "steel", "cast iron", "asbestos-cement", "plastic", "UPVC" };
    int k = 0;
    for (const PressureMaterial material : kPressureMaterials) {
        // An empty list would add no rows for its material, and the gap would go unnoticed without
        // this check.
        QVERIFY(!pressureSizes(material).empty());
        for (const int size : pressureSizes(material))
            QTest::addRow("%s %d", names[k], size) << material << size;
        ++k;
    }
}

void TestPressurePage::everyListedSizeRunsWithoutNotice()
{
    QFETCH(PressureMaterial, material);
    QFETCH(int, size);
    PressurePageInput input;
    input.flow = flowIn('h', "36");
    input.size = std::to_string(size);
    input.length = "100";
    const PageOutcome outcome = calculatePressurePipe(material, input);
    QCOMPARE(outcome.end, PageEnd::Done);
    // Three flow writes and five results make eight. A notice would raise the count, and the loop
    // below also catches one that took the place of a write.
    QCOMPARE(outcome.events.size(), std::size_t(8));
    for (const PageEvent &event : outcome.events)
        QCOMPARE(event.kind, PageEvent::Kind::Write);
}

QTEST_GUILESS_MAIN(TestPressurePage)
#include "tst_pressurepage.moc"
