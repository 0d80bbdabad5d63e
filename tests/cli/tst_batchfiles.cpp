// SPDX-License-Identifier: MIT
// Batch files as spreadsheet programs and engineers write them: numbers with the marks of a
// locale, rows of only separators and totals rows, units in the header, sizes written as
// DN100, and the total that says how many rows it holds.
#include "clirun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

QJsonObject jsonOf(const CliOutcome &outcome)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(outcome.out)).object();
}

std::vector<std::string> argsOf(const QString &options)
{
    std::vector<std::string> args{ "batch", "-", "--format", "json" };
    for (const QString &a : options.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        args.push_back(a.toStdString());
    return args;
}

} // namespace

class TestBatchFiles : public QObject {
    Q_OBJECT

private slots:
    void numberMarks_data();
    void numberMarks();
    void totalsTellWhatTheyHold_data();
    void totalsTellWhatTheyHold();
    void spreadsheetRowsAreSkipped();
    void unitsInTheHeader_data();
    void unitsInTheHeader();
    void sizesCaptionsAndNames();
};

// One length cell of a steel DN 100 row at 10 l/s (26.945 m of friction loss per 1000 m),
// read with the marks of the file and the options: its friction loss, or the words of its
// refusal.
void TestBatchFiles::numberMarks_data()
{
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("friction"); // empty: refused
    QTest::addColumn<QString>("refusal");
    const QString both = QStringLiteral("with --thousands . it is 1500, with --decimal . it is");
    // Without options: a decimal comma in a file of semicolons, as before; a cell that
    // reads differently with a thousands mark is refused naming both options.
    QTest::addRow("; decimal comma") << ";"
                                     << ""
                                     << "1,5"
                                     << "0.0404"
                                     << "";
    QTest::addRow("; three decimals") << ";"
                                      << ""
                                      << "1,500"
                                      << "0.0404"
                                      << "";
    QTest::addRow("; point, one reading") << ";"
                                          << ""
                                          << "1.5"
                                          << "0.0404"
                                          << "";
    QTest::addRow("; small point") << ";"
                                   << ""
                                   << "0.002"
                                   << "0.0001"
                                   << "";
    QTest::addRow("; 1.500") << ";"
                             << ""
                             << "1.500"
                             << "" << both;
    QTest::addRow("; 1.200,50") << ";"
                                << ""
                                << "1.200,50"
                                << ""
                                << "with --thousands . it is 1200.50, with --decimal . it is no "
                                   "number";
    QTest::addRow(", quoted 1,200")
        << ","
        << ""
        << "\"1,200\""
        << ""
        << "with --thousands , it is 1200, with --decimal , it is 1.200";
    QTest::addRow(", quoted 1,200.5") << ","
                                      << ""
                                      << "\"1,200.5\""
                                      << ""
                                      << "with --thousands , it is 1200.5, with --decimal , it is "
                                         "no number";
    QTest::addRow(", quoted 1,5") << ","
                                  << ""
                                  << "\"1,5\""
                                  << ""
                                  << "give --decimal ,";
    QTest::addRow(", plain") << ","
                             << ""
                             << "1500"
                             << "40.4175"
                             << "";
    QTest::addRow("tab 1.500") << "\t"
                               << ""
                               << "1.500"
                               << "0.0404"
                               << "";
    // The options decide.
    QTest::addRow("; --thousands .") << ";"
                                     << "--thousands ."
                                     << "1.500"
                                     << "40.4175"
                                     << "";
    QTest::addRow("; --thousands . 1.200,50") << ";"
                                              << "--thousands ."
                                              << "1.200,50"
                                              << "32.3475"
                                              << "";
    QTest::addRow("; --thousands . misplaced") << ";"
                                               << "--thousands ."
                                               << "15.00"
                                               << ""
                                               << "between groups of three digits";
    QTest::addRow("; --decimal .") << ";"
                                   << "--decimal ."
                                   << "1.500"
                                   << "0.0404"
                                   << "";
    QTest::addRow("; --decimal . refuses a comma") << ";"
                                                   << "--decimal ."
                                                   << "1,5"
                                                   << ""
                                                   << "not the decimal mark '.'";
    QTest::addRow(", --thousands ,") << ","
                                     << "--thousands ,"
                                     << "\"1,200.5\""
                                     << "32.3475"
                                     << "";
    QTest::addRow(", --decimal ,") << ","
                                   << "--decimal ,"
                                   << "\"1,5\""
                                   << "0.0404"
                                   << "";
    QTest::addRow(", --thousands none") << ","
                                        << "--thousands none"
                                        << "\"1,5\""
                                        << "0.0404"
                                        << "";
    QTest::addRow("; --thousands none") << ";"
                                        << "--thousands none"
                                        << "1.200,5"
                                        << ""
                                        << "nor a thousands mark";
    QTest::addRow("; --decimal , --thousands .") << ";"
                                                 << "--decimal , --thousands ."
                                                 << "1.500"
                                                 << "40.4175"
                                                 << "";
    QTest::addRow("names of the marks") << ";"
                                        << "--decimal comma --thousands point"
                                        << "1.500,0"
                                        << "40.4175"
                                        << "";
}

