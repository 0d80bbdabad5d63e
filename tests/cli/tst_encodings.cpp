// SPDX-License-Identifier: MIT
// The command line's output for spreadsheets and Chinese terminals: the header by keys or
// captions, a byte-order mark, GB18030 and GBK through iconv (a character the encoding
// lacks refused by name), a terminal's GB codeset followed, and workbooks never written as
// text to a terminal.
#include "cli/output.h"
#include "clirun.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <iconv.h>

#include <cstdlib>
#include <optional>

Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

using A = std::vector<std::string>;

const A kPipe{
    "pipe", "steel", "--size", "100", "--flow", "10", "--unit", "l/s", "--length", "1000"
};

A with(A args, const A &more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// `text` converted between two encodings by iconv, or nothing when a byte does not convert.
std::optional<std::string> converted(const std::string &text, const char *to, const char *from)
{
    iconv_t cd = iconv_open(to, from);
    std::string out(text.size() * 4 + 8, '\0');
    char *in = const_cast<char *>(text.data());
    std::size_t inLeft = text.size();
    char *o = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (result == static_cast<std::size_t>(-1))
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const char *value) : m_name(name)
    {
        if (const char *old = std::getenv(name))
            m_old = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char *m_name;
    std::optional<std::string> m_old;
};

CliOutcome runOnTerminal(const A &args)
{
    std::vector<const char *> argv{ "varnholt-calc" };
    for (const std::string &a : args)
        argv.push_back(a.c_str());
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    CliOutcome outcome;
    outcome.status = varnholt::cli::run(static_cast<int>(argv.size()), argv.data(), in, out, err,
                                        varnholt::cli::Terminals{ true, true, {} });
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

} // namespace

class TestEncodings : public QObject {
    Q_OBJECT

private slots:
    void headers_data();
    void headers();
    void encodedOutputIsTheUtf8Converted_data();
    void encodedOutputIsTheUtf8Converted();
    void missingCharacterIsNamed();
    void terminalFollowsTheLocaleCodeset_data();
    void terminalFollowsTheLocaleCodeset();
    void workbookNeedsAFile_data();
    void workbookNeedsAFile();
    void captionsReadBackIntoBatch();
    void workbookRefusesACellTooLong();
};

void TestEncodings::headers_data()
{
    QTest::addColumn<std::vector<std::string>>("args");
    QTest::addColumn<QString>("first"); // the header's first line, or its first column name

    QTest::addRow("csv keys by default")
        << with(kPipe, { "--format", "csv" }) << "size,flow_m3h,flow_m3s,flow_ls,gradient";
    QTest::addRow("csv captions") << with(kPipe, { "--format", "csv", "--header", "captions" })
                                  << "管道公称直径(mm),流量(m3/h),流量(m3/s),流量(l/s)";
    QTest::addRow("text captions by default") << kPipe << "管道公称直径(mm)  流量(m3/h)";
    QTest::addRow("text keys") << with(kPipe, { "--header", "keys" }) << "size  flow_m3h";
    QTest::addRow("batch captions") << A{ "batch", "-", "--header", "captions" }
                                    << "行,编号,管材,管径(mm),充满度 (h/D),流量(m3/h)";
}

void TestEncodings::headers()
{
    QFETCH(std::vector<std::string>, args);
    QFETCH(QString, first);
    const CliOutcome r
        = runCalc(args, "编号,material,size,flow,unit,length\nA,steel,100,10,l/s,1\n");
    QCOMPARE(r.status, 0);
    QVERIFY2(QString::fromStdString(r.out).startsWith(first), r.out.c_str());
}

void TestEncodings::encodedOutputIsTheUtf8Converted_data()
{
    QTest::addColumn<std::vector<std::string>>("args");
    QTest::addColumn<QString>("encoding"); // iconv's name of the output's encoding
    QTest::addColumn<bool>("bom");

    QTest::addRow("utf-8 with a byte-order mark")
        << with(kPipe, { "--format", "csv", "--header", "captions", "--bom" }) << "UTF-8" << true;
    QTest::addRow("gb18030 text") << with(kPipe, { "--output-encoding", "gb18030" }) << "GB18030"
                                  << false;
    QTest::addRow("gbk csv") << with(
        kPipe, { "--format", "csv", "--header", "captions", "--output-encoding", "GBK" })
                             << "GBK" << false;
    QTest::addRow("explicit utf-8")
        << with(kPipe, { "--output-encoding", "utf-8" }) << "UTF-8" << false;
}

void TestEncodings::encodedOutputIsTheUtf8Converted()
{
    QFETCH(std::vector<std::string>, args);
    QFETCH(QString, encoding);
    QFETCH(bool, bom);
    std::vector<std::string> plain;
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (args[k] == "--output-encoding")
            ++k;
        else if (args[k] != "--bom")
            plain.push_back(args[k]);
    }
    const CliOutcome utf8 = runCalc(plain);
    const CliOutcome encoded = runCalc(args);
    QCOMPARE(encoded.status, utf8.status);
    std::string bytes = encoded.out;
    QCOMPARE(bytes.rfind("\xEF\xBB\xBF", 0) == 0, bom);
    if (bom)
        bytes.erase(0, 3);
    const std::optional<std::string> back
        = converted(bytes, "UTF-8", encoding.toStdString().c_str());
    QVERIFY(back);
    QCOMPARE(*back, utf8.out);
    if (encoding != "UTF-8")
        QVERIFY(bytes != utf8.out); // the Chinese header is written in the other encoding
}

