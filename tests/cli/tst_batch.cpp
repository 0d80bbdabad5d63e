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

#include <iconv.h>

#include <cstring>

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
    void spreadsheetFiles_data();
    void spreadsheetFiles();
    void otherColumnsPassThroughInPlace();
    void rowNumbersAreLines();
    void fillAndThousandGradient();
    void jobsGiveTheSameBytes();
};

void TestBatch::rows_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("errors"); // the error cell of each row as written, in order
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("stderrPart");
    QTest::addColumn<int>("firstLine"); // the line of the first row; the others follow

    const QString steel = QString::fromStdString(kSteelRow);
    const QString header = QString::fromStdString(kHeader);
    QTest::addRow("two good rows, summed unrounded")
        << header + steel + steel << 0 << QStringList{ "", "" } << "70.0571"
        << "" << 2;
    QTest::addRow("header only") << header << 0 << QStringList{} << ""
                                 << "" << 2;
    QTest::addRow("CRLF lines and a byte-order mark") << "\xEF\xBB\xBF"
            + QString(header).replace("\n", "\r\n") + QString(steel).replace("\n", "\r\n")
                                                      << 0 << QStringList{ "" } << "35.0285"
                                                      << "" << 2;
    QTest::addRow("missing columns")
        << header + "upvc,63\n" + steel << 1
        << QStringList{ "2 columns where the header has 5", "" } << "35.0285"
        << "row 2: 2 columns where the header has 5" << 2;
    QTest::addRow("extra columns")
        << header + steel + "steel,100,10,l/s,1000,9\n"
        << 1 << QStringList{ "", "6 columns where the header has 5" } << "35.0285"
        << "row 3: 6 columns where the header has 5" << 2;
    QTest::addRow("text that is no number")
        << header + "plastic,50,abc,l/s,10\n" + steel << 1
        << QStringList{ "column flow: 'abc' is not a valid floating point value.", "" } << "35.0285"
        << "row 2, column flow: 'abc' is not a valid floating point value." << 2;
    QTest::addRow("a decimal comma in a comma file")
        << header + "plastic,50,\"1,5\",l/s,10\n" + steel << 1
        << QStringList{ "\"column flow: '1,5' has a decimal comma: give --decimal , (files "
                        "separated by semicolons have them without it)\"",
                        "" }
        << "35.0285"
        << "row 2, column flow: '1,5' has a decimal comma: give --decimal ," << 2;
    QTest::addRow("unknown material")
        << header + "granite,50,1,l/s,10\n"
        << 1
        << QStringList{ "\"column material: 'granite' is not one of steel (钢管), cast-iron "
                        "(铸铁管), asbestos-cement (石棉水泥管), concrete-full "
                        "(钢筋混凝土圆管（满流"
                        "n=0.013）), concrete-partial (钢筋混凝土圆管（非满流n=0.014）), plastic "
                        "(塑料给水管), upvc (UPVC管)\"" }
        << ""
        << "row 2, column material:" << 2;
    QTest::addRow("size not in the list")
        << header + "steel,101,1,l/s,10\n"
        << 1
        << QStringList{ "\"column size: '101' is not in the list of steel: 8, 10, 15, 20, 25, 32, "
                        "40, 50, "
                        "70, 80, 100, 125, 150, 175, 200, 225, 250, 275, 300, 325, 350, 400, 450, "
                        "500, 600, 700, 800, 900, 1000, 1200, 1300, 1400, 1500, 1600, 1800, "
                        "2000\"" }
        << ""
        << "row 2, column size:" << 2;
    QTest::addRow("bytes that are not UTF-8")
        << header + "ste\xC3\x28l,100,10,l/s,1000\n" + steel << 1
        << QStringList{ "column material: the byte 0xC3 at offset 3 of the cell is not UTF-8 (see "
                        "--encoding)",
                        "" }
        << "35.0285"
        << "row 2, column material: the byte 0xC3 at offset 3 of the cell" << 2;
    QTest::addRow("the window's notice") << header + "steel,100,0,l/s,1000\n" + steel << 1
                                         << QStringList{ "请输入大于0的流量", "" } << "35.0285"
                                         << "row 2: 请输入大于0的流量" << 2;
    QTest::addRow("the window's error")
        << header + "asbestos-cement,100,0,l/s,1000\n"
        << 1 << QStringList{ "Floating point division by zero." } << ""
        << "row 2: Floating point division by zero." << 2;
    QTest::addRow("blank lines are no rows") << header + "\n" + steel + "\n\n"
                                             << 0 << QStringList{ "" } << "35.0285"
                                             << "" << 3;
}

