// SPDX-License-Identifier: MIT
// The batch's reader cuts its input into chunks that workers parse on their own. Whatever the
// input and wherever the cuts fall, the rows parsed from the chunks must be the rows that
// CsvRowReader reads from the whole input: the same fields, the same lines, the same rows too
// long. A cut inside a quoted field, after a carriage return whose line feed follows, or a
// line count that misses a line break, shows here as a row that differs.
#include "cli/batchreader.h"
#include "cli/csvrows.h"
#include "clirun.h"

#include <QtTest>

#include <random>
#include <sstream>
#include <string>
#include <vector>

using varnholt::cli::BatchReader;
using varnholt::cli::CsvChunk;
using varnholt::cli::CsvParser;
using varnholt::cli::CsvRecords;
using varnholt::cli::CsvRow;
using varnholt::cli::CsvRowReader;

namespace {

std::vector<CsvRow> readWhole(const std::string &text, char delimiter)
{
    std::istringstream in(text);
    CsvRowReader reader(in, delimiter);
    std::vector<CsvRow> rows;
    for (CsvRow row; reader.next(row);)
        rows.push_back(row);
    return rows;
}

struct Chunked {
    std::vector<CsvRow> rows;
    std::size_t chunks = 0; // handed to the workers' parsers
    std::size_t parsedByReader = 0; // rows after the header that the reader parsed itself
};

// As the batch reads: the header, then chunks parsed by two workers' parsers in turn.
Chunked readInChunks(const std::string &text, char delimiter, BatchReader::Limits limits)
{
    std::istringstream in(text);
    BatchReader reader(in, delimiter, "input", limits);
    Chunked read;
    CsvRow header;
    if (!reader.header(header))
        return read;
    read.rows.push_back(header);
    CsvParser parsers[2]{ CsvParser(reader.delimiter()), CsvParser(reader.delimiter()) };
    CsvRecords records;
    CsvChunk chunk;
    for (std::size_t k = 0;; ++k) {
        records = CsvRecords{};
        if (!reader.next(records, chunk))
            break;
        read.parsedByReader += records.rows.size();
        read.chunks += !chunk.bytes.empty();
        parseChunk(parsers[k % 2], chunk, records);
        for (const CsvRecords::Row &r : records.rows) {
            CsvRow row;
            row.record = read.rows.size() + 1;
            row.line = r.line;
            row.tooLong = r.tooLong;
            for (std::size_t f = 0; f < r.fieldCount; ++f)
                row.fields.emplace_back(records.field(r.firstField + f));
            read.rows.push_back(row);
        }
    }
    return read;
}

// The first row that differs, as a message; empty when none does.
QByteArray difference(const std::vector<CsvRow> &expected, const std::vector<CsvRow> &got)
{
    for (std::size_t k = 0; k < std::max(expected.size(), got.size()); ++k) {
        if (k >= expected.size() || k >= got.size())
            return QByteArray("rows: ") + QByteArray::number(qulonglong(expected.size()))
                + " read, " + QByteArray::number(qulonglong(got.size())) + " in chunks";
        const CsvRow &e = expected[k];
        const CsvRow &g = got[k];
        if (e.line != g.line || e.tooLong != g.tooLong || e.fields != g.fields)
            return QByteArray("row ") + QByteArray::number(qulonglong(k + 1)) + ": line "
                + QByteArray::number(qulonglong(e.line)) + " read, "
                + QByteArray::number(qulonglong(g.line)) + " in chunks; fields "
                + QByteArray::number(qulonglong(e.fields.size())) + " / "
                + QByteArray::number(qulonglong(g.fields.size()));
    }
    return {};
}

// A text of the bytes that matter to the cuts: quotes, the three delimiters, blanks, line
// ends and a few others, a byte-order mark at times.
std::string randomText(std::mt19937 &random, std::size_t length)
{
    static const char kBytes[] = "ab1\",;\t \r\n\"\r\n,\xE5";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kBytes - 2);
    std::string text = random() % 8 == 0 ? "\xEF\xBB\xBF" : "";
    while (text.size() < length)
        text += kBytes[pick(random)];
    return text;
}

} // namespace

class TestBatchReader : public QObject {
    Q_OBJECT

private slots:
    void randomTextsInChunks_data();
    void randomTextsInChunks();
    void longRecordsInChunks_data();
    void longRecordsInChunks();
};

