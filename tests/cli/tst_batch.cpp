// SPDX-License-Identifier: MIT
// The batch command over CSV input: results in input order, the summed head loss, a bad row
// reported in its error column while the others are computed, and inputs that cannot be
// read at all.
#include "cli/csvrows.h"
#include "clirun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

const std::string kHeader = "material,size,flow,unit,length\n";
const std::string kSteelRow = "steel,100,10,l/s,1000\n"; // total loss 35.0285

// The cell of a column in a CSV output line without quoted cells.
QString cellOf(const QString &header, const QString &line, const QString &column)
{
    return line.split(QLatin1Char(',')).value(header.split(QLatin1Char(',')).indexOf(column));
}

} // namespace

class TestBatch : public QObject {
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void unreadableInput_data();
    void unreadableInput();
    void veryLongLineIsSkipped();
    void longFieldsAtTheLimits_data();
    void longFieldsAtTheLimits();
    void copiedCellsAreDefused();
    void quotedCellsAndSettingsColumns();
    void jsonKeepsTheTotalApart();
};

void TestBatch::rows_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("errors"); // the error cell of each row as written, in order
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("stderrPart");

    const QString steel = QString::fromStdString(kSteelRow);
    const QString header = QString::fromStdString(kHeader);
    QTest::addRow("two good rows, summed unrounded")
        << header + steel + steel << 0 << QStringList{ "", "" } << "70.0571"
        << "";
    QTest::addRow("header only") << header << 0 << QStringList{} << "0"
                                 << "";
    QTest::addRow("CRLF lines and a byte-order mark") << "\xEF\xBB\xBF"
            + QString(header).replace("\n", "\r\n") + QString(steel).replace("\n", "\r\n")
                                                      << 0 << QStringList{ "" } << "35.0285"
                                                      << "";
    QTest::addRow("missing columns")
        << header + "upvc,63\n" + steel << 1
        << QStringList{ "2 columns where the header has 5", "" } << "35.0285"
        << "row 1: 2 columns where the header has 5";
    QTest::addRow("extra columns")
        << header + steel + "steel,100,10,l/s,1000,9\n"
        << 1 << QStringList{ "", "6 columns where the header has 5" } << "35.0285"
        << "row 2: 6 columns where the header has 5";
    QTest::addRow("text that is no number")
        << header + "plastic,50,abc,l/s,10\n" + steel << 1
        << QStringList{ "column flow: 'abc' is not a valid floating point value.", "" } << "35.0285"
        << "row 1, column flow: 'abc' is not a valid floating point value.";
    QTest::addRow("unknown material")
        << header + "granite,50,1,l/s,10\n"
        << 1
        << QStringList{ "\"column material: 'granite' is not one of steel, cast-iron, "
                        "asbestos-cement, "
                        "concrete-full, concrete-partial, plastic, upvc\"" }
        << "0"
        << "row 1, column material:";
    QTest::addRow("size not in the list")
        << header + "steel,101,1,l/s,10\n"
        << 1
        << QStringList{ "\"column size: '101' is not in the list of steel: 8, 10, 15, 20, 25, 32, "
                        "40, 50, "
                        "70, 80, 100, 125, 150, 175, 200, 225, 250, 275, 300, 325, 350, 400, 450, "
                        "500, 600, 700, 800, 900, 1000, 1200, 1300, 1400, 1500, 1600, 1800, "
                        "2000\"" }
        << "0"
        << "row 1, column size:";
    QTest::addRow("bytes that are not UTF-8")
        << header + "ste\xC3\x28l,100,10,l/s,1000\n" + steel << 1
        << QStringList{ "column material: bytes that are not UTF-8", "" } << "35.0285"
        << "row 1, column material: bytes that are not UTF-8";
    QTest::addRow("the window's notice") << header + "steel,100,0,l/s,1000\n" + steel << 1
                                         << QStringList{ "请输入大于0的流量", "" } << "35.0285"
                                         << "row 1: 请输入大于0的流量";
    QTest::addRow("the window's error")
        << header + "asbestos-cement,100,0,l/s,1000\n"
        << 1 << QStringList{ "Floating point division by zero." } << "0"
        << "row 1: Floating point division by zero.";
    QTest::addRow("blank lines are no rows") << header + "\n" + steel + "\n\n"
                                             << 0 << QStringList{ "" } << "35.0285"
                                             << "";
}

