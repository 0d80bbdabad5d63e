// SPDX-License-Identifier: MIT
// The CSV row reader at every length around its buffers' sizes: libcsv's growth block, the
// read chunk and the field limit (64 KiB), the parser's buffer limit (128 KiB), the row limit
// (256 KiB) and the lengths at which a long field fills that buffer a second, third and fourth
// time. Whatever the length, the reader must find exactly the rows written, number their
// lines, keep a field within the limit whole and report a longer one, and never read outside
// its buffer (the sanitizer build catches that).
#include "cli/csvrows.h"
#include "clirun.h"

#include <QtTest>

#include <sstream>
#include <string>
#include <vector>

using varnholt::cli::CsvRow;
using varnholt::cli::CsvRowReader;

namespace {

// How the long field is written.
enum class Shape {
    Plain, // unquoted
    Quoted,
    QuotedBlanks, // quoted, blanks between the closing quote and the delimiter
    QuotedEndOfLine, // quoted, the last cell of its line (CR LF after the closing quote)
    QuotedLines, // quoted, made of short lines
    QuotedQuotes, // quoted, doubled quotes inside
};

std::string fieldOf(Shape shape, std::size_t length)
{
    std::string field;
    if (shape == Shape::QuotedLines)
        while (field.size() < length)
            field += "steel,1\r\n";
    if (shape == Shape::QuotedQuotes)
        while (field.size() < length)
            field += "ab\"";
    field.resize(length, 'a');
    return field;
}

std::string cellOf(Shape shape, const std::string &field)
{
    if (shape == Shape::Plain)
        return field;
    std::string cell = "\"";
    for (const char c : field)
        cell += c == '"' ? std::string("\"\"") : std::string(1, c);
    cell += '"';
    if (shape == Shape::QuotedBlanks)
        cell += "  ";
    return cell;
}

std::vector<CsvRow> readAll(const std::string &text, char delimiter)
{
    std::istringstream in(text);
    CsvRowReader reader(in, delimiter);
    std::vector<CsvRow> rows;
    for (CsvRow row; reader.next(row);)
        rows.push_back(row);
    return rows;
}

} // namespace

class TestCsvRows : public QObject {
    Q_OBJECT

private slots:
    void lengthsAroundTheBuffers_data();
    void lengthsAroundTheBuffers();
    void batchOverTheCrashingLengths();
};

void TestCsvRows::lengthsAroundTheBuffers_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<qulonglong>("length");
    QTest::addColumn<char>("delimiter");
    const std::size_t buffer = CsvRowReader::kMaxField + CsvRowReader::kChunk;
    const std::vector<std::size_t> sizes{ 128,
                                          CsvRowReader::kChunk,
                                          CsvRowReader::kMaxField,
                                          buffer,
                                          CsvRowReader::kMaxRow,
                                          2 * buffer,
                                          4 * buffer,
                                          8 * buffer };
    const std::vector<std::pair<Shape, const char *>> shapes{
        { Shape::Plain, "plain" },
        { Shape::Quoted, "quoted" },
        { Shape::QuotedBlanks, "quoted, blanks after" },
        { Shape::QuotedEndOfLine, "quoted, end of line" },
        { Shape::QuotedLines, "quoted lines" },
        { Shape::QuotedQuotes, "quoted quotes" },
    };
    for (const std::size_t size : sizes)
        for (const auto &[shape, name] : shapes)
            for (int offset = -6; offset <= 3; ++offset) {
                const auto length = static_cast<qulonglong>(static_cast<long long>(size) + offset);
                const char delimiter = length % 3 == 0 ? ';' : length % 3 == 1 ? '\t' : ',';
                QTest::addRow("%s %llu", name, length)
                    << static_cast<int>(shape) << length << delimiter;
            }
}

void TestCsvRows::lengthsAroundTheBuffers()
{
    QFETCH(int, shape);
    QFETCH(qulonglong, length);
    QFETCH(char, delimiter);
    const auto kind = static_cast<Shape>(shape);
    const std::string field = fieldOf(kind, length);
    const std::string d(1, delimiter);
    const std::string longRow = kind == Shape::QuotedEndOfLine
        ? "x" + d + cellOf(kind, field) + "\r\n"
        : "x" + d + cellOf(kind, field) + d + "y\r\n";
    const std::string text = "a" + d + "b" + d + "c\r\n" + longRow + "p" + d + "q" + d + "r\r\n";
    // The delimiter is given, and picked from the header: the same rows either way.
    for (const char given : { delimiter, char(0) }) {
        const std::vector<CsvRow> rows = readAll(text, given);
        QCOMPARE(rows.size(), std::size_t(3));
        const bool tooLong = length > CsvRowReader::kMaxField;
        QCOMPARE(rows[1].tooLong, tooLong);
        QCOMPARE(rows[1].line, std::size_t(2));
        if (!tooLong) {
            QCOMPARE(rows[1].fields.size(), std::size_t(kind == Shape::QuotedEndOfLine ? 2 : 3));
            QVERIFY(rows[1].fields[1] == field);
        }
        // A line feed, a carriage return and the pair each break a line once.
        std::size_t breaks = 0;
        for (std::size_t k = 0; k < field.size(); ++k)
            breaks += field[k] == '\n' || (field[k] == '\r' && field[k + 1] != '\n');
        QCOMPARE(rows[2].line, 3 + breaks);
        QCOMPARE(rows[2].record, std::size_t(3));
        QCOMPARE(rows[2].fields, (std::vector<std::string>{ "p", "q", "r" }));
    }
}

// The lengths at which the batch once crashed: the closing quote was the last byte of the
// parser's full buffer.
void TestCsvRows::batchOverTheCrashingLengths()
{
    for (const std::size_t length : { 131068, 131069, 131070, 262141, 524283, 1048567 })
        for (const std::string blanks : { "", "  " }) {
            const std::string input = "material,size,flow,unit,length,note\n"
                                      "steel,100,10,l/s,1000,\""
                + std::string(length, 'a') + "\"" + blanks + "\nsteel,100,10,l/s,1000,\n";
            const CliOutcome outcome = runCalc({ "batch", "-" }, input);
            QCOMPARE(outcome.status, 1);
            const QStringList lines = csvLines(outcome.out);
            QCOMPARE(lines.size(), 4);
            QVERIFY2(lines[1].contains(QLatin1String("longer than")), qPrintable(lines[1]));
            QVERIFY2(lines[2].startsWith(QLatin1String("3,steel,")), qPrintable(lines[2]));
        }
}

QTEST_APPLESS_MAIN(TestCsvRows)
#include "tst_csvrows.moc"
