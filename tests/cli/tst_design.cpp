// SPDX-License-Identifier: MIT
// The design options of the command line: the checks column in CSV and JSON, --standard and
// --service, exit status 3 (and warnings that do not raise it), sewer sizing (storm flowing
// full, the minimum-size rule, stocked sizes), the two depths of fill, the refusals of
// options that do not apply, a refused method's empty cells, and the friction methods and
// local losses against the handbook's own formulas and an explicit approximation.
#include "clirun.h"

#include "cli/design.h"
#include "hydraulics/design/frictionmethods.h"

#include <nlohmann/json.hpp>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cmath>

namespace {

using Args = std::vector<std::string>;

const QString kFillCheckText
    = QStringLiteral("GB 50014-2021 5.2.4 应: h/D 0.85 > 0.55 (unconfirmed)");
const QString kSiltingMeasures = QStringLiteral("5.2.7 item 4: 应增设防淤积或清淤措施");

// The last cell of a CSV line; a quoted one (a text with a comma) unquoted. The cells of
// these cases hold no quotes.
QString lastCell(const QString &line)
{
    if (line.endsWith(QLatin1Char('"'))) {
        const QString opening = QString(QLatin1Char(',')) + QLatin1Char('"');
        return line.mid(line.lastIndexOf(opening) + 2).chopped(1);
    }
    return line.section(QLatin1Char(','), -1);
}

// The CSV output as rows of cells by column key (the cells hold no commas in these cases,
// except where a test splits a cell itself).
QList<QHash<QString, QString>> csvRows(const CliOutcome &outcome)
{
    const QStringList lines = csvLines(outcome.out);
    const QStringList header = lines.value(0).split(QLatin1Char(','));
    QList<QHash<QString, QString>> rows;
    for (int k = 1; k < lines.size(); ++k) {
        const QStringList cells = lines[k].split(QLatin1Char(','));
        QHash<QString, QString> row;
        for (int c = 0; c < header.size(); ++c)
            row.insert(header[c], cells.value(c));
        rows << row;
    }
    return rows;
}

CliOutcome csv(Args args)
{
    args.insert(args.begin(), { "--format", "csv" });
    return runCalc(args);
}

double numberOf(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : std::nan("");
}

} // namespace

class TestDesign : public QObject {
    Q_OBJECT

private slots:
    void checksColumnAndStatus_data();
    void checksColumnAndStatus();
    void jsonGivesEveryCheck();
    void textShowsTheFailedChecksLast();
    void sewerSizing();
    void bothDepthsOfFill();
    void methodsAgainstTheHandbook();
    void colebrookAgainstHaaland();
    void localLossesFromZeta();
    void refusedMethodWritesEmptyCells();
    void refusedOptions_data();
    void refusedOptions();
    void batchChecksEachRow();
    void checksJsonIsTheLibrarysDump();
};