void TestEncodings::missingCharacterIsNamed()
{
    // GBK has no superscript two; the output stops there, and a file is not replaced.
    QTemporaryDir dir;
    const std::string path = dir.filePath("out.csv").toStdString();
    const A args
        = with(kPipe, { "--format", "csv", "--pattern", "0.0' m²'", "--output-encoding", "gbk" });
    const CliOutcome r = runCalc(args);
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.find("--output-encoding: '²' (U+00B2) cannot be written in GBK")
                 != std::string::npos,
             r.err.c_str());
    const CliOutcome toFile = runCalc(with(args, { "-o", path }));
    QCOMPARE(toFile.status, 2);
    QVERIFY(!QFile::exists(QString::fromStdString(path)));
    // GB18030 writes every character.
    const CliOutcome gb
        = runCalc(with(kPipe, { "--pattern", "0.0' m²'", "--output-encoding", "gb18030" }));
    QCOMPARE(gb.status, 0);
    QVERIFY(converted(gb.out, "UTF-8", "GB18030")->find("36.0 m²") != std::string::npos);
}

void TestEncodings::terminalFollowsTheLocaleCodeset_data()
{
    QTest::addColumn<QString>("locale"); // LC_ALL
    QTest::addColumn<QString>("encoding"); // what the terminal gets

    QTest::addRow("GB18030 locale") << "zh_CN.GB18030"
                                    << "GB18030";
    QTest::addRow("GBK locale") << "zh_CN.GBK"
                                << "GBK";
    QTest::addRow("bare zh_CN is GB2312") << "zh_CN"
                                          << "GB2312";
    QTest::addRow("UTF-8 locale") << "zh_CN.UTF-8"
                                  << "UTF-8";
    QTest::addRow("C locale") << "C"
                              << "UTF-8";
}

void TestEncodings::terminalFollowsTheLocaleCodeset()
{
    QFETCH(QString, locale);
    QFETCH(QString, encoding);
    const std::string utf8 = runCalc(kPipe).out;
    const std::string usage = runCalc({ "pipe", "steel", "--size", "101" }).err;
    const std::string help = runCalc({ "--lang", "en", "help", "pipe" }).out;
    std::optional<ScopedEnv> env;
    env.emplace("LC_ALL", locale.toStdString().c_str());
    const CliOutcome r = runOnTerminal(kPipe);
    // In English whatever the locale's language: the messages' codeset is what is compared.
    const CliOutcome refused = runOnTerminal({ "--lang", "en", "pipe", "steel", "--size", "101" });
    const CliOutcome shownHelp = runOnTerminal({ "--lang", "en", "help", "pipe" });
    // A file or a pipe gets UTF-8 whatever the locale.
    const CliOutcome piped = runCalc(kPipe);
    env.reset();
    QCOMPARE(r.status, 0);
    QCOMPARE(*converted(r.out, "UTF-8", encoding.toStdString().c_str()), utf8);
    QCOMPARE(*converted(refused.err, "UTF-8", encoding.toStdString().c_str()), usage);
    // The help (with the window's Chinese captions among the materials) as well.
    QCOMPARE(*converted(shownHelp.out, "UTF-8", encoding.toStdString().c_str()), help);
    QCOMPARE(piped.out, utf8);
}

