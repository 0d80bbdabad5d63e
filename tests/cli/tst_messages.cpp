// SPDX-License-Identifier: MIT
// The command line's language: the locale's variables as GNU programs read them, --lang
// over them, English byte for byte in the C and English locales, Chinese help and usage
// errors, and the calculation's own Chinese messages the same in both.
#include "cli/messages.h"
#include "clirun.h"

#include <QtTest>

#include <cstdlib>
#include <optional>

Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

using A = std::vector<std::string>;

const char *const kVariables[] = { "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" };

// Runs with exactly these locale variables set (the others unset), then restores them.
CliOutcome runIn(const std::vector<std::pair<const char *, const char *>> &environment,
                 const A &args, const std::string &input = {})
{
    std::vector<std::optional<std::string>> saved;
    for (const char *name : kVariables) {
        const char *value = std::getenv(name);
        saved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
        ::unsetenv(name);
    }
    for (const auto &[name, value] : environment)
        ::setenv(name, value, 1);
    const CliOutcome outcome = runCalc(args, input);
    for (std::size_t k = 0; k < saved.size(); ++k) {
        if (saved[k])
            ::setenv(kVariables[k], saved[k]->c_str(), 1);
        else
            ::unsetenv(kVariables[k]);
    }
    return outcome;
}

bool hasHan(const std::string &text)
{
    for (const QChar c : QString::fromStdString(text))
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

const A kUnknownCommand{ "pip" };

} // namespace

class TestMessages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { varnholt::cli::setMessageFolder(VARNHOLT_LOCALE_DIR); }
    void languageOfTheEnvironment_data();
    void languageOfTheEnvironment();
    void englishIsByteForByte_data();
    void englishIsByteForByte();
    void chineseHelpTranslatesEveryLine();
    void parserMessagesInChinese_data();
    void parserMessagesInChinese();
    void calculationMessagesStayAsTheyAre();
    void placeholdersFill_data();
    void placeholdersFill();
};

void TestMessages::languageOfTheEnvironment_data()
{
    QTest::addColumn<QString>("variables"); // NAME=value separated by blanks
    QTest::addColumn<std::vector<std::string>>("options");
    QTest::addColumn<bool>("chinese");

    QTest::addRow("LANG zh_CN.UTF-8") << "LANG=zh_CN.UTF-8" << A{} << true;
    QTest::addRow("LANG zh_CN.GB18030") << "LANG=zh_CN.GB18030" << A{} << true;
    QTest::addRow("LC_MESSAGES over LANG")
        << "LC_MESSAGES=zh_CN.UTF-8 LANG=en_US.UTF-8" << A{} << true;
    QTest::addRow("LC_ALL over LC_MESSAGES")
        << "LC_ALL=en_US.UTF-8 LC_MESSAGES=zh_CN.UTF-8" << A{} << false;
    QTest::addRow("LANGUAGE over LANG") << "LANGUAGE=zh_CN:en LANG=en_US.UTF-8" << A{} << true;
    QTest::addRow("LANGUAGE's first language")
        << "LANGUAGE=en:zh_CN LANG=zh_CN.UTF-8" << A{} << false;
    QTest::addRow("LANGUAGE skips others") << "LANGUAGE=fr:zh LANG=en_US.UTF-8" << A{} << true;
    QTest::addRow("C ignores LANGUAGE") << "LANGUAGE=zh_CN LC_ALL=C" << A{} << false;
    QTest::addRow("nothing set") << "" << A{} << false;
    QTest::addRow("--lang zh in C") << "LC_ALL=C" << A{ "--lang", "zh" } << true;
    QTest::addRow("--lang=en in zh_CN") << "LANG=zh_CN.UTF-8" << A{ "--lang=en" } << false;
}

void TestMessages::languageOfTheEnvironment()
{
    QFETCH(QString, variables);
    QFETCH(std::vector<std::string>, options);
    QFETCH(bool, chinese);
    std::vector<std::string> texts;
    for (const QString &pair : variables.split(' ', Qt::SkipEmptyParts))
        texts.push_back(pair.toStdString());
    std::vector<std::pair<const char *, const char *>> environment;
    for (std::string &t : texts) {
        t[t.find('=')] = '\0';
        environment.push_back({ t.c_str(), t.c_str() + std::strlen(t.c_str()) + 1 });
    }
    A args = options;
    args.insert(args.end(), kUnknownCommand.begin(), kUnknownCommand.end());
    const CliOutcome r = runIn(environment, args);
    QCOMPARE(r.status, 2);
    QCOMPARE(hasHan(r.err), chinese);
    // The suggestion is there in either language.
    QVERIFY2(r.err.find("'pipe'") != std::string::npos, r.err.c_str());
}