void TestDesign::checksColumnAndStatus_data()
{
    QTest::addColumn<Args>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("checks"); // the checks cell as written

    QTest::addRow("partly full DN 300 at h/D 0.85 as sewage")
        << Args{ "pipe", "concrete-partial", "--size", "300",     "--fill",
                 "0.85", "--mode",           "2",      "--slope", "0.003" }
        << 3 << kFillCheckText;
    QTest::addRow("the same with --standard none")
        << Args{ "pipe", "concrete-partial", "--size", "300",        "--fill", "0.85", "--mode",
                 "2",    "--slope",          "0.003",  "--standard", "none" }
        << 0 << "";
    // As storm, flowing full: no fill limit, but at h/D 0.85 the section carries more than
    // the full pipe does, and flowing full it runs below 0.75 m/s (at the minimum size).
    QTest::addRow("the same as storm: over its capacity flowing full")
        << Args{ "pipe", "concrete-partial", "--size", "300",       "--fill", "0.85", "--mode",
                 "2",    "--slope",          "0.003",  "--service", "storm" }
        << 3
        << "GB 50014-2021 5.2.4 应: Q 0.0507 > Q full 0.0492 (v full 0.6958 m/s); warning: "
           "GB 50014-2021 5.2.7 应: v full 0.6958 < 0.75 at the minimum size (Q full 0.0492 "
           "m3/s, "
            + kSiltingMeasures + ")";
    QTest::addRow("partly full DN 400 at h/D 0.55 passes")
        << Args{ "pipe", "concrete-partial", "--size", "400",     "--fill",
                 "0.55", "--mode",           "2",      "--slope", "0.003" }
        << 0 << "";
    // Between the rows of table 5.2.4: DN 950 is in the band from DN 500.
    QTest::addRow("partly full DN 950 full")
        << Args{ "pipe", "concrete-partial", "--size", "950",     "--fill",
                 "1.00", "--mode",           "2",      "--slope", "0.002" }
        << 3 << "GB 50014-2021 5.2.4 应: h/D 1 > 0.70 (unconfirmed)";
    // Storm and combined pipes at full flow: 0.7918 m/s at h/D 0.75, 0.6985 flowing full;
    // 0.6999 m/s at h/D 0.3, 0.9018 flowing full.
    QTest::addRow("storm DN 600 h/D 0.75, too slow flowing full")
        << Args{ "pipe", "concrete-partial", "--size", "600",       "--fill", "0.75", "--mode",
                 "2",    "--slope",          "0.0012", "--service", "storm" }
        << 3
        << "GB 50014-2021 5.2.7 应: v full 0.6985 < 0.75 (Q full 0.1975 m3/s, " + kSiltingMeasures
            + ")";
    QTest::addRow("combined DN 600 h/D 0.3, fast enough flowing full")
        << Args{ "pipe", "concrete-partial", "--size", "600",       "--fill",  "0.3", "--mode",
                 "2",    "--slope",          "0.002",  "--service", "combined" }
        << 0 << "";
    // Digits enough to tell the value from its limit; an advisory limit only warns.
    QTest::addRow("slope 0.00299 at DN 300: a warning")
        << Args{ "pipe", "concrete-partial", "--size", "300",     "--fill",
                 "0.5",  "--mode",           "2",      "--slope", "0.00299" }
        << 0 << "warning: GB 50014-2021 5.2.10 宜: i 0.00299 < 0.003";
    QTest::addRow("velocity 0.59999 at DN 600")
        << Args{ "pipe", "concrete-partial", "--size", "600",        "--fill",
                 "0.5",  "--mode",           "3",      "--velocity", "0.59999" }
        << 3 << "GB 50014-2021 5.2.7 应: v 0.59999 < 0.6 (" + kSiltingMeasures + ")";
    QTest::addRow("full DN 200 at 13.7 m/s: advisory limits warn")
        << Args{ "pipe", "concrete-full", "--size", "200", "--flow", "0.43", "--unit", "m3/s" } << 0
        << "warning: GB 50014-2021 5.2.5 宜: v full 13.6873 > 5.0 (Q full 0.43 m3/s); warning: "
           "GB 50014-2021 5.2.10 宜: DN 200 < 300";
    QTest::addRow("full DN 600 as sewage: flowing full is over 5.2.4")
        << Args{ "pipe", "concrete-full", "--size", "600",       "--flow",
                 "0.5",  "--unit",        "m3/s",   "--service", "sewage" }
        << 3 << "GB 50014-2021 5.2.4 应: h/D 1 > 0.70 (unconfirmed)";
    // A full DN 300 below 0.75 m/s is at the minimum size: 5.2.7 item 4's measures instead.
    QTest::addRow("full DN 300 from a slope below 0.003")
        << Args{ "pipe", "concrete-full", "--size", "300", "--slope", "0.0025" } << 0
        << "warning: GB 50014-2021 5.2.7 应: v full 0.684 < 0.75 at the minimum size (Q full "
           "0.0484 m3/s, "
            + kSiltingMeasures + "); warning: GB 50014-2021 5.2.10 宜: i 0.0025 < 0.003";
    // At 0.003 itself a full DN 300 (n = 0.013) runs at 0.7493 m/s, just under 5.2.7.
    QTest::addRow("full DN 300 at a slope of 0.003")
        << Args{ "pipe", "concrete-full", "--size", "300", "--slope", "0.003" } << 0
        << "warning: GB 50014-2021 5.2.7 应: v full 0.7493 < 0.75 at the minimum size (Q full "
           "0.053 m3/s, "
            + kSiltingMeasures + ")";
    QTest::addRow("full DN 300 at a slope of 0.0031")
        << Args{ "pipe", "concrete-full", "--size", "300", "--slope", "0.0031" } << 0 << "";
    // A gully connection: DN 200, its slope at least 0.01 (a warning below).
    QTest::addRow("inlet DN 200 at 0.008")
        << Args{ "pipe", "concrete-partial", "--size", "200",       "--fill", "0.5", "--mode",
                 "2",    "--slope",          "0.008",  "--service", "inlet" }
        << 0 << "warning: GB 50014-2021 5.2.10 宜: i 0.008 < 0.01 (unconfirmed)";
    QTest::addRow("steel over the user's range")
        << Args{ "pipe", "steel", "--size", "100", "--flow", "10", "--unit", "l/s", "--vmax", "1" }
        << 3 << "velocity range: v 1.1549 > 1";
    QTest::addRow("steel within it") << Args{ "pipe",   "steel", "--size", "100",  "--flow", "10",
                                              "--unit", "l/s",   "--vmin", "1.15", "--vmax", "2" }
                                     << 0 << "";
    // A pressure sewer: 5.2.9's 0.7 to 2.0 m/s, advisory.
    QTest::addRow("steel as a pressure sewer within 5.2.9")
        << Args{ "pipe", "steel",  "--size", "100",       "--flow",
                 "10",   "--unit", "l/s",    "--service", "pressure-sewer" }
        << 0 << "";
    QTest::addRow("steel as a pressure sewer above 5.2.9")
        << Args{ "pipe", "steel",  "--size", "100",       "--flow",
                 "20",   "--unit", "l/s",    "--service", "pressure-sewer" }
        << 0 << "warning: GB 50014-2021 5.2.9 宜: v 2.3097 > 2.0";
    QTest::addRow("a refused calculation is not checked")
        << Args{ "pipe", "steel", "--size", "100", "--vmax", "1" } << 1 << "";
    // A table fails its checks only when no row passes; so does a size listing.
    QTest::addRow("table: one row passes") << Args{
        "table", "concrete-full", "--flows", "0.1", "--unit", "m3/s", "--sizes", "200,400"
    } << 0 << "";
    QTest::addRow("table: no row passes")
        << Args{ "table", "concrete-full", "--flows", "0.01", "--unit", "m3/s", "--sizes", "400" }
        << 3
        << "GB 50014-2021 5.2.7 应: v full 0.0796 < 0.75 (Q full 0.01 m3/s, " + kSiltingMeasures
            + ")";
}