void TestBatch::rows()
{
    QFETCH(QString, input);
    QFETCH(int, status);
    QFETCH(QStringList, errors);
    QFETCH(QString, total);
    QFETCH(QString, stderrPart);
    // Bytes as given: toLatin1 would mangle the Chinese and the bad bytes, so go through UTF-8
    // except for the deliberately broken row, which is built from raw bytes below.
    std::string bytes = input.toStdString();
    if (QTest::currentDataTag() == QByteArray("bytes that are not UTF-8"))
        bytes = kHeader + "ste\xC3\x28l,100,10,l/s,1000\n" + kSteelRow;
    const CliOutcome outcome = runCalc({ "batch", "-" }, bytes);
    QCOMPARE(outcome.status, status);
    const QStringList lines = csvLines(outcome.out);
    QCOMPARE(lines.size(), errors.size() + 2);
    const QString &head = lines.first();
    QCOMPARE(head,
             QStringLiteral("row,material,size,flow_m3h,flow_m3s,flow_ls,gradient,velocity,"
                            "friction_loss,local_loss,total_loss,error,checks"));
    for (int k = 0; k < errors.size(); ++k) {
        QCOMPARE(cellOf(head, lines[k + 1], "row"), QString::number(k + 1));
        // The error cell, then the checks cell (empty: these pressure pipes have no range).
        QString error = lines[k + 1].section(QLatin1Char(','), 11);
        QVERIFY(error.endsWith(QLatin1Char(',')));
        error.chop(1);
        QCOMPARE(error, errors[k]);
        if (errors[k].isEmpty())
            QCOMPARE(cellOf(head, lines[k + 1], "total_loss"), QStringLiteral("35.0285"));
    }
    QCOMPARE(cellOf(head, lines.last(), "row"), QStringLiteral("total"));
    QCOMPARE(cellOf(head, lines.last(), "total_loss"), total);
    const QString err = QString::fromStdString(outcome.err);
    if (stderrPart.isEmpty())
        QVERIFY2(err.isEmpty(), qPrintable(err));
    else
        QVERIFY2(err.contains("standard input: " + stderrPart), qPrintable(err));
}

void TestBatch::unreadableInput_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("message");
    QTest::addRow("empty file")
        << QByteArray() << "standard input: the input is empty; a header row must name the columns";
    QTest::addRow("header lacks a column")
        << QByteArray("material,size,flow,unit\nsteel,100,1,l/s\n")
        << "standard input: the header lacks the column 'length'";
    QTest::addRow("unknown header column")
        << QByteArray("material,size,flow,unit,length,colour\n")
        << "standard input: header column 6 is not one of material, size";
    QTest::addRow("column named twice") << QByteArray("material,size,flow,unit,length,size\n")
                                        << "standard input: the header names column 'size' twice";
    QTest::addRow("header that is not UTF-8") << QByteArray("material,size,flow,unit,length,\xff\n")
                                              << "standard input: header column 6 is not one of";
}

void TestBatch::unreadableInput()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, message);
    const CliOutcome outcome = runCalc({ "batch", "-" }, input.toStdString());
    QCOMPARE(outcome.status, 2);
    QVERIFY2(QString::fromStdString(outcome.err).contains(message), outcome.err.c_str());
    QVERIFY(outcome.out.empty());

    const CliOutcome missing = runCalc({ "batch", "no such file.csv" });
    QCOMPARE(missing.status, 2);
    QVERIFY2(missing.err.find("no such file.csv: No such file or directory") != std::string::npos,
             missing.err.c_str());
}