void TestBatch::rows()
{
    QFETCH(QString, input);
    QFETCH(int, status);
    QFETCH(QStringList, errors);
    QFETCH(QString, total);
    QFETCH(QString, stderrPart);
    QFETCH(int, firstLine);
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
             QStringLiteral("row,material,size,fill,flow_m3h,flow_m3s,flow_ls,gradient,velocity,"
                            "friction_loss,local_loss,total_loss,gradient_1000,error,checks"));
    for (int k = 0; k < errors.size(); ++k) {
        QCOMPARE(cellOf(head, lines[k + 1], "row"), QString::number(firstLine + k));
        // The error cell, then the checks cell (empty: these pressure pipes have no range).
        QString error = lines[k + 1].section(QLatin1Char(','), 13);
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
        << "standard input: the header lacks the column 'length'; the columns are material "
           "(管材), size (管径(mm)), flow (流量), unit (单位), length (管道长度(m)), slope";
    QTest::addRow("a result column in the header")
        << QByteArray("material,size,flow,unit,length,total_loss\n")
        << "standard input: header column 6 'total_loss' is a column of the results; the input "
           "columns are material (管材), size";
    QTest::addRow("an empty header cell among others")
        << QByteArray("material,,size,flow,unit,length\n")
        << "standard input: header column 2 is empty";
    QTest::addRow("a column passed through, named twice")
        << QByteArray("id,material,size,flow,unit,length,ID\n")
        << "standard input: the header names column 'ID' twice";
    QTest::addRow("a column named by its key and its caption")
        << QByteArray("material,size,flow,unit,length,管道长度(m)\n")
        << "standard input: the header names column 'length' twice";
    QTest::addRow("column named twice") << QByteArray("material,size,flow,unit,length,size\n")
                                        << "standard input: the header names column 'size' twice";
    QTest::addRow("header that is not UTF-8")
        << QByteArray("material,size,flow,unit,length,x\xff\n")
        << "standard input: line 1, header column 6: the byte at offset 1 of the cell is not "
           "UTF-8";
    QTest::addRow("header that is not GB18030")
        << QByteArray("material,size,flow,unit,length,\x81\n--encoding")
        << "header column 6: the byte at offset 0 of the cell is not GB18030";
}