void TestDesign::checksColumnAndStatus()
{
    QFETCH(Args, args);
    QFETCH(int, status);
    QFETCH(QString, checks);
    args.insert(args.begin(), { "--format", "csv" });
    const CliOutcome outcome = runCalc(args);
    QCOMPARE(outcome.status, status);
    const QStringList lines = csvLines(outcome.out);
    QVERIFY(lines.first().endsWith(QStringLiteral(",checks")));
    // The checks are the last cell, "; " between them.
    QCOMPARE(lastCell(lines.last()), checks);
}

void TestDesign::jsonGivesEveryCheck()
{
    const CliOutcome outcome
        = runCalc({ "--format", "json", "pipe", "concrete-partial", "--size", "300", "--fill",
                    "0.85", "--mode", "2", "--slope", "0.003" });
    QCOMPARE(outcome.status, 3);
    const QJsonObject root
        = QJsonDocument::fromJson(QByteArray::fromStdString(outcome.out)).object();
    const QJsonArray checks
        = root.value("rows").toArray().at(0).toObject().value("checks").toArray();
    QStringList clauses;
    for (const QJsonValue &value : checks) {
        const QJsonObject c = value.toObject();
        clauses << c.value("clause").toString();
        QVERIFY(c.value("text").toString().startsWith(c.value("clause").toString()));
        if (c.value("quantity").toString() == QLatin1String("h/D")) {
            QCOMPARE(c.value("limit").toDouble(), 0.55);
            QCOMPARE(c.value("value").toDouble(), 0.85);
            QCOMPARE(c.value("passed").toBool(), false);
            QCOMPARE(c.value("relation").toString(), QStringLiteral("<="));
            QCOMPARE(c.value("confirmation").toString(), QStringLiteral("unconfirmed"));
            QCOMPARE(c.value("strength").toString(), QStringLiteral("required"));
            QCOMPARE(c.value("outcome").toString(), QStringLiteral("failed"));
        } else {
            QCOMPARE(c.value("passed").toBool(), true);
            QCOMPARE(c.value("outcome").toString(), QStringLiteral("passed"));
        }
        const bool advisory = c.value("clause").toString().endsWith(QLatin1String("5.2.5"))
            || c.value("clause").toString().endsWith(QLatin1String("5.2.10"));
        QCOMPARE(c.value("strength").toString(),
                 advisory ? QStringLiteral("advisory") : QStringLiteral("required"));
    }
    // Fill, the two velocities, the minimum size and the slope at DN 300.
    QCOMPARE(clauses,
             QStringList({ "GB 50014-2021 5.2.4", "GB 50014-2021 5.2.7", "GB 50014-2021 5.2.5",
                           "GB 50014-2021 5.2.10", "GB 50014-2021 5.2.10" }));
    const CliOutcome off = runCalc({ "--format", "json", "pipe", "steel", "--size", "100", "--flow",
                                     "10", "--standard", "none" });
    const QJsonObject row = QJsonDocument::fromJson(QByteArray::fromStdString(off.out))
                                .object()
                                .value("rows")
                                .toArray()
                                .at(0)
                                .toObject();
    QVERIFY(row.value("checks").isArray());
    QVERIFY(row.value("checks").toArray().isEmpty());
    // A failed advisory limit: "strength": "advisory", "outcome": "warning", exit 0.
    const CliOutcome warned
        = runCalc({ "--format", "json", "pipe", "concrete-partial", "--size", "300", "--fill",
                    "0.5", "--mode", "2", "--slope", "0.00299" });
    QCOMPARE(warned.status, 0);
    bool sawWarning = false;
    for (const QJsonValue &value : QJsonDocument::fromJson(QByteArray::fromStdString(warned.out))
                                       .object()
                                       .value("rows")
                                       .toArray()
                                       .at(0)
                                       .toObject()
                                       .value("checks")
                                       .toArray()) {
        const QJsonObject c = value.toObject();
        if (c.value("quantity").toString() != QLatin1String("i"))
            continue;
        sawWarning = true;
        QCOMPARE(c.value("strength").toString(), QStringLiteral("advisory"));
        QCOMPARE(c.value("outcome").toString(), QStringLiteral("warning"));
        QCOMPARE(c.value("passed").toBool(), false);
    }
    QVERIFY(sawWarning);
}