// A 10 MB line, quoted or not, is one bad row; the reader skips it and goes on.
void TestBatch::veryLongLineIsSkipped()
{
    for (const bool quoted : { false, true }) {
        const std::string huge(10 * 1024 * 1024, '7');
        const std::string cell = quoted ? '"' + huge + '"' : huge;
        const CliOutcome outcome = runCalc(
            { "batch", "-" }, kHeader + kSteelRow + "steel,100," + cell + ",l/s,1\n" + kSteelRow);
        QCOMPARE(outcome.status, 1);
        const QStringList lines = csvLines(outcome.out);
        QCOMPARE(lines.size(), 5);
        QVERIFY2(lines[2].startsWith("2,,,") && lines[2].contains("longer than"),
                 qPrintable(lines[2]));
        QCOMPARE(cellOf(lines[0], lines[3], "total_loss"), QStringLiteral("35.0285"));
        QCOMPARE(cellOf(lines[0], lines[4], "total_loss"), QStringLiteral("70.0571"));
        QVERIFY2(outcome.err.find("row 2: the row is longer than") != std::string::npos,
                 outcome.err.c_str());
    }
}

// Fields at the field limit (64 KiB) and beyond the reader's buffer (128 KiB), quoted or not:
// a field within the limit is read whole, a longer one makes its row a bad row, and the
// reader always goes on after the row's real end. A quoted field that holds line breaks and
// lines that look like rows must never be read as rows of its own.
void TestBatch::longFieldsAtTheLimits_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("quoted");
    QTest::addColumn<bool>("lines"); // the field is made of "steel,100,10,l/s,1000\n" lines
    QTest::addColumn<bool>("tooLong");
    const int limit = static_cast<int>(varnholt::cli::CsvRowReader::kMaxField);
    QTest::addRow("64 KiB - 1") << limit - 1 << false << false << false;
    QTest::addRow("64 KiB") << limit << false << false << false;
    QTest::addRow("64 KiB + 1") << limit + 1 << false << false << true;
    QTest::addRow("64 KiB - 1, quoted") << limit - 1 << true << false << false;
    QTest::addRow("64 KiB + 1, quoted") << limit + 1 << true << false << true;
    QTest::addRow("64 KiB, quoted line feeds") << limit << true << true << false;
    QTest::addRow("128 KiB + line feeds, quoted") << 2 * limit + 300 << true << true << true;
    QTest::addRow("1 MiB of line feeds, quoted") << 16 * limit << true << true << true;
}

void TestBatch::longFieldsAtTheLimits()
{
    QFETCH(int, size);
    QFETCH(bool, quoted);
    QFETCH(bool, lines);
    QFETCH(bool, tooLong);
    std::string field;
    while (lines && field.size() < static_cast<std::size_t>(size))
        field += kSteelRow;
    field.resize(static_cast<std::size_t>(size), 'x');
    // The long field in the pattern column: within the limit it is a pattern of its own, and
    // the row is computed or refused for it, but never reported too long.
    const std::string input = "material,size,flow,unit,length,pattern\n" + kSteelRow.substr(0, 21)
        + ",\n" + kSteelRow.substr(0, 21) + "," + (quoted ? '"' + field + '"' : field) + "\n"
        + kSteelRow.substr(0, 21) + ",\n";
    // Read on its own, the rows are the three written (and the header).
    std::istringstream in(input);
    varnholt::cli::CsvRowReader reader(in);
    std::vector<varnholt::cli::CsvRow> rows;
    for (varnholt::cli::CsvRow row; reader.next(row);)
        rows.push_back(row);
    QCOMPARE(rows.size(), std::size_t(4));
    for (std::size_t k = 0; k < rows.size(); ++k)
        QCOMPARE(rows[k].record, k + 1);
    QCOMPARE(rows[2].tooLong, tooLong);
    if (!tooLong)
        QCOMPARE(rows[2].fields.at(5), field);
    QCOMPARE(rows[3].fields, rows[1].fields);

    const CliOutcome outcome = runCalc({ "batch", "-" }, input);
    const QStringList out = csvLines(outcome.out);
    QCOMPARE(out.size(), 5); // the header, three rows, the total
    QCOMPARE(out[3].left(2), QStringLiteral("3,"));
    QCOMPARE(out[2].contains(QLatin1String("longer than 256 KiB")), tooLong);
    QCOMPARE(cellOf(out[0], out[3], "total_loss"), QStringLiteral("35.0285"));
    QCOMPARE(out[4].left(6), QStringLiteral("total,"));
    const QString total = cellOf(out[0], out[4], "total_loss");
    // The row of the long field is left out of the sum, or counted once with its own
    // pattern; never rows made of its content.
    QVERIFY2(total.startsWith(QLatin1String("70.05")) || tooLong == false, qPrintable(total));
    if (tooLong)
        QVERIFY2(outcome.err.find("row 2: the row is longer than") != std::string::npos,
                 outcome.err.c_str());
}