void TestBatchReader::randomTextsInChunks_data()
{
    QTest::addColumn<qulonglong>("bytes");
    QTest::addColumn<qulonglong>("lines");
    QTest::addColumn<qulonglong>("record");
    QTest::addRow("one byte, one line") << 1ull << 1ull << 64ull;
    QTest::addRow("7 bytes, 2 lines") << 7ull << 2ull << 64ull;
    QTest::addRow("short records only") << 5ull << 3ull << 6ull;
    QTest::addRow("40 bytes, 100 lines") << 40ull << 100ull << 20ull;
    QTest::addRow("the batch's") << qulonglong(BatchReader::Limits{}.bytes)
                                 << qulonglong(BatchReader::Limits{}.lines)
                                 << qulonglong(BatchReader::Limits{}.record);
}

// Thousands of random texts, each with the delimiter given and picked, cut at every size.
void TestBatchReader::randomTextsInChunks()
{
    QFETCH(qulonglong, bytes);
    QFETCH(qulonglong, lines);
    QFETCH(qulonglong, record);
    const BatchReader::Limits limits{ bytes, lines, record };
    std::mt19937 random(static_cast<unsigned>(bytes * 131 + lines * 7 + record));
    std::size_t chunks = 0;
    std::size_t parsedByReader = 0;
    for (int k = 0; k < 4000; ++k) {
        const std::string text = randomText(random, random() % 240);
        for (const char delimiter : { char(0), ',', ';', '\t' }) {
            const Chunked chunked = readInChunks(text, delimiter, limits);
            const QByteArray diff = difference(readWhole(text, delimiter), chunked.rows);
            if (!diff.isEmpty())
                QFAIL(QByteArray(diff + " of \""
                                 + QByteArray::fromStdString(text).toPercentEncoding()
                                 + "\", delimiter " + QByteArray::number(int(delimiter))));
            chunks += chunked.chunks;
            parsedByReader += chunked.parsedByReader;
        }
    }
    // The cuts did happen, and with the shorter record limits the reader's own parsing too.
    QVERIFY(chunks > 4000);
    QVERIFY(record > 60 || parsedByReader > 1000);
}

// Records around the sizes of the buffers (the chunk's, the read's, libcsv's limit, the row
// limit), of the shapes that stress the reader, among short rows: the long ones are parsed by
// the reader itself, the cutting resumes after them on the right line.
void TestBatchReader::longRecordsInChunks_data()
{
    QTest::addColumn<QByteArray>("cell");
    const std::size_t sizes[]
        = { BatchReader::Limits{}.bytes, CsvRowReader::kChunk,
            CsvRowReader::kMaxField + CsvRowReader::kChunk, CsvRowReader::kMaxRow };
    for (const std::size_t size : sizes)
        for (const long offset : { -3L, -1L, 0L, 1L, 2L }) {
            const std::size_t length = size + static_cast<std::size_t>(offset) - 1;
            std::string lines;
            while (lines.size() < length)
                lines += "steel,1\r\n";
            lines.resize(length);
            const std::string plain(length, 'a');
            QTest::addRow("plain %zu", length) << QByteArray::fromStdString(plain);
            QTest::addRow("quoted, blanks after %zu", length)
                << QByteArray::fromStdString('"' + plain + "\"  ");
            QTest::addRow("quoted lines %zu", length)
                << QByteArray::fromStdString('"' + lines + '"');
        }
}

void TestBatchReader::longRecordsInChunks()
{
    QFETCH(QByteArray, cell);
    std::string text = "material,size,note\r\n";
    for (int k = 0; k < 300; ++k)
        text += "steel,100," + std::to_string(k) + (k % 3 == 0 ? "\r\n" : "\n");
    text += "steel,100," + cell.toStdString() + "\r\n";
    for (int k = 0; k < 300; ++k)
        text += "steel,\"1\n00\"," + std::to_string(k) + '\n';
    const Chunked chunked = readInChunks(text, 0, BatchReader::Limits{});
    const QByteArray diff = difference(readWhole(text, 0), chunked.rows);
    QVERIFY2(diff.isEmpty(), diff.constData());
    QCOMPARE(chunked.rows.size(), std::size_t(602));
    QVERIFY(chunked.chunks >= 3);
}

QTEST_APPLESS_MAIN(TestBatchReader)
#include "tst_batchreader.moc"