void TestDesign::textShowsTheFailedChecksLast()
{
    const CliOutcome outcome = runCalc({ "pipe", "concrete-partial", "--size", "300", "--fill",
                                         "0.85", "--mode", "2", "--slope", "0.003" });
    QCOMPARE(outcome.status, 3);
    const QStringList lines = QString::fromStdString(outcome.out).split(QLatin1Char('\n'));
    QVERIFY(lines[0].endsWith(QStringLiteral("设计检查")));
    QVERIFY(lines[1].endsWith(QStringLiteral("  ") + kFillCheckText));
    QVERIFY(outcome.err.empty());
}

// Q 0.03 m3/s at i 0.003: DN 350 is the smallest size that passes (h/D 0.4425, 0.7302 m/s);
// DN 300 fails 5.2.4 at h/D 0.5641.
void TestDesign::sewerSizing()
{
    const CliOutcome outcome
        = csv({ "size", "concrete-partial", "--flow", "0.03", "--slope", "0.003" });
    QCOMPARE(outcome.status, 0);
    const auto rows = csvRows(outcome);
    QCOMPARE(rows.size(), 42);
    int selected = 0;
    for (const auto &row : rows) {
        if (row.value("selected") != QLatin1String("yes"))
            continue;
        ++selected;
        QCOMPARE(row.value("size"), QStringLiteral("350"));
        QCOMPARE(row.value("fill"), QStringLiteral("0.4425"));
        QCOMPARE(row.value("velocity"), QStringLiteral("0.7302"));
        QCOMPARE(row.value("checks"), QString());
    }
    QCOMPARE(selected, 1);
    QCOMPARE(rows[3].value("size"), QStringLiteral("300"));
    QCOMPARE(rows[3].value("fill"), QStringLiteral("0.5641"));
    QCOMPARE(rows[3].value("checks"),
             QStringLiteral("GB 50014-2021 5.2.4 应: h/D 0.5641 > 0.55 (unconfirmed)"));
    QCOMPARE(rows[0].value("fill"), QString()); // DN 150 cannot carry it
    QVERIFY(!rows[0].value("error").isEmpty());

    // Without the checks the smallest size that carries the flow is taken.
    const auto unchecked = csvRows(csv({ "size", "concrete-partial", "--flow", "0.03", "--slope",
                                         "0.003", "--standard", "none" }));
    QCOMPARE(unchecked[2].value("size"), QStringLiteral("250"));
    QCOMPARE(unchecked[2].value("selected"), QStringLiteral("yes"));

    // Too slow at every size: the minimum size, marked so, with its warnings; exit 0.
    for (const char *slope : { "0.001", "0.003" }) {
        const CliOutcome small
            = csv({ "size", "concrete-partial", "--flow", "0.004", "--slope", slope });
        QCOMPARE(small.status, 0);
        const auto smallRows = csvRows(small);
        QCOMPARE(smallRows[3].value("size"), QStringLiteral("300"));
        QCOMPARE(smallRows[3].value("selected"), QStringLiteral("yes (5.2.10 minimum size)"));
        QVERIFY(smallRows[3].value("checks").contains(
            QStringLiteral("warning: GB 50014-2021 5.2.7 应: v 0.")));
        QVERIFY(smallRows[3].value("checks").contains(kSiltingMeasures));
        for (int k = 0; k < smallRows.size(); ++k)
            QCOMPARE(smallRows[k].value("selected").isEmpty(), k != 3);
        QVERIFY(
            QString::fromStdString(small.err).contains("the minimum size of GB 50014-2021 5.2.10"));
    }
    // DN 300 too full, every larger size too slow: nothing is selected, exit 3.
    const CliOutcome none
        = csv({ "size", "concrete-partial", "--flow", "0.03", "--slope", "0.0003" });
    QCOMPARE(none.status, 3);
    QVERIFY(QString::fromStdString(none.err).contains("no listed size carries"));

    // Storm, flowing full: DN 650 at h/D 0.8415 carries 0.25 m3/s, but flowing full only
    // 0.2445 at 0.7368 m/s; DN 700 carries 0.2979 at 0.7741 m/s.
    const auto storm = csvRows(csv({ "size", "concrete-partial", "--flow", "0.25", "--slope",
                                     "0.0012", "--service", "storm" }));
    for (const auto &row : storm) {
        if (row.value("size") == QLatin1String("650")) {
            QCOMPARE(row.value("selected"), QString());
            QCOMPARE(row.value("full_flow_m3s"), QStringLiteral("0.2445"));
            QCOMPARE(row.value("full_velocity"), QStringLiteral("0.7368"));
        }
        if (row.value("selected") == QLatin1String("yes")) {
            QCOMPARE(row.value("size"), QStringLiteral("700"));
            QVERIFY(numberOf(row.value("full_flow_m3s")) >= 0.25);
            QVERIFY(numberOf(row.value("full_velocity")) >= 0.75);
        }
    }
    // Without the checks a storm pipe is still taken flowing full: DN 700, not DN 650.
    const auto uncheckedStorm
        = csvRows(csv({ "size", "concrete-partial", "--flow", "0.25", "--slope", "0.0012",
                        "--service", "storm", "--standard", "none" }));
    for (const auto &row : uncheckedStorm)
        QCOMPARE(row.value("selected") == QLatin1String("yes"),
                 row.value("size") == QLatin1String("700"));
    // The sizes stocked: only those are listed, the smallest passing one selected.
    const auto stocked = csvRows(csv({ "size", "concrete-partial", "--flow", "0.25", "--slope",
                                       "0.0012", "--sizes", "300,400,500,600,800" }));
    QCOMPARE(stocked.size(), 5);
    QCOMPARE(stocked[4].value("size"), QStringLiteral("800"));
    QCOMPARE(stocked[4].value("selected"), QStringLiteral("yes"));
    const auto pressure
        = csvRows(csv({ "size", "steel", "--flow", "10", "--unit", "l/s", "--sizes", "100,150" }));
    QCOMPARE(pressure.size(), 2);
    QCOMPARE(pressure[1].value("size"), QStringLiteral("150"));
}