void TestBatchFiles::numberMarks()
{
    QFETCH(QString, delimiter);
    QFETCH(QString, options);
    QFETCH(QString, cell);
    QFETCH(QString, friction);
    QFETCH(QString, refusal);
    const QString d = delimiter;
    const QString input = QStringList{ "material", "size", "flow", "unit", "length" }.join(d) + "\n"
        + QStringList{ "steel", "100", "10", "l/s", cell }.join(d) + "\n";
    const CliOutcome outcome = runCalc(argsOf(options), input.toStdString());
    const QJsonObject row = jsonOf(outcome)[QLatin1String("rows")].toArray().at(0).toObject();
    if (!friction.isEmpty()) {
        QCOMPARE(outcome.status, 0);
        QCOMPARE(row[QLatin1String("friction_loss")].toString(), friction);
        return;
    }
    QCOMPARE(outcome.status, 1);
    const QString error = row[QLatin1String("error")].toString();
    QVERIFY2(error.startsWith(QLatin1String("column length: ")), qPrintable(error));
    QVERIFY2(error.contains(refusal), qPrintable(error));
    if (refusal.contains(QLatin1String("--thousands")))
        QVERIFY2(error.contains(QLatin1String("--decimal")), qPrintable(error));
}

// The total says how many rows it holds and how many failed and are left out of it; a file
// whose rows all fail has no total loss; --no-total leaves the total out.
void TestBatchFiles::totalsTellWhatTheyHold_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("totalRow"); // CSV; empty: none
    QTest::addColumn<QString>("json"); // the JSON after the rows; empty: "]}"
    const QString good = QStringLiteral("steel,100,10,l/s,1000\n");
    const QString bad = QStringLiteral("steel,101,10,l/s,1000\n");
    QTest::addRow("one good, one failed")
        << good + bad << ""
        << "total,,,,,,,,,,,35.0285,,\"rows 1, failed_rows 1\","
        << "\"total_loss\":\"35.0285\",\n\"total\":{\"rows\":\"1\",\"failed_rows\":\"1\"}}";
    QTest::addRow("all failed")
        << bad + bad << ""
        << "total,,,,,,,,,,,,,\"rows 0, failed_rows 2\","
        << "\"total_loss\":\"\",\n\"total\":{\"rows\":\"0\",\"failed_rows\":"
           "\"2\"}}";
    QTest::addRow("all good") << good + good << ""
                              << "total,,,,,,,,,,,70.0571,,\"rows 2, failed_rows 0\","
                              << "\"total_loss\":\"70.0571\",\n\"total\":{\"rows\":\"2\","
                                 "\"failed_rows\":\"0\"}}";
    QTest::addRow("--no-total") << good + bad << "--no-total"
                                << ""
                                << "";
}

void TestBatchFiles::totalsTellWhatTheyHold()
{
    QFETCH(QString, rows);
    QFETCH(QString, options);
    QFETCH(QString, totalRow);
    QFETCH(QString, json);
    const std::string input = "material,size,flow,unit,length\n" + rows.toStdString();
    std::vector<std::string> args{ "batch", "-" };
    if (!options.isEmpty())
        args.push_back(options.toStdString());
    const CliOutcome csv = runCalc(args, input);
    QCOMPARE(csv.status, rows.contains(QLatin1String("101")) ? 1 : 0);
    const QStringList lines = csvLines(csv.out);
    QCOMPARE(lines.size(), totalRow.isEmpty() ? 3 : 4);
    if (!totalRow.isEmpty())
        QCOMPARE(lines.last(), totalRow);
    args.insert(args.end(), { "--format", "json" });
    const CliOutcome asJson = runCalc(args, input);
    const QString out = QString::fromStdString(asJson.out);
    const QString tail = out.mid(out.lastIndexOf(QLatin1String("}\n]")) + 3);
    QCOMPARE(tail, json.isEmpty() ? QStringLiteral("}\n") : ",\n" + json + "\n");
    QVERIFY(!QJsonDocument::fromJson(asJson.out.c_str()).isNull());
}