void TestBatch::unreadableInput()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, message);
    // A last line "--encoding" reads the input as GB18030.
    std::vector<std::string> args{ "batch", "-" };
    if (input.endsWith("\n--encoding")) {
        input.chop(int(std::strlen("--encoding")));
        args.insert(args.end(), { "--encoding", "gb18030" });
    }
    const CliOutcome outcome = runCalc(args, input.toStdString());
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
        QVERIFY2(lines[2].startsWith("3,,,") && lines[2].contains("longer than"),
                 qPrintable(lines[2]));
        QCOMPARE(cellOf(lines[0], lines[3], "total_loss"), QStringLiteral("35.0285"));
        QCOMPARE(cellOf(lines[0], lines[4], "total_loss"), QStringLiteral("70.0571"));
        QVERIFY2(outcome.err.find("row 3: the row is longer than") != std::string::npos,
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
    // Rows are numbered by the line they start on; the line feeds inside the field count,
    // also those of a field dropped as too long.
    const std::size_t lastLine
        = 4 + static_cast<std::size_t>(std::count(field.begin(), field.end(), '\n'));
    QCOMPARE(rows[2].line, std::size_t(3));
    QCOMPARE(rows[3].line, lastLine);
    QCOMPARE(rows[2].tooLong, tooLong);
    if (!tooLong)
        QCOMPARE(rows[2].fields.at(5), field);
    QCOMPARE(rows[3].fields, rows[1].fields);

    const CliOutcome outcome = runCalc({ "batch", "-" }, input);
    const QStringList out = csvLines(outcome.out);
    QCOMPARE(out.size(), 5); // the header, three rows, the total
    QCOMPARE(out[3].section(QLatin1Char(','), 0, 0), QString::number(lastLine));
    QCOMPARE(out[2].contains(QLatin1String("longer than 256 KiB")), tooLong);
    QCOMPARE(cellOf(out[0], out[3], "total_loss"), QStringLiteral("35.0285"));
    QCOMPARE(out[4].left(6), QStringLiteral("total,"));
    const QString total = cellOf(out[0], out[4], "total_loss");
    // The row of the long field is left out of the sum, or counted once with its own
    // pattern; never rows made of its content.
    QVERIFY2(total.startsWith(QLatin1String("70.05")) || tooLong == false, qPrintable(total));
    if (tooLong)
        QVERIFY2(outcome.err.find("row 3: the row is longer than") != std::string::npos,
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
    const auto totalLoss = static_cast<std::size_t>(
        std::find(rows[0].begin(), rows[0].end(), "total_loss") - rows[0].begin());
    QCOMPARE(rows[7].at(totalLoss), std::string("35.0285"));
    QCOMPARE(rows[8][0], std::string("total"));
    QVERIFY2(csv.err.find('\x1b') == std::string::npos, csv.err.c_str());
    QVERIFY2(csv.err.find("row 7, column material: '\\x1b]0;owned\\x07\\x1b[2J'")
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
    QVERIFY2(lines[1].startsWith("2,steel,100,,\"36,000.0\",10.0,\"10,000.0\","),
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
    QCOMPARE(rows[1][4], std::string("36,000.0"));
    QCOMPARE(rows[1][10], std::string("0.0"));
    QCOMPARE(rows[1][11], rows[1][9]);
    QCOMPARE(rows[1][13], std::string());
    // The same segment on its own under the command line's pattern gives the total.
    const CliOutcome alone
        = runCalc({ "--format", "csv", "pipe", "steel", "--size", "100", "--flow", "36000",
                    "--formula", "hazen-williams", "--local-ratio", "0", "--pattern", "0.00" });
    const QStringList single = csvLines(alone.out);
    QCOMPARE(cellOf(single[0], single[1], "total_loss").toStdString(), rows[3][11]);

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

namespace {

// The UTF-8 text in GB18030, as a Chinese spreadsheet program saves it.
QByteArray gb18030(const QByteArray &utf8)
{
    iconv_t cd = iconv_open("GB18030", "UTF-8");
    QByteArray out(utf8.size() * 2 + 4, '\0');
    char *in = const_cast<char *>(utf8.data());
    std::size_t inLeft = std::size_t(utf8.size());
    char *to = out.data();
    std::size_t toLeft = std::size_t(out.size());
    const std::size_t done = iconv(cd, &in, &inLeft, &to, &toLeft);
    iconv_close(cd);
    if (done == std::size_t(-1))
        return {};
    out.resize(int(to - out.data()));
    return out;
}

} // namespace

// The same segments written as spreadsheet programs write them give the same output as the
// plain file (the file itself, the arguments, the plain file). The total makes a wrong cell
// show even where the row would look right.
void TestBatch::spreadsheetFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("plain");
    const QByteArray plain = "material,size,flow,unit,length\nsteel,100,10.5,l/s,1000\n"
                             "concrete-full,600,100,m3/h,50\n";
    const QByteArray slopePlain = "material,size,flow,unit,length,slope\n"
                                  "concrete-full,600,,m3/h,50,0.002\nupvc,110,2.25,l/s,10,\n";
    QTest::addRow("semicolons and decimal commas")
        << QByteArray("material;size;flow;unit;length;slope\nconcrete-full;600;;m3/h;50;0,002\n"
                      "upvc;110;2,25;l/s;10;\n")
        << QStringList{} << slopePlain;
    QTest::addRow("semicolons named, decimal points")
        << QByteArray("material;size;flow;unit;length;slope\nconcrete-full;600;;m3/h;50;0.002\n"
                      "upvc;110;2.25;l/s;10;\n")
        << QStringList{ "--delimiter", ";" } << slopePlain;
    QTest::addRow("tabs") << QByteArray("material\tsize\tflow\tunit\tlength\n"
                                        "steel\t100\t10.5\tl/s\t1000\n"
                                        "concrete-full\t600\t100\tm3/h\t50\n")
                          << QStringList{} << plain;
    QTest::addRow("tabs named") << QByteArray("material\tsize\tflow\tunit\tlength\n"
                                              "steel\t100\t10.5\tl/s\t1000\n"
                                              "concrete-full\t600\t100\tm3/h\t50\n")
                                << QStringList{ "--delimiter", "tab" } << plain;
    QTest::addRow("a byte-order mark") << "\xEF\xBB\xBF" + plain << QStringList{} << plain;
    QTest::addRow("headers in capitals")
        << QByteArray("Material,SIZE,Flow,Unit,Length\nsteel,100,10.5,l/s,1000\n"
                      "concrete-full,600,100,m3/h,50\n")
        << QStringList{} << plain;
    QTest::addRow("headers by the window's captions")
        << QByteArray("管材,管道公称直径(mm)：,流量,单位,管道长度(m)：,水力坡降(i)\n"
                      "concrete-full,600,,m3/h,50,0.002\nupvc,110,2.25,l/s,10,\n")
        << QStringList{} << slopePlain;
    QTest::addRow("trailing empty columns, as spreadsheets save them")
        << QByteArray("material,size,flow,unit,length,,\nsteel,100,10.5,l/s,1000,,\n"
                      "concrete-full,600,100,m3/h,50\n")
        << QStringList{} << plain;
    QTest::addRow("a trailing comma on the rows only")
        << QByteArray("material,size,flow,unit,length\nsteel,100,10.5,l/s,1000,\n"
                      "concrete-full,600,100,m3/h,50,,,\n")
        << QStringList{} << plain;
    const QByteArray chinese = "管材,size,flow,unit,length\n钢管,100,10.5,l/s,1000\n"
                               "塑料给水管,100,2,l/s,10\n";
    QTest::addRow("GB18030 with Chinese names")
        << gb18030(chinese) << QStringList{ "--encoding", "gb18030" } << chinese;
    QTest::addRow("GBK by its name")
        << gb18030(chinese) << QStringList{ "--encoding", "GBK" } << chinese;
    QTest::addRow("UTF-8 by its name")
        << chinese << QStringList{ "--encoding", "utf-8" } << chinese;
}

void TestBatch::spreadsheetFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, args);
    QFETCH(QByteArray, plain);
    QVERIFY(!file.isEmpty());
    std::vector<std::string> argv{ "batch", "-" };
    for (const QString &a : args)
        argv.push_back(a.toStdString());
    const CliOutcome got = runCalc(argv, file.toStdString());
    const CliOutcome want = runCalc({ "batch", "-" }, plain.toStdString());
    // 0, or 3 where a computed row fails a design check: never a refused row.
    QVERIFY2(want.status == 0 || want.status == 3, want.err.c_str());
    QCOMPARE(got.status, want.status);
    QCOMPARE(got.err, want.err);
    QCOMPARE(got.out, want.out);
}

// Columns that are no input (an id, notes) keep their place: before the known columns after
// row, among them after fill, after them at the end; in JSON under their own name.
void TestBatch::otherColumnsPassThroughInPlace()
{
    const std::string input = "id,material,size,note,flow,unit,length,备注\n"
                              "A-1,steel,100,\"x, y\",10,l/s,1000,主管\n"
                              "A-2,steel,101,,10,l/s,1000,\n";
    const CliOutcome outcome = runCalc({ "batch", "-" }, input);
    QCOMPARE(outcome.status, 1);
    const QStringList lines = csvLines(outcome.out);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(
        lines[0],
        QStringLiteral("row,id,material,size,fill,note,flow_m3h,flow_m3s,flow_ls,gradient,"
                       "velocity,friction_loss,local_loss,total_loss,gradient_1000,error,checks,"
                       "备注"));
    QCOMPARE(lines[1],
             QStringLiteral("2,A-1,steel,100,,\"x, y\",36,0.01,10,0.0269,1.1549,26.945,8.0835,"
                            "35.0285,26.945,,,主管"));
    QVERIFY2(lines[2].startsWith("3,A-2,steel,101,,,,,,,,,,,,\"column size:"),
             qPrintable(lines[2]));
    QVERIFY2(lines[2].endsWith("2000\",,"), qPrintable(lines[2]));
    QCOMPARE(lines[3], QStringLiteral("total,,,,,,,,,,,,,35.0285,,\"rows 1, failed_rows 1\",,"));

    const CliOutcome json = runCalc({ "--format", "json", "batch", "-" }, input);
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
    const QJsonObject first = root.value("rows").toArray().at(0).toObject();
    QCOMPARE(first.value("id").toString(), QStringLiteral("A-1"));
    QCOMPARE(first.value("note").toString(), QStringLiteral("x, y"));
    QCOMPARE(first.value(QStringLiteral("备注")).toString(), QStringLiteral("主管"));
    QCOMPARE(root.value("columns").toArray().at(17).toObject().value("caption").toString(),
             QStringLiteral("备注"));
}

// "row N" is the line of the file on which the row starts: blank lines, CR LF ends and
// quoted cells that hold line breaks count as the file's lines.
void TestBatch::rowNumbersAreLines()
{
    const std::string input = "\r\nmaterial,size,flow,unit,length,note\r\n"
                              "steel,100,10,l/s,1000,\"two\r\nlines\"\r\n"
                              "\r\n"
                              "steel,101,10,l/s,1000,\"three\nlines\nhere\"\n"
                              "\n\n"
                              "steel,100,10,l/s,1000,\n";
    const CliOutcome outcome = runCalc({ "batch", "-" }, input);
    QCOMPARE(outcome.status, 1);
    std::istringstream written(outcome.out);
    varnholt::cli::CsvRowReader reader(written);
    std::vector<std::string> numbers;
    for (varnholt::cli::CsvRow row; reader.next(row);)
        numbers.push_back(row.fields.front());
    QCOMPARE(numbers, (std::vector<std::string>{ "row", "3", "6", "11", "total" }));
    QVERIFY2(outcome.err.find("standard input: row 6, column size:") != std::string::npos,
             outcome.err.c_str());
}

// The fill ratio of a partly full row and 1000i of every computed row.
void TestBatch::fillAndThousandGradient()
{
    const std::string input = "material,size,flow,unit,length,fill,slope\n"
                              "concrete-partial,600,,m3/s,100,0.5,0.002\n"
                              "steel,100,10,l/s,1000,,\n"
                              "concrete-full,600,,m3/h,50,,0.0015\n";
    const CliOutcome outcome = runCalc({ "--format", "json", "batch", "-" }, input);
    QCOMPARE(outcome.status, 0);
    const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(outcome.out))
                                .object()
                                .value("rows")
                                .toArray();
    QCOMPARE(rows.size(), 3);
    const QJsonObject partial = rows.at(0).toObject();
    QCOMPARE(partial.value("fill").toString(), QStringLiteral("0.50"));
    QCOMPARE(partial.value("flow_m3s").toString(), QStringLiteral("0.1275"));
    QCOMPARE(partial.value("gradient_1000").toString(), QStringLiteral("2"));
    const QJsonObject steel = rows.at(1).toObject();
    QCOMPARE(steel.value("fill").toString(), QString());
    QCOMPARE(steel.value("gradient").toString(), QStringLiteral("0.0269"));
    QCOMPARE(steel.value("gradient_1000").toString(), QStringLiteral("26.945"));
    QCOMPARE(rows.at(2).toObject().value("gradient_1000").toString(), QStringLiteral("1.5"));
}