// A method that refuses leaves its gradient and the losses empty, never zeros; the
// velocity, which it did not compute, stays.
void TestDesign::refusedMethodWritesEmptyCells()
{
    const Args refused{ "pipe",        "cast-iron", "--size",        "1200",     "--flow",
                        "2",           "--unit",    "l/s",           "--method", "colebrook",
                        "--roughness", "1",         "--temperature", "20" };
    Args asCsv = refused;
    asCsv.insert(asCsv.begin(), { "--format", "csv" });
    const CliOutcome outcome = runCalc(asCsv);
    QCOMPARE(outcome.status, 1);
    const auto rows = csvRows(outcome);
    QCOMPARE(rows.size(), 1);
    for (const char *key : { "gradient", "friction_loss", "local_loss", "total_loss" })
        QVERIFY2(rows[0].value(key).isEmpty(), key);
    QCOMPARE(rows[0].value("velocity"), QStringLiteral("0.0018"));
    QVERIFY(QString::fromStdString(outcome.err).contains(QStringLiteral("below 4000")));
    // In text: the row holds the size, the three flows and the velocity, nothing more.
    const CliOutcome text = runCalc(refused);
    const QStringList lines = QString::fromStdString(text.out).split(QLatin1Char('\n'));
    QCOMPARE(lines[1].split(QLatin1Char(' '), Qt::SkipEmptyParts),
             QStringList({ "1200", "7.2", "0.002", "2", "0.0018" }));
}

// DN 300 at i 0.003 carries 0.05 m3/s at 0.8355 and near the crown at 0.9985; 0.04 m3/s only
// once.
void TestDesign::bothDepthsOfFill()
{
    const CliOutcome two = csv({ "fill", "--size", "300", "--slope", "0.003", "--flow", "0.05" });
    QCOMPARE(two.status, 0);
    const auto rows = csvRows(two);
    QCOMPARE(rows[0].value("fill"), QStringLiteral("0.8355"));
    QCOMPARE(rows[0].value("upper_fill"), QStringLiteral("0.9985"));
    QVERIFY(two.err.empty());
    // One table: its column design_depth says which depth a design takes.
    QCOMPARE(csvLines(two.out).size(), 2);
    QCOMPARE(rows[0].value("design_depth"), QStringLiteral("0.8355"));
    // The text format says it in a line after the table.
    const CliOutcome text
        = runCalc({ "fill", "--size", "300", "--slope", "0.003", "--flow", "0.05" });
    QVERIFY2(text.out.find("design_depth: fill 0.8355 (upper_fill 0.9985 also carries the flow: "
                           "above the full-pipe flow 0.0492 m3/s)")
                 != std::string::npos,
             text.out.c_str());
    const CliOutcome one = csv({ "fill", "--size", "300", "--slope", "0.003", "--flow", "0.04" });
    QCOMPARE(csvRows(one)[0].value("upper_fill"), QString());
    QCOMPARE(csvLines(one.out).size(), 2);
}

// Hazen-Williams with C = 100 is the handbook's Hazen-Williams of steel; Chezy with n 0.013
// and y = 1/6 is the handbook's full concrete pipe. The default is the handbook.
void TestDesign::methodsAgainstTheHandbook()
{
    const Args steel{ "pipe", "steel",  "--size", "200",      "--flow",
                      "30",   "--unit", "l/s",    "--length", "500" };
    Args handbook = steel;
    handbook.insert(handbook.end(), { "--formula", "hazen-williams" });
    Args hw = steel;
    hw.insert(hw.end(), { "--method", "hazen-williams", "--c", "100" });
    const auto a = csvRows(csv(handbook))[0];
    const auto b = csvRows(csv(hw))[0];
    for (const char *key : { "gradient", "velocity", "friction_loss", "local_loss", "total_loss" })
        QCOMPARE(b.value(key), a.value(key));

    const Args full{ "pipe", "concrete-full", "--size", "800", "--flow", "0.6", "--unit", "m3/s" };
    Args chezy = full;
    chezy.insert(chezy.end(), { "--method", "chezy-manning", "--pattern", "0.0000000000" });
    Args plain = full;
    plain.insert(plain.end(), { "--pattern", "0.0000000000" });
    QCOMPARE(csvRows(csv(chezy))[0].value("gradient"), csvRows(csv(plain))[0].value("gradient"));
    Args explicitHandbook = full;
    explicitHandbook.insert(explicitHandbook.end(), { "--method", "handbook" });
    QCOMPARE(csv(explicitHandbook).out, csv(full).out);
    // A larger n gives a steeper gradient; the Pavlovsky exponent is refused where R < 0.1.
    Args rough = full;
    rough.insert(rough.end(),
                 { "--method", "chezy-manning", "--n", "0.014", "--exponent", "pavlovsky" });
    QVERIFY(numberOf(csvRows(csv(rough))[0].value("gradient"))
            > numberOf(csvRows(csv(full))[0].value("gradient")));
    const CliOutcome small
        = csv({ "pipe", "concrete-full", "--size", "300", "--flow", "0.1", "--unit", "m3/s",
                "--method", "chezy-manning", "--exponent", "pavlovsky" });
    QCOMPARE(small.status, 1);
    QVERIFY(QString::fromStdString(small.err).contains("Pavlovsky"));
}