void TestMessages::englishIsByteForByte_data()
{
    QTest::addColumn<std::vector<std::string>>("args");

    QTest::addRow("help") << A{ "--help" };
    QTest::addRow("command help") << A{ "help", "batch" };
    QTest::addRow("usage error") << A{ "pipe", "steel", "--size", "101" };
    QTest::addRow("parser error") << A{ "pipe", "steel", "--size", "100", "--flwo", "3" };
    QTest::addRow("missing option") << A{ "pipe", "steel" };
    QTest::addRow("row errors") << A{ "batch", "-" };
}

void TestMessages::englishIsByteForByte()
{
    QFETCH(std::vector<std::string>, args);
    const std::string input
        = "material,size,flow,unit,length\nsteel,101,1,l/s,1\nsteel,100,x,l/s,1\n";
    const CliOutcome plain = runIn({}, args, input);
    for (const auto &environment : std::vector<std::vector<std::pair<const char *, const char *>>>{
             { { "LC_ALL", "C" } },
             { { "LANG", "en_US.UTF-8" } },
             { { "LANG", "C.UTF-8" }, { "LANGUAGE", "zh_CN" } },
             { { "LANG", "zh_CN.UTF-8" } } }) {
        A english = args;
        if (std::string(environment[0].second).rfind("zh", 0) == 0)
            english.insert(english.begin(), { "--lang", "en" });
        const CliOutcome r = runIn(environment, english, input);
        QCOMPARE(r.status, plain.status);
        QCOMPARE(r.out, plain.out);
        QCOMPARE(r.err, plain.err);
        QVERIFY(!hasHan(r.err));
    }
}

namespace {

// The options of a help text and their descriptions, up to the text after them (the
// materials): "--size" and "pipe size, an entry of the page's list (mm)". A description
// too long for the option's line stands on the next.
std::vector<std::pair<QString, QString>> optionDescriptions(const std::string &help)
{
    std::vector<std::pair<QString, QString>> options;
    const QStringList lines = QString::fromStdString(help).split('\n');
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QString trimmed = lines[k].trimmed();
        if (trimmed.startsWith("Materials:") || trimmed.startsWith("管材："))
            break;
        if (!trimmed.startsWith('-') && !trimmed.startsWith("MATERIAL")
            && !trimmed.startsWith("FILE"))
            continue;
        const qsizetype gap = trimmed.indexOf("  ");
        const QString description = gap >= 0 ? trimmed.mid(gap).trimmed()
            : k + 1 < lines.size()           ? lines[k + 1].trimmed()
                                             : QString();
        options.emplace_back(trimmed.section(' ', 0, 0), description);
    }
    return options;
}

} // namespace

void TestMessages::chineseHelpTranslatesEveryLine()
{
    // The Chinese help lists the options of the English one, every description translated;
    // its sections and the notes of the materials from the catalogue too.
    for (const A &args :
         { A{ "--help" }, A{ "help", "pipe" }, A{ "help", "table" }, A{ "help", "size" },
           A{ "help", "fill" }, A{ "help", "batch" }, A{ "help", "line" } }) {
        A zh{ "--lang", "zh" };
        zh.insert(zh.end(), args.begin(), args.end());
        const CliOutcome r = runCalc(zh);
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.find("pressure pipes") == std::string::npos);
        QVERIFY(r.out.find("Options:") == std::string::npos);
        QVERIFY(r.out.find("Usage:") == std::string::npos);
        const auto chinese = optionDescriptions(r.out);
        const auto english = optionDescriptions(runCalc(args).out);
        QCOMPARE(chinese.size(), english.size());
        QVERIFY(!chinese.empty());
        for (std::size_t k = 0; k < chinese.size(); ++k) {
            QCOMPARE(chinese[k].first, english[k].first);
            QVERIFY2(chinese[k].second != english[k].second
                         && hasHan(chinese[k].second.toStdString()),
                     qPrintable(chinese[k].first + ": " + chinese[k].second));
        }
    }
}