void TestEncodings::workbookNeedsAFile_data()
{
    QTest::addColumn<std::vector<std::string>>("args");
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QString>("message");

    QTest::addRow("no -o") << with(kPipe, { "--format", "xlsx" }) << false << "give -o FILE.xlsx";
    QTest::addRow("-o - to a terminal")
        << with(kPipe, { "--format", "xlsx", "-o", "-" }) << true << "give -o FILE.xlsx";
    QTest::addRow("with a byte-order mark")
        << with(kPipe, { "--format", "xlsx", "-o", "-", "--bom" }) << false
        << "--bom: a workbook has no text encoding";
    QTest::addRow("with an encoding")
        << with(kPipe, { "--format", "xlsx", "-o", "-", "--output-encoding", "gbk" }) << false
        << "--output-encoding: a workbook has no text encoding";
    QTest::addRow("a mark on GB18030")
        << with(kPipe, { "--bom", "--output-encoding", "gb18030" }) << false
        << "--bom: a byte-order mark is written with UTF-8 output only";
}

void TestEncodings::workbookNeedsAFile()
{
    QFETCH(std::vector<std::string>, args);
    QFETCH(bool, terminal);
    QFETCH(QString, message);
    const CliOutcome r = terminal ? runOnTerminal(args) : runCalc(args);
    QCOMPARE(r.status, 2);
    QCOMPARE(r.out, std::string());
    QVERIFY2(QString::fromStdString(r.err).contains(message), r.err.c_str());
}

void TestEncodings::captionsReadBackIntoBatch()
{
    // A segments file whose header is written in the captions of the output reads as the
    // same file with keys.
    const std::string keys = "material,size,flow,unit,length,fill\n"
                             "concrete-partial,600,0.2,m3/s,80,0.5\n"
                             "steel,100,10,l/s,1000,\n";
    const CliOutcome byKeys = runCalc({ "batch", "-", "--format", "csv" }, keys);
    const CliOutcome captioned
        = runCalc({ "batch", "-", "--format", "csv", "--header", "captions" }, keys);
    QCOMPARE(byKeys.status, 0);
    // The captions of the input columns that the output repeats (管材, 管径(mm), 充满度 (h/D))
    // name the same inputs.
    const QStringList header = csvLines(captioned.out).first().split(',');
    const std::string fromCaptions = header[1].toStdString() + "," + header[2].toStdString()
        + ",flow,unit,length," + header[3].toStdString() + "\n" + keys.substr(keys.find('\n') + 1);
    const CliOutcome again = runCalc({ "batch", "-", "--format", "csv" }, fromCaptions);
    QCOMPARE(again.status, 0);
    QCOMPARE(again.out, byKeys.out);
}

void TestEncodings::workbookRefusesACellTooLong()
{
    // A notes cell longer than a spreadsheet cell holds: no workbook with the cell cut short.
    QTemporaryDir dir;
    const std::string path = dir.filePath("out.xlsx").toStdString();
    const std::string input = "material,size,flow,unit,length,notes\nsteel,100,10,l/s,1,"
        + std::string(40000, 'x') + "\n";
    const CliOutcome r = runCalc({ "batch", "-", "--format", "xlsx", "-o", path }, input);
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.find("--format: a cell of row 2 cannot be written") != std::string::npos,
             r.err.c_str());
    QVERIFY(!QFile::exists(QString::fromStdString(path)));
    const CliOutcome shorter = runCalc({ "batch", "-", "--format", "xlsx", "-o", path },
                                       "material,size,flow,unit,length,notes\nsteel,100,10,l/s,1,"
                                           + std::string(30000, 'x') + "\n");
    QCOMPARE(shorter.status, 0);
    QVERIFY(QFile::exists(QString::fromStdString(path)));
}

QTEST_GUILESS_MAIN(TestEncodings)
#include "tst_encodings.moc"
