// SPDX-License-Identifier: MIT
// varnholt-calc line: the example lines of docs/ against their tables computed apart from the
// program (tests/hydraulics/line/data), the profile as valid SVG, and the files that cannot
// be used, each cell named by its line and column.
#include "clirun.h"
#include "hydraulics/line/linetable.h"

#include <QtTest>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QString sourceFile(const char *path)
{
    return QStringLiteral(VARNHOLT_SOURCE_DIR "/") + QString::fromUtf8(path);
}

std::string readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

// The rows of a CSV text without quotes as key -> cell maps; lines starting with '#' and
// lines of fewer cells than the header (the summary) are left out.
QList<QMap<QString, QString>> table(const std::string &text)
{
    QList<QMap<QString, QString>> rows;
    QStringList header;
    for (QString line : QString::fromStdString(text).split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char(','));
        if (header.isEmpty()) {
            header = cells;
            continue;
        }
        if (cells.size() < header.size())
            continue;
        QMap<QString, QString> row;
        for (qsizetype k = 0; k < header.size(); ++k)
            row[header[k]] = cells[k];
        rows.push_back(row);
    }
    return rows;
}

} // namespace

class TestLine : public QObject {
    Q_OBJECT

private slots:
    void examplesAgreeWithTheirTables_data();
    void examplesAgreeWithTheirTables();
    void profileIsValidSvg();
    void unusableFiles_data();
    void unusableFiles();
    void captionsAndDecimalCommas();
    void numberColumnsAreReadAsNumbers();
    void failedRequiredCheckExits3();
    void gb18030Files();
};

void TestLine::examplesAgreeWithTheirTables_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    QTest::newRow("sewage") << QStringList{ sourceFile("docs/sewer-line-sewage.csv"), "--service",
                                            "sewage" }
                            << sourceFile("tests/hydraulics/line/data/sewage_expected.csv");
    QTest::newRow("storm") << QStringList{ sourceFile("docs/sewer-line-storm.csv"),
                                           "--service",
                                           "storm",
                                           "--rain",
                                           "2001,0.811,8,0.711,1",
                                           "--return-period",
                                           "3",
                                           "--t1",
                                           "10" }
                           << sourceFile("tests/hydraulics/line/data/storm_expected.csv");
}

// Every cell of the independently computed table, to the digits it shows.
void TestLine::examplesAgreeWithTheirTables()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    std::vector<std::string> argv{ "line", "--format", "csv" };
    for (const QString &a : args)
        argv.push_back(a.toStdString());
    const CliOutcome run = runCalc(argv);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, std::string());
    const auto got = table(run.out);
    const auto want = table(readAll(expected));
    QCOMPARE(got.size(), want.size());
    QVERIFY(!want.isEmpty());
    for (qsizetype r = 0; r < want.size(); ++r)
        for (auto it = want[r].begin(); it != want[r].end(); ++it) {
            QVERIFY2(got[r].contains(it.key()), qPrintable(it.key()));
            QVERIFY2(got[r][it.key()] == it.value(),
                     qPrintable(want[r]["segment"] + ' ' + it.key() + ": " + got[r][it.key()]
                                + " != " + it.value()));
        }
    QVERIFY(run.out.find("n,0.01") != std::string::npos);
}

void TestLine::profileIsValidSvg()
{
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/profile.svg").toStdString();
    const CliOutcome run = runCalc({ "line", sourceFile("docs/sewer-line-sewage.csv").toStdString(),
                                     "--service", "sewage", "--profile", path });
    QCOMPARE(run.status, 0);
    const std::string svg = readAll(QString::fromStdString(path));
    QVERIFY(svg.find("width=\"297mm\" height=\"210mm\"") != std::string::npos);
    QVERIFY(svg.find("竖向放大") != std::string::npos);
    for (const char *label : { "S1 DN400 i=0.0017 L=120", "S5 DN600 i=0.0041 L=160", ">J5<" })
        QVERIFY2(svg.find(label) != std::string::npos, label);
    QProcess lint;
    lint.start("xmllint", { "--noout", QString::fromStdString(path) });
    if (!lint.waitForStarted())
        QSKIP("xmllint (libxml2-utils) is not installed");
    QVERIFY(lint.waitForFinished());
    QCOMPARE(lint.exitCode(), 0);
    QCOMPARE(lint.readAllStandardError(), QByteArray());
    // And librsvg draws it, as the README's picture is drawn.
    QProcess draw;
    draw.start("rsvg-convert",
               { "-w", "600", "-o", dir.path() + "/profile.png", QString::fromStdString(path) });
    if (!draw.waitForStarted())
        QSKIP("rsvg-convert (librsvg2-bin) is not installed");
    QVERIFY(draw.waitForFinished());
    QCOMPARE(draw.exitCode(), 0);
    QVERIFY(QFileInfo(dir.path() + "/profile.png").size() > 0);
}