// Concrete DN 600 carrying 0.3 m3/s at 10 C with 1 mm of roughness: Colebrook-White within 2 %
// of Haaland's explicit formula.
void TestDesign::colebrookAgainstHaaland()
{
    const auto row = csvRows(
        csv({ "pipe", "concrete-full", "--size", "600", "--flow", "0.3", "--unit", "m3/s",
              "--method", "colebrook", "--roughness", "1", "--pattern", "0.00000000" }))[0];
    const double v = 4 * 0.3 / (3.14159 * 0.36);
    const double re = v * 0.6 / varnholt::waterKinematicViscosity(10);
    const double x = -1.8 * std::log10(std::pow(1.0 / 600 / 3.7, 1.11) + 6.9 / re);
    const double expected = v * v / (x * x) / (2 * 9.81 * 0.6);
    QVERIFY2(std::fabs(numberOf(row.value("gradient")) / expected - 1) < 0.02,
             qPrintable(row.value("gradient")));
    // Warmer water is less viscous: a lower gradient.
    const auto warm = csvRows(csv({ "pipe", "concrete-full", "--size", "600", "--flow", "0.3",
                                    "--unit", "m3/s", "--method", "colebrook", "--roughness",
                                    "0.01", "--temperature", "30", "--pattern", "0.00000000" }))[0];
    const auto cold = csvRows(csv({ "pipe", "concrete-full", "--size", "600", "--flow", "0.3",
                                    "--unit", "m3/s", "--method", "colebrook", "--roughness",
                                    "0.01", "--temperature", "5", "--pattern", "0.00000000" }))[0];
    QVERIFY(numberOf(warm.value("gradient")) < numberOf(cold.value("gradient")));
}

// sum(zeta) v^2/2g replaces the ratio: steel DN 100 at 10 l/s (1.1549 m/s), zeta 2.
void TestDesign::localLossesFromZeta()
{
    const auto row
        = csvRows(csv({ "pipe", "steel", "--size", "100", "--flow", "10", "--unit", "l/s",
                        "--length", "1000", "--zeta", "2", "--pattern", "0.000000" }))[0];
    const double v = numberOf(row.value("velocity"));
    const double local = 2 * v * v / (2 * 9.81);
    QVERIFY(std::fabs(numberOf(row.value("local_loss")) - local) < 2e-6);
    QVERIFY(
        std::fabs(numberOf(row.value("total_loss")) - numberOf(row.value("friction_loss")) - local)
        < 2e-6);
    // The friction loss stays the page's.
    const auto plain = csvRows(csv({ "pipe", "steel", "--size", "100", "--flow", "10", "--unit",
                                     "l/s", "--length", "1000", "--pattern", "0.000000" }))[0];
    QCOMPARE(row.value("friction_loss"), plain.value("friction_loss"));
    QVERIFY(row.value("local_loss") != plain.value("local_loss"));
    // The partly-full page takes them too (its velocity from the mode).
    const auto partial = csvRows(csv({ "pipe", "concrete-partial", "--size", "500", "--fill", "0.5",
                                       "--flow", "0.1", "--zeta", "0" }))[0];
    QCOMPARE(partial.value("local_loss"), QStringLiteral("0"));
}