// Any number of workers writes the same bytes as one: rows in input order, the messages in
// row order, the same total to the last digit. The rows span many blocks, with refused rows,
// partly full rows, own patterns and a row too long for the reader among them, and ids
// quoted over two lines and CR LF line ends that the chunks must not be cut inside.
void TestBatch::jobsGiveTheSameBytes()
{
    std::string input = "id,material,size,flow,unit,length,fill,slope,pattern\n";
    const char *const rows[] = {
        "steel,100,%1.%2,l/s,%3,,,\n",
        "cast-iron,150,%1.%2,l/s,%3,,,\n",
        "asbestos-cement,100,%1,m3/h,%3,,,\n",
        "plastic,50,0.%2,l/s,%3,,,0.000000\n",
        "upvc,110,%1.%2,l/s,%3,,,\n",
        "concrete-full,600,,m3/h,%3,,0.00%1,\n",
        "concrete-partial,800,,m3/s,%3,0.%2,0.002,\n",
        "steel,101,%1,l/s,%3,,,\n",
        "upvc,110,-%1,l/s,%3,,,\n",
        "steel,100,%1e300,m3/h,%3,,,\n",
    };
    for (int k = 0; k < 20000; ++k) {
        input += k % 13 == 0 ? "\"" + std::to_string(k) + "\r\nid\"," : std::to_string(k) + ',';
        if (k == 4321) {
            input += std::string(300 * 1024, '9') + '\n';
            continue;
        }
        input += QString::fromLatin1(rows[k % 10])
                     .arg(1 + k % 37)
                     .arg(1 + k % 9)
                     .arg(10 + k % 990)
                     .toStdString();
        if (k % 7 == 0)
            input.insert(input.size() - 1, "\r");
    }
    for (const char *format : { "csv", "json", "text" }) {
        const CliOutcome one = runCalc({ "--format", format, "batch", "-", "--jobs", "1" }, input);
        QCOMPARE(one.status, 1);
        QVERIFY(one.out.size() > input.size());
        for (const char *jobs : { "2", "7" }) {
            const CliOutcome many
                = runCalc({ "--format", format, "batch", "-", "--jobs", jobs }, input);
            QCOMPARE(many.status, one.status);
            QVERIFY2(many.out == one.out, format);
            QVERIFY2(many.err == one.err, format);
        }
    }
}

QTEST_GUILESS_MAIN(TestBatch)
#include "tst_batch.moc"