// Cells copied from the input are made harmless where they go: their control characters are
// written out on the terminal (standard error and the text format), and in CSV output a cell
// that a spreadsheet would run as a formula gets a leading "'". Computed cells stay as they
// are, and JSON keeps the texts (its own escapes cover the control characters).
void TestBatch::copiedCellsAreDefused()
{
    const std::string input = kHeader + "\"=HYPERLINK(\"\"x\"\")\",100,10,l/s,1000\n"
        + "steel,-1,10,l/s,1000\n" + "steel,+100,10,l/s,1000\n" + "@SUM,100,10,l/s,1000\n"
        + "\"\tsteel\",100,10,l/s,1000\n" + "\"\x1b]0;owned\x07\x1b[2J\",100,10,l/s,1000\n"
        + kSteelRow;
    const CliOutcome csv = runCalc({ "batch", "-" }, input);
    QCOMPARE(csv.status, 1);
    std::istringstream written(csv.out);
    varnholt::cli::CsvRowReader reader(written);
    std::vector<std::vector<std::string>> rows;
    for (varnholt::cli::CsvRow row; reader.next(row);)
        rows.push_back(row.fields);
    QCOMPARE(rows.size(), std::size_t(9));
    QCOMPARE(rows[1][1], std::string("'=HYPERLINK(\"x\")"));
    QCOMPARE(rows[2][2], std::string("'-1"));
    QCOMPARE(rows[3][2], std::string("'+100"));
    QCOMPARE(rows[4][1], std::string("'@SUM"));
    QCOMPARE(rows[5][1], std::string("'\tsteel"));
    QCOMPARE(rows[7][1], std::string("steel"));
    QCOMPARE(rows[7][10], std::string("35.0285"));
    QCOMPARE(rows[8][0], std::string("total"));
    QVERIFY2(csv.err.find('\x1b') == std::string::npos, csv.err.c_str());
    QVERIFY2(csv.err.find("row 6, column material: '\\x1b]0;owned\\x07\\x1b[2J'")
                 != std::string::npos,
             csv.err.c_str());

    const CliOutcome text = runCalc({ "--format", "text", "batch", "-" }, input);
    QVERIFY2(text.out.find('\x1b') == std::string::npos
                 && text.out.find('\x07') == std::string::npos,
             text.out.c_str());
    QVERIFY2(text.out.find("\\x1b]0;owned\\x07\\x1b[2J") != std::string::npos, text.out.c_str());
    QVERIFY2(text.out.find("  =HYPERLINK(\"x\")  ") != std::string::npos, text.out.c_str());

    const CliOutcome json = runCalc({ "--format", "json", "batch", "-" }, input);
    const QJsonArray jsonRows = QJsonDocument::fromJson(QByteArray::fromStdString(json.out))
                                    .object()
                                    .value("rows")
                                    .toArray();
    QCOMPARE(jsonRows.size(), 7);
    QCOMPARE(jsonRows.at(0).toObject().value("material").toString(),
             QStringLiteral("=HYPERLINK(\"x\")"));
    QCOMPARE(jsonRows.at(5).toObject().value("material").toString(),
             QStringLiteral("\x1b]0;owned\x07\x1b[2J"));
}