void TestDesign::refusedOptions_data()
{
    QTest::addColumn<Args>("args");
    QTest::addColumn<QString>("message");
    const Args steel{ "pipe", "steel", "--size", "100", "--flow", "10" };
    auto with = [&](Args extra) {
        Args a = steel;
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    };
    QTest::addRow("unknown standard")
        << with({ "--standard", "iso" }) << "--standard: 'iso' is not one of gb, none";
    QTest::addRow("unknown service")
        << with({ "--service", "irrigation" }) << "--service: 'irrigation' is not one of";
    QTest::addRow("unknown method")
        << with({ "--method", "manning" }) << "--method: 'manning' is not one of";
    QTest::addRow("colebrook without roughness")
        << with({ "--method", "colebrook" }) << "--roughness: is required";
    QTest::addRow("hazen-williams without C")
        << with({ "--method", "hazen-williams" }) << "--c: is required";
    QTest::addRow("C of another method")
        << with({ "--c", "120" }) << "--c: applies to --method hazen-williams only";
    QTest::addRow("negative zeta") << with({ "--zeta", "-1" }) << "--zeta: the sum";
    QTest::addRow("vmax that is no number") << with({ "--vmax", "fast" }) << "--vmax:";
    QTest::addRow("a method on the partly-full page")
        << Args{ "pipe", "concrete-partial", "--size", "500",      "--fill",
                 "0.5",  "--flow",           "0.1",    "--method", "chezy-manning" }
        << "--method: applies to pipes flowing full";
    QTest::addRow("a method on concrete-full from a slope")
        << Args{ "pipe",    "concrete-full", "--size",   "500",
                 "--slope", "0.002",         "--method", "chezy-manning" }
        << "--method: needs a flow";
    QTest::addRow("sizing with a fill")
        << Args{ "size", "concrete-partial", "--flow", "0.03", "--slope", "0.003", "--fill", "0.5" }
        << "--fill: sizing with --slope";
    QTest::addRow("sizing a pressure pipe by slope")
        << Args{ "size", "steel", "--flow", "3", "--slope", "0.003" }
        << "--slope: applies to concrete-partial only";
    // Options that the material or the service does not read.
    QTest::addRow("a gravity service on a pressure pipe")
        << with({ "--service", "storm" }) << "--service: applies to steel as pressure-sewer only";
    QTest::addRow("a gravity service in a pressure table")
        << Args{ "table", "upvc", "--flows", "1", "--service", "sewage" }
        << "--service: applies to upvc as pressure-sewer only";
    QTest::addRow("a pressure sewer on a concrete page")
        << Args{ "pipe", "concrete-full", "--size", "600",       "--flow",
                 "0.3",  "--unit",        "m3/s",   "--service", "pressure-sewer" }
        << "--service: pressure-sewer applies to the pressure pipes";
    QTest::addRow("a pressure sewer in sewer sizing")
        << Args{ "size",  "concrete-partial", "--flow",        "0.03", "--slope",
                 "0.003", "--service",        "pressure-sewer" }
        << "--service: pressure-sewer applies to the pressure pipes";
    QTest::addRow("--vmin on concrete-full")
        << Args{ "pipe", "concrete-full", "--size", "600",    "--flow",
                 "0.3",  "--unit",        "m3/s",   "--vmin", "0.5" }
        << "--vmin: applies to the pressure pipes";
    QTest::addRow("--vmax on concrete-partial")
        << Args{ "pipe", "concrete-partial", "--size", "600",    "--fill",
                 "0.5",  "--slope",          "0.002",  "--vmax", "3" }
        << "--vmax: applies to the pressure pipes";
    QTest::addRow("--vmin in a concrete table")
        << Args{ "table", "concrete-full", "--flows", "0.1", "--unit", "m3/s", "--vmin", "0.5" }
        << "--vmin: applies to the pressure pipes";
    // An inverted range, on every command.
    QTest::addRow("inverted range on pipe")
        << with({ "--vmin", "1.2", "--vmax", "1.0" }) << "--vmin: 1.2 is above --vmax 1.0";
    QTest::addRow("inverted range on table")
        << Args{ "table", "steel", "--flows", "10", "--vmin", "1.2", "--vmax", "1.0" }
        << "--vmin: 1.2 is above --vmax 1.0";
    QTest::addRow("inverted range on size")
        << Args{ "size", "steel", "--flow", "10", "--vmin", "1.2", "--vmax", "1.0" }
        << "--vmin: 1.2 is above --vmax 1.0";
    QTest::addRow("inverted range on batch")
        << Args{ "batch", "-", "--vmin", "1.2", "--vmax", "1.0" }
        << "--vmin: 1.2 is above --vmax 1.0";
    QTest::addRow("a lowest velocity above 5.2.9's highest")
        << with({ "--service", "pressure-sewer", "--vmin", "2.5" })
        << "--vmin: 2.5 is above GB 50014-2021 5.2.9's highest velocity 2.0";
    QTest::addRow("a highest velocity below 5.2.9's lowest")
        << with({ "--service", "pressure-sewer", "--vmax", "0.5" })
        << "--vmax: GB 50014-2021 5.2.9's lowest velocity 0.7 is above --vmax 0.5";
    QTest::addRow("a size not stocked on the page")
        << Args{ "size",  "concrete-partial", "--flow", "0.03", "--slope",
                 "0.003", "--sizes",          "300,325" }
        << "--sizes:";
}

void TestDesign::refusedOptions()
{
    QFETCH(Args, args);
    QFETCH(QString, message);
    const CliOutcome outcome = runCalc(args);
    QCOMPARE(outcome.status, 2);
    QVERIFY2(QString::fromStdString(outcome.err).contains(message), outcome.err.c_str());
    QVERIFY(outcome.out.empty());
}