void TestMessages::parserMessagesInChinese_data()
{
    QTest::addColumn<std::vector<std::string>>("args");
    QTest::addColumn<QString>("message");

    QTest::addRow("not expected") << A{ "pipe", "steel", "--size", "100", "--flwo", "3" }
                                  << "未知选项 '--flwo'；您是否要输入 '--flow'？";
    QTest::addRow("required") << A{ "pipe", "steel" } << "选项 --size 是必需的";
    QTest::addRow("not in the set") << A{ "--format", "xml", "pipe", "steel", "--size", "100" }
                                    << "--format: 'xml' 不是下列之一：text, csv, json, xlsx";
    QTest::addRow("range") << A{ "batch", "-", "--jobs", "0" } << "'0' 不是 1 至 256 的整数";
    QTest::addRow("unknown command") << A{ "pip" } << "未知命令 'pip'；您是否要输入 'pipe'？";
    QTest::addRow("size list") << A{ "pipe", "steel", "--size", "101" }
                               << "--size: '101' 不在 steel 的列表中：8, 10, 15";
    QTest::addRow("material suggested")
        << A{ "pipe", "stel", "--size", "100" }
        << "MATERIAL: 'stel' 不是下列之一：steel (钢管), cast-iron (铸铁管)";
    QTest::addRow("material suggested, its caption")
        << A{ "pipe", "stel", "--size", "100" } << "；您是否要输入 'steel' (钢管)？";
}

void TestMessages::parserMessagesInChinese()
{
    QFETCH(std::vector<std::string>, args);
    QFETCH(QString, message);
    A zh{ "--lang", "zh" };
    zh.insert(zh.end(), args.begin(), args.end());
    const CliOutcome r = runCalc(zh);
    QCOMPARE(r.status, 2);
    QVERIFY2(QString::fromStdString(r.err).contains(message), r.err.c_str());
    // The parser's messages end with the hint to the help, the commands' name the option.
    if (!message.startsWith("--size") && !message.startsWith("MATERIAL")
        && !message.startsWith("；"))
        QVERIFY2(
            QString::fromStdString(r.err).contains("运行 'varnholt-calc --help' 查看命令和选项。"),
            r.err.c_str());
}

void TestMessages::calculationMessagesStayAsTheyAre()
{
    // The page's own message (a flow missing) is the window's, in either language; the row
    // it names is the command line's.
    const A args{ "batch", "-", "--format", "csv" };
    const std::string input = "material,size,flow,unit,length\nsteel,100,,l/s,1\n";
    const CliOutcome en = runCalc(args, input);
    A zh{ "--lang", "zh" };
    zh.insert(zh.end(), args.begin(), args.end());
    const CliOutcome chinese = runCalc(zh, input);
    QCOMPARE(chinese.status, en.status);
    const std::size_t message = en.err.rfind(": ");
    QVERIFY(message != std::string::npos);
    const std::string page = en.err.substr(message + 2);
    QVERIFY2(hasHan(page), en.err.c_str());
    QVERIFY2(chinese.err.find(page) != std::string::npos, chinese.err.c_str());
    QVERIFY2(chinese.err.find("标准输入：第 2 行") != std::string::npos, chinese.err.c_str());
}

void TestMessages::placeholdersFill_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("filled");

    QTest::addRow("in order") << "%s and %s"
                              << "a and b";
    QTest::addRow("by number") << "%2$s, then %1$s"
                               << "b, then a";
    QTest::addRow("percent") << "100%% of %s"
                             << "100% of a";
    QTest::addRow("missing argument") << "%s %s %s"
                                      << "a b ";
    QTest::addRow("other conversions as they are") << "%d %s"
                                                   << "%d a";
}

void TestMessages::placeholdersFill()
{
    QFETCH(QString, text);
    QFETCH(QString, filled);
    QCOMPARE(QString::fromStdString(varnholt::cli::fill(text.toStdString(), { "a", "b" })), filled);
}

QTEST_GUILESS_MAIN(TestMessages)
#include "tst_messages.moc"