// Optional columns override the command line's settings for their row; cells with commas,
// quotes and line breaks are read and written quoted.
void TestBatch::quotedCellsAndSettingsColumns()
{
    const std::string input = "material,size,flow,unit,length,pattern,formula,local_ratio\n"
                              "steel,100,36000,m3/h,1,\"#,##0.0\",hazen-williams,0\n"
                              "concrete-full,600,,m3/h,100,,,\n";
    const CliOutcome outcome = runCalc({ "batch", "-", "--pattern", "0.00" }, input);
    QCOMPARE(outcome.status, 1); // the second row has neither a flow nor a slope
    const QStringList lines = csvLines(outcome.out);
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines[1].startsWith("1,steel,100,\"36,000.0\",10.0,\"10,000.0\","),
             qPrintable(lines[1]));
    QVERIFY2(lines[2].endsWith(",参数不够流量或坡度须输入一项,"), qPrintable(lines[2]));
    // The output read back as CSV: the row's own pattern and local-loss ratio 0 (the total
    // loss is the friction loss), the command line's pattern for the total.
    std::istringstream written(outcome.out);
    varnholt::cli::CsvRowReader reader(written);
    std::vector<std::vector<std::string>> rows;
    for (varnholt::cli::CsvRow row; reader.next(row);)
        rows.push_back(row.fields);
    QCOMPARE(rows.size(), std::size_t(4));
    QCOMPARE(rows[1][3], std::string("36,000.0"));
    QCOMPARE(rows[1][9], std::string("0.0"));
    QCOMPARE(rows[1][10], rows[1][8]);
    QCOMPARE(rows[1][11], std::string());
    // The same segment on its own under the command line's pattern gives the total.
    const CliOutcome alone
        = runCalc({ "--format", "csv", "pipe", "steel", "--size", "100", "--flow", "36000",
                    "--formula", "hazen-williams", "--local-ratio", "0", "--pattern", "0.00" });
    const QStringList single = csvLines(alone.out);
    QCOMPARE(cellOf(single[0], single[1], "total_loss").toStdString(), rows[3][10]);

    const std::string slope
        = "material,size,flow,unit,length,slope\nconcrete-full,600,,m3/h,100,0.002\n";
    const CliOutcome backward = runCalc({ "batch", "-" }, slope);
    QCOMPARE(backward.status, 0);
    const QStringList b = csvLines(backward.out);
    QCOMPARE(cellOf(b[0], b[1], "gradient"), QStringLiteral("0.002"));
    QCOMPARE(cellOf(b[0], b[1], "friction_loss"), QStringLiteral("0.2"));
}

void TestBatch::jsonKeepsTheTotalApart()
{
    const CliOutcome outcome
        = runCalc({ "--format", "json", "batch", "-" }, kHeader + kSteelRow + kSteelRow);
    QCOMPARE(outcome.status, 0);
    const QJsonObject root
        = QJsonDocument::fromJson(QByteArray::fromStdString(outcome.out)).object();
    QCOMPARE(root.value("rows").toArray().size(), 2);
    QCOMPARE(root.value("rows").toArray().at(1).toObject().value("total_loss").toString(),
             QStringLiteral("35.0285"));
    QCOMPARE(root.value("total_loss").toString(), QStringLiteral("70.0571"));
}

QTEST_GUILESS_MAIN(TestBatch)
#include "tst_batch.moc"