void TestLine::unusableFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("messages");
    const QString header = "segment,from,to,length,ground_from,ground_to,area\n";
    QTest::newRow("cycle") << header + "a,1,2,50,10,9.9,2\nb,2,1,50,9.9,9.8,2\n"
                           << QStringList{ "line 2, column to: segment a lies on a cycle" };
    QTest::newRow("missing node")
        << header + "a,1,2,50,10,9.9,2\nb,,3,50,9.9,9.8,2\n"
        << QStringList{ "line 3, column from: the cell is empty; the column is required" };
    QTest::newRow("every bad cell")
        << header + "a,1,2,-50,10,9.9,2\nb,2,3,50,high,9.8,2\nc,3,4,5O,9.8,9.7,2\n"
        << QStringList{ "line 3, column ground_from: 'high' is not a valid floating point value",
                        "line 4, column length: '5O' is not a valid floating point value" };
    QTest::newRow("negative length") << header + "a,1,2,-50,10,9.9,2\n"
                                     << QStringList{ "line 2, column length: segment a: the "
                                                     "length must be above 0" };
    QTest::newRow("second outlet")
        << header + "a,1,2,50,10,9.9,2\nb,3,4,50,9.9,9.8,2\n"
        << QStringList{ "line 3, column to: segment b ends at node 4, a second outlet" };
    QTest::newRow("misspelt column") << "segment,from,to,lenght,ground_from,ground_to\n"
                                     << QStringList{ "'lenght' is no column; did you mean "
                                                     "'length'?" };
    QTest::newRow("result column") << header.chopped(1) + ",velocity\n"
                                   << QStringList{ "'velocity' is a column of the results" };
    QTest::newRow("required column") << "segment,from,to,length,ground_from\n"
                                     << QStringList{ "lacks the column 'ground_to'" };
}

void TestLine::unusableFiles()
{
    QFETCH(QString, file);
    QFETCH(QStringList, messages);
    const CliOutcome run = runCalc({ "line", "-", "--specific-flow", "2" }, file.toStdString());
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, std::string());
    for (const QString &m : messages)
        QVERIFY2(QString::fromStdString(run.err).contains(m), run.err.c_str());
}

// The browser asks a phone for its decimal keypad in the columns the core describes as
// numbers: a word in every cell is refused in exactly those columns, and taken as a name in
// the others.
void TestLine::numberColumnsAreReadAsNumbers()
{
    const std::vector<std::string> &keys = varnholt::lineInputKeys();
    std::string header;
    std::string row;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        header += (k ? "," : "") + keys[k];
        row += k ? ",w" : "w";
    }
    const CliOutcome run
        = runCalc({ "line", "-", "--specific-flow", "2" }, header + "\n" + row + "\n");
    QCOMPARE(run.status, 2);
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const std::string refusal = "column " + keys[k] + ": 'w' is not a valid";
        QVERIFY2((run.err.find(refusal) != std::string::npos) == varnholt::lineInputIsNumber(k),
                 (keys[k] + ": " + run.err).c_str());
    }
}

// Chinese captions with units, a pass-through column, semicolons with decimal commas.
void TestLine::captionsAndDecimalCommas()
{
    const std::string file = "管段编号;起点;终点;管长(m);起点地面标高;终点地面标高;汇水面积;备注\n"
                             "a;1;2;120;45;44,8;10,5;x\n"
                             "b;2;3;150;44,8;44,55;8,2;=y\n";
    const CliOutcome run
        = runCalc({ "line", "-", "--specific-flow", "2.5", "--format", "csv" }, file);
    QCOMPARE(run.status, 0);
    const auto rows = table(run.out);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0]["size"], QString("400"));
    QCOMPARE(rows[1]["area"], QString("18.70"));
    QCOMPARE(rows[1]["备注"], QString("'=y")); // a copied cell defused in CSV
}

void TestLine::failedRequiredCheckExits3()
{
    const std::string file = "segment,from,to,length,ground_from,ground_to,flow,size,slope\n"
                             "a,1,2,100,10,9.9,80,300,0.003\n";
    const CliOutcome run = runCalc({ "line", "-" }, file);
    QCOMPARE(run.status, 3);
    QVERIFY2(run.out.find("GB 50014-2021 5.2.4") != std::string::npos, run.out.c_str());
    QVERIFY(run.err.find("a required check failed") != std::string::npos);
}

// A GB18030 file, as Chinese spreadsheet programs save them: read with --encoding, the
// passed-through cell written as UTF-8; read as UTF-8, its first foreign byte is named.
void TestLine::gb18030Files()
{
    const std::string file
        = "\xb9\xdc\xb6\xce\xb1\xe0\xba\xc5,\xc6\xf0\xb5\xe3,\xd6\xd5\xb5\xe3,\xb9\xdc\xb3\xa4,"
          "\xc6\xf0\xb5\xe3\xb5\xd8\xc3\xe6\xb1\xea\xb8\xdf,"
          "\xd6\xd5\xb5\xe3\xb5\xd8\xc3\xe6\xb1\xea"
          "\xb8\xdf,\xbb\xe3\xcb\xae\xc3\xe6\xbb\xfd,\xb1\xb8\xd7\xa2\n"
          "a,1,2,120,45,44.8,10.5,\xb6\xab\xb6\xce\n";
    const CliOutcome read = runCalc(
        { "line", "-", "--specific-flow", "2.5", "--encoding", "gb18030", "--format", "csv" },
        file);
    QCOMPARE(read.status, 0);
    const auto rows = table(read.out);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0]["size"], QString("400"));
    QCOMPARE(rows[0][QString::fromUtf8("备注")], QString::fromUtf8("东段"));
    const CliOutcome refused = runCalc({ "line", "-", "--specific-flow", "2.5" }, file);
    QCOMPARE(refused.status, 2);
    QVERIFY2(refused.err.find("header column 1: the byte at offset 0 of the cell is not UTF-8")
                 != std::string::npos,
             refused.err.c_str());
}

QTEST_APPLESS_MAIN(TestLine)
#include "tst_line.moc"