void TestDesign::batchChecksEachRow()
{
    // Advisory limits only warn: DN 200 at 13.7 m/s fails 5.2.5 and 5.2.10, both 宜.
    const std::string input = "material,size,flow,unit,length\n"
                              "steel,100,10,l/s,1000\n"
                              "concrete-full,200,430,l/s,10\n";
    const CliOutcome outcome = runCalc({ "batch", "-" }, input);
    QCOMPARE(outcome.status, 0);
    const QStringList lines = csvLines(outcome.out);
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[1].endsWith(QStringLiteral(",,")));
    QVERIFY(lines[2].endsWith(
        QStringLiteral(",warning: GB 50014-2021 5.2.5 宜: v full 13.6873 > 5.0 (Q full 0.43 m3/s); "
                       "warning: GB 50014-2021 5.2.10 宜: DN 200 < 300")));
    QVERIFY(lines[3].startsWith(QStringLiteral("total,")));
    // A required limit fails the batch: DN 400 flowing full at 0.08 m/s.
    const CliOutcome failed = runCalc({ "batch", "-" }, input + "concrete-full,400,10,l/s,10\n");
    QCOMPARE(failed.status, 3);
    QVERIFY(csvLines(failed.out)[3].contains(
        QStringLiteral("GB 50014-2021 5.2.7 应: v full 0.0796 < 0.75")));
    const CliOutcome off
        = runCalc({ "batch", "-", "--standard", "none" }, input + "concrete-full,400,10,l/s,10\n");
    QCOMPARE(off.status, 0);
    // One service over many pages: the rows whose page it fits take it, the others their
    // page's own. Steel at 1.1549 m/s passes 5.2.9, at 2.3097 m/s warns.
    const CliOutcome pressure
        = runCalc({ "batch", "-", "--service", "pressure-sewer" },
                  input + "steel,100,20,l/s,1000\nconcrete-full,400,10,l/s,10\n");
    QCOMPARE(pressure.status, 3);
    const QStringList rows = csvLines(pressure.out);
    QVERIFY(rows[1].endsWith(QStringLiteral(",,")));
    QVERIFY(rows[3].endsWith(QStringLiteral(",warning: GB 50014-2021 5.2.9 宜: v 2.3097 > 2.0")));
    QVERIFY(rows[4].contains(QStringLiteral("GB 50014-2021 5.2.7 应: v full 0.0796 < 0.75")));
}

// The checks cell of the JSON output is written member by member; it must be the very
// bytes of the JSON library's compact dump of the same objects, which the output held
// before: every bound and confirmation, limits and values of every digit count and
// magnitude (the library's shortest digits, its exponent form), a reference of the user's
// with quotes and a backslash, non-ASCII text, and no checks at all.
void TestDesign::checksJsonIsTheLibrarysDump()
{
    using namespace varnholt;
    auto reference = [](const std::vector<DesignCheck> &checks) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const DesignCheck &c : checks) {
            nlohmann::ordered_json object;
            object["clause"] = c.reference;
            object["quantity"] = quantityName(c.quantity);
            object["relation"] = c.bound == Bound::AtMost ? "<=" : ">=";
            object["limit"] = c.limit;
            object["value"] = c.value;
            object["passed"] = c.passed;
            object["strength"] = strengthName(c.strength);
            object["outcome"] = outcomeName(c);
            object["confirmation"] = c.confirmation == Confirmation::StandardText ? "standard"
                : c.confirmation == Confirmation::Secondary                       ? "secondary"
                                                                                  : "unconfirmed";
            object["text"] = checkText(c);
            list.push_back(std::move(object));
        }
        return list.dump();
    };
    QCOMPARE(QString::fromStdString(cli::checksJson({})), QString::fromStdString(reference({})));

    const double numbers[]
        = { 0.0,  0.6,    5.0,       1.1549382716049383,    0.000433, 1e-7, 2.5e-5, 123456.0,
            1e16, 3.0e21, 0.1 + 0.2, 0.0039999999999999996, -0.5 };
    const char *const references[] = { "GB 50014-2021 5.2.4", "velocity range",
                                       "my \"own\" range \\ 2", "\xE8\x87\xAA\xE5\xAE\x9A" };
    std::vector<DesignCheck> all;
    int k = 0;
    for (const double limit : numbers)
        for (const double value : numbers) {
            DesignCheck c;
            c.reference = references[k % 4];
            c.quantity = static_cast<CheckedQuantity>(k % 4);
            c.bound = k % 2 ? Bound::AtLeast : Bound::AtMost;
            c.limit = limit;
            c.value = value;
            c.passed = k % 3 != 0;
            c.confirmation = static_cast<Confirmation>(k % 3);
            c.strength = k % 3 == 1 ? Strength::Advisory : Strength::Required;
            c.fromStandard = k % 5 != 0;
            all.push_back(c);
            const std::vector<DesignCheck> one{ c };
            QCOMPARE(QString::fromStdString(cli::checksJson(one)),
                     QString::fromStdString(reference(one)));
            ++k;
        }
    QCOMPARE(QString::fromStdString(cli::checksJson(all)), QString::fromStdString(reference(all)));
}

QTEST_GUILESS_MAIN(TestDesign)
#include "tst_design.moc"