// Rows that spreadsheet programs write around a table: rows of only separators, empty lines
// and totals rows are skipped (the totals rows with one notice); an empty cell is called
// empty.
void TestBatchFiles::spreadsheetRowsAreSkipped()
{
    for (const char *d : { ",", ";" }) {
        const QString sep = QString::fromLatin1(d);
        const QString row = QStringList{ "steel", "100", "10", "l/s", "1000" }.join(sep) + "\n";
        const QString input = QStringList{ "material", "size", "flow", "unit", "length" }.join(sep)
            + "\n" + sep.repeated(4) + "\n" + row + "\n" + sep.repeated(6) + "\n" + row
            + QStringList{ "合计", "", "", "", "2000" }.join(sep) + "\n"
            + QStringList{ " 小计 ", "", "" }.join(sep) + "\n" + sep.repeated(4) + "\n";
        for (const char *format : { "csv", "json" }) {
            const CliOutcome outcome
                = runCalc({ "batch", "-", "--format", format }, input.toStdString());
            QCOMPARE(outcome.status, 0);
            QCOMPARE(
                outcome.err,
                std::string("varnholt-calc: standard input: row 7: a totals row (合计, 总计 or "
                            "小计 as material) and 1 more skipped\n"));
            if (std::string(format) == "json") {
                const QJsonArray rows = jsonOf(outcome)[QLatin1String("rows")].toArray();
                QCOMPARE(rows.size(), 2);
                QCOMPARE(rows[0].toObject()[QLatin1String("row")].toString(), QStringLiteral("3"));
                QCOMPARE(rows[1].toObject()[QLatin1String("row")].toString(), QStringLiteral("6"));
                continue;
            }
            const QStringList lines = csvLines(outcome.out);
            QCOMPARE(lines.size(), 4);
            QVERIFY2(lines[3].startsWith(QLatin1String("total,")) && lines[3].contains("70.0571"),
                     qPrintable(lines[3]));
        }
    }
    // An empty cell is named as empty, not as ''.
    const CliOutcome empty
        = runCalc({ "batch", "-" }, "material,size,flow,unit,length\n,100,10,l/s,1\n");
    QCOMPARE(empty.status, 1);
    QVERIFY2(empty.err.find("column material: the value is empty; it must be one of steel (钢管)")
                 != std::string::npos,
             empty.err.c_str());
    QVERIFY2(empty.err.find("''") == std::string::npos, empty.err.c_str());
}

// The flow column's header may name the unit of its cells; --unit names it for the rows
// without a unit cell. The flow 10 l/s written in each unit.
void TestBatchFiles::unitsInTheHeader_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("flow");
    QTest::addColumn<QString>("options");
    QTest::addRow("m3/h") << "流量(m3/h)"
                          << "36"
                          << "";
    QTest::addRow("L/s") << "流量(L/s)"
                         << "10"
                         << "";
    QTest::addRow("flow [M3/S]") << "flow [M3/S]"
                                 << "0.01"
                                 << "";
    QTest::addRow("full-width brackets") << "流量（l/s）"
                                         << "10"
                                         << "";
    QTest::addRow("superscript") << "流量(m³/h)"
                                 << "36"
                                 << "";
    QTest::addRow("full-width letters") << "流量(ｍ３/ｈ)"
                                        << "36"
                                        << "";
    QTest::addRow("立方米/小时") << "流量 (立方米/小时)"
                                 << "36"
                                 << "";
    QTest::addRow("立方米/秒") << "流量(立方米/秒)"
                               << "0.01"
                               << "";
    QTest::addRow("升/秒") << "流量(升/秒)"
                           << "10"
                           << "";
    QTest::addRow("--unit") << "flow"
                            << "10"
                            << "--unit l/s";
    QTest::addRow("--unit in Chinese") << "flow"
                                       << "10"
                                       << "--unit 升/秒";
    QTest::addRow("the header before --unit") << "flow(m3/s)"
                                              << "0.01"
                                              << "--unit l/s";
}

void TestBatchFiles::unitsInTheHeader()
{
    QFETCH(QString, header);
    QFETCH(QString, flow);
    QFETCH(QString, options);
    const QString input = "material,size," + header + ",length\nsteel,100," + flow + ",1000\n";
    const CliOutcome outcome = runCalc(argsOf(options), input.toStdString());
    QVERIFY2(outcome.status == 0, outcome.err.c_str());
    const QJsonObject row = jsonOf(outcome)[QLatin1String("rows")].toArray().at(0).toObject();
    QCOMPARE(row[QLatin1String("flow_ls")].toString(), QStringLiteral("10"));
    QCOMPARE(row[QLatin1String("total_loss")].toString(), QStringLiteral("35.0285"));
}

// Sizes as pipe lists write them (DN100), the caption 材质, unit names in Chinese and
// full-width forms, and every list of valid entries with the Chinese captions.
void TestBatchFiles::sizesCaptionsAndNames()
{
    const CliOutcome outcome = runCalc(
        { "batch", "-", "--format", "json" },
        "材质,管径,流量,单位,长度\nsteel,DN100,10,升/秒,1000\n钢管,dn 100,10,ｌ/ｓ,1000\n"
        "steel,DN 100mm,36,立方米/小时,1000\nsteel,DN101,10,l/s,1000\nsteel,100,10,gal,1\n");
    QCOMPARE(outcome.status, 1);
    const QJsonArray rows = jsonOf(outcome)[QLatin1String("rows")].toArray();
    QCOMPARE(rows.size(), 5);
    for (int k = 0; k < 3; ++k)
        QCOMPARE(rows[k].toObject()[QLatin1String("total_loss")].toString(),
                 QStringLiteral("35.0285"));
    QVERIFY(rows[3].toObject()[QLatin1String("error")].toString().startsWith(
        QStringLiteral("column size: 'DN101' is not in the list of steel")));
    QCOMPARE(
        rows[4].toObject()[QLatin1String("error")].toString(),
        QStringLiteral("column unit: 'gal' is not one of m3/h (立方米/小时), m3/s (立方米/秒), "
                       "l/s (升/秒)"));
}

QTEST_APPLESS_MAIN(TestBatchFiles)
#include "tst_batchfiles.moc"
