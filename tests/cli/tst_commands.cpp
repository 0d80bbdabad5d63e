// SPDX-License-Identifier: MIT
// The command line: exit statuses and messages for bad options, the fill command's
// boundaries, the value ranges, and the three output formats.
#include "cli/output.h"
#include "cli/ranges.h"
#include "cli/safetext.h"
#include "cli/terminalsafe.h"
#include "clirun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>

using varnholt::cli::displayWidth;

Q_DECLARE_METATYPE(std::vector<std::string>)

class TestCommands : public QObject {
    Q_OBJECT

private slots:
    void controlsWrittenOut_data();
    void controlsWrittenOut();
    void statusAndMessage_data();
    void statusAndMessage();
    void conventions_data();
    void conventions();
    void gnuConventions_data();
    void gnuConventions();
    void physicalOptions_data();
    void physicalOptions();
    void helpDocumentsEveryCommand();
    void helpExamplesRun();
    void outputFileIsReplacedWhole();
    void ranges_data();
    void ranges();
    void csvFields_data();
    void csvFields();
    void rowBufferCsvCellsAsTheWriter();
    void rowBufferJsonCellsAsTheWriter();
    void jsonStrings_data();
    void jsonStrings();
    void jsonStringsFindEachByteInALongText();
    void jsonNumbersAsTheLibraryDumpsThem();
    void sizeMarksTheVelocityRange_data();
    void sizeMarksTheVelocityRange();
    void jsonKeepsTheTexts();
    void textColumnsLineUpUnderWideCaptions();
};

void TestCommands::statusAndMessage_data()
{
    QTest::addColumn<std::vector<std::string>>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // a part of standard error; empty: nothing there
    using A = std::vector<std::string>;
    const std::string longPattern(225, '0');

    QTest::addRow("steel example")
        << A{ "pipe", "steel", "--size", "100", "--flow", "10", "--unit", "l/s" } << 0 << "";
    QTest::addRow("unknown material")
        << A{ "pipe", "granite", "--size", "100" } << 2
        << "MATERIAL: 'granite' is not one of steel (钢管), cast-iron (铸铁管)";
    QTest::addRow("size not in the list") << A{ "pipe", "steel", "--size", "101", "--flow", "1" }
                                          << 2 << "--size: '101' is not in the list of steel";
    QTest::addRow("size that is no number")
        << A{ "pipe", "upvc", "--size", "big" } << 2 << "--size: 'big' is not in the list of upvc";
    QTest::addRow("flow that is no number")
        << A{ "pipe", "steel", "--size", "100", "--flow", "1,5" } << 2
        << "--flow: '1,5' is not a valid floating point value.";
    QTest::addRow("flow beyond a double")
        << A{ "pipe", "plastic", "--size", "50", "--flow", "1e400" } << 2
        << "--flow: Floating point overflow.";
    QTest::addRow("unknown unit") << A{
        "pipe", "steel", "--size", "100", "--flow", "1", "--unit", "gpm"
    } << 2 << "--unit: 'gpm' is not one of m3/h (立方米/小时), m3/s (立方米/秒), l/s (升/秒)";
    QTest::addRow("partly full in l/s")
        << A{ "pipe", "concrete-partial", "--size", "500",    "--fill",
              "0.5",  "--flow",           "1",      "--unit", "l/s" }
        << 2 << "--unit: the concrete-partial page takes its flow in m3/s";
    QTest::addRow("fill ratio not listed")
        << A{ "pipe", "concrete-partial", "--size", "500", "--fill", "0.33", "--flow", "1" } << 2
        << "--fill: '0.33' is not in the fill-ratio list";
    QTest::addRow("slope on a pressure pipe")
        << A{ "pipe", "steel", "--size", "100", "--slope", "0.01" } << 2
        << "--slope: applies to concrete-full and concrete-partial only";
    QTest::addRow("mode out of range")
        << A{ "pipe", "concrete-partial", "--size", "500", "--mode", "6" } << 2
        << "--mode: '6' is not a whole number from 1 to 5";
    QTest::addRow("unknown formula")
        << A{ "pipe", "steel", "--size", "100", "--formula", "darcy" } << 2
        << "--formula: 'darcy' is not one of shevelev (舍维列夫), hazen-williams (海曾-威廉)";
    QTest::addRow("pattern too long")
        << A{ "pipe", "steel", "--size", "100", "--pattern", longPattern } << 2
        << "--pattern: Format string too long.";
    QTest::addRow("wall that is no number")
        << A{ "pipe", "steel", "--size", "100", "--wall", "" } << 2
        << "--wall: '' is not a valid floating point value.";
    QTest::addRow("unknown option")
        << A{ "pipe", "steel", "--size", "100", "--colour", "red" } << 2 << "--colour";
    QTest::addRow("no command") << A{} << 2 << "Run 'varnholt-calc --help'";
    QTest::addRow("unknown format")
        << A{ "--format", "xml", "pipe", "steel", "--size", "100" } << 2 << "--format";
    QTest::addRow("bytes that are not UTF-8") << A{ "pipe", "steel\xff", "--size", "100" } << 2
                                              << "argument 2 holds bytes that are not UTF-8";
    // The window's own notices and errors: the calculation is refused, status 1.
    QTest::addRow("no flow") << A{ "pipe", "steel", "--size", "100" } << 1 << "请输入流量";
    QTest::addRow("zero flow on steel")
        << A{ "pipe", "steel", "--size", "100", "--flow", "0" } << 1 << "请输入大于0的流量";
    QTest::addRow("zero flow on asbestos-cement")
        << A{ "pipe", "asbestos-cement", "--size", "100", "--flow", "0" } << 1
        << "Floating point division by zero.";
    QTest::addRow("negative gradient, full")
        << A{ "pipe", "concrete-full", "--size", "600", "--slope", "-0.01" } << 1
        << "Invalid floating point operation.";
    QTest::addRow("mode 4") << A{ "pipe", "concrete-partial", "--size", "500", "--mode", "4" } << 1
                            << "You Can't do it now!";
    QTest::addRow("mode 5") << A{ "pipe", "concrete-partial", "--size", "500", "--mode", "5" } << 1
                            << "You Can't do it now!";
    QTest::addRow("mode 2 without a gradient")
        << A{ "pipe", "concrete-partial", "--size", "500", "--fill", "0.5", "--mode", "2" } << 1
        << "请输入水力坡降!";
    QTest::addRow("empty length") << A{ "pipe",   "plastic", "--size",   "50",
                                        "--flow", "1",       "--length", "" }
                                  << 1 << "请输入管路长度";
    // The fill command.
    QTest::addRow("fill") << A{ "fill", "--size", "800", "--slope", "0.002", "--flow", "0.4" } << 0
                          << "";
    QTest::addRow("fill above the peak")
        << A{ "fill", "--size", "800", "--slope", "0.002", "--flow", "0.6" } << 1
        << "--flow: 0.6 m3/s is more than this pipe can carry at this gradient: at most 0.5907 "
           "m3/s, at h/D 0.9382";
    QTest::addRow("fill at zero flow")
        << A{ "fill", "--size", "800", "--slope", "0.002", "--flow", "0" } << 1
        << "--flow: the flow must be above 0";
    QTest::addRow("fill at a negative flow")
        << A{ "fill", "--size", "800", "--slope", "0.002", "--flow", "-1" } << 1
        << "--flow: the flow must be above 0";
    QTest::addRow("fill on a level pipe")
        << A{ "fill", "--size", "800", "--slope", "0", "--flow", "0.1" } << 1
        << "--slope: the gradient must be above 0";
    QTest::addRow("fill at a flow below resolution")
        << A{ "fill", "--size", "800", "--slope", "0.002", "--flow", "1e-300" } << 1
        << "--flow: 1e-300 m3/s is too small for a depth that the section's functions resolve";
    QTest::addRow("fill at a tiny flow")
        << A{ "fill", "--size", "800", "--slope", "0.002", "--flow", "1e-20" } << 0 << "";
    QTest::addRow("fill at the largest diameter, steep")
        << A{ "fill", "--size", "3000", "--slope", "0.1", "--flow", "30" } << 0 << "";
    QTest::addRow("fill, size not listed")
        << A{ "fill", "--size", "810", "--slope", "0.002", "--flow", "0.1" } << 2
        << "--size: '810' is not in the list of concrete-partial";
    // Tables and ranges.
    QTest::addRow("table") << A{ "table", "upvc", "--flows", "1:3:1", "--sizes", "50,63" } << 0
                           << "";
    QTest::addRow("table, range backwards") << A{ "table", "upvc", "--flows", "3:1:1" } << 2
                                            << "--flows: '3:1:1': TO must not be below FROM";
    QTest::addRow("table, size not listed")
        << A{ "table", "upvc", "--flows", "1", "--sizes", "50,51" } << 2
        << "--sizes: '51' is not in the list";
    QTest::addRow("table, slopes on plastic")
        << A{ "table", "plastic", "--slopes", "0.01" } << 2 << "";
    QTest::addRow("table, both flows and slopes")
        << A{ "table", "concrete-full", "--flows", "1", "--slopes", "0.01" } << 2
        << "give either --flows or --slopes";
    QTest::addRow("table, unknown unit")
        << A{ "table", "upvc", "--flows", "1", "--unit", "#" } << 2
        << "--unit: '#' is not one of m3/h (立方米/小时), m3/s (立方米/秒), l/s (升/秒)";
    QTest::addRow("size, unknown unit")
        << A{ "size", "upvc", "--flow", "4", "--unit", "#" } << 2
        << "--unit: '#' is not one of m3/h (立方米/小时), m3/s (立方米/秒), l/s (升/秒)";
    QTest::addRow("size") << A{ "size", "steel",  "--flow", "10",     "--unit",
                                "l/s",  "--vmin", "0.8",    "--vmax", "1.2" }
                          << 0 << "";
    // Control characters of the arguments are echoed written out.
    QTest::addRow("escape sequence in a value")
        << A{ "pipe", "steel", "--size", "\x1b]0;x\x07\x1b[2J" } << 2
        << "--size: '\\x1b]0;x\\x07\\x1b[2J' is not in the list";
    QTest::addRow("escape sequence in an unexpected argument")
        << A{ "pipe", "steel", "--size", "100", "\x1b[2J\t" } << 2 << "\\x1b[2J\\x09";
    QTest::addRow("C1 control in a value") << A{ "table",
                                                 "upvc",
                                                 "--flows",
                                                 "1",
                                                 "--unit",
                                                 "\xc2\x9b"
                                                 "2J" }
                                           << 2 << "--unit: '\\u009b2J' is not one of";
    QTest::addRow("size, partly full without a fill")
        << A{ "size", "concrete-partial", "--flow", "0.1" } << 2
        << "--fill: is required for concrete-partial";
}

void TestCommands::statusAndMessage()
{
    QFETCH(std::vector<std::string>, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    const CliOutcome outcome = runCalc(args);
    const QString err = QString::fromStdString(outcome.err);
    // Echoed text never carries a control character to the terminal.
    QVERIFY2(!std::any_of(outcome.err.begin(), outcome.err.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\n'; }),
             qPrintable(err));
    QVERIFY2(outcome.status == status,
             qPrintable(QStringLiteral("status %1: %2").arg(outcome.status).arg(err)));
    if (message.isEmpty() && status == 0)
        QVERIFY2(err.isEmpty(), qPrintable(err));
    else
        QVERIFY2(err.contains(message), qPrintable(err));
    // A usage error prints no results.
    if (status == 2)
        QVERIFY2(outcome.out.empty(), outcome.out.c_str());
}

// How the command line reads its arguments, which options apply where, and what the
// commands echo: the argument list, the exit status, a part of standard error and a part of
// standard output (empty: not checked).
void TestCommands::conventions_data()
{
    QTest::addColumn<std::vector<std::string>>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("output");
    using A = std::vector<std::string>;
    const A steel10{ "pipe", "steel", "--size", "100", "--flow", "10", "--unit", "l/s" };
    auto with = [](A args, const A &more) {
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };

    // "--name=" is an empty value, and does not take the next argument.
    QTest::addRow("--opt= is an empty value")
        << with(steel10, { "--pattern=", "--length=1000" }) << 0 << ""
        << "26.9450329322393";
    QTest::addRow("--opt=value") << with(steel10, { "--length=1000" }) << 0 << ""
                                 << "length 1000";
    // The command word.
    QTest::addRow("mistyped command")
        << A{ "pip", "steel" } << 2 << "unknown command 'pip'; did you mean 'pipe'?"
        << "";
    QTest::addRow("mistyped command after an option")
        << A{ "--format", "csv", "tabel", "steel" } << 2 << "did you mean 'table'?"
        << "";
    QTest::addRow("no command") << A{ "--format", "csv" } << 2
                                << "a command is required: one of pipe, table, size"
                                << "";
    QTest::addRow("help") << A{ "help" } << 0 << ""
                          << "Command batch:";
    QTest::addRow("help of a command") << A{ "help", "size" } << 0 << ""
                                       << "--vmin";
    QTest::addRow("help of no command") << A{ "help", "pip" } << 2 << "help: unknown command 'pip'"
                                        << "";
    QTest::addRow("-V") << A{ "-V" } << 0 << ""
                        << "varnholt-calc ";
    QTest::addRow("mistyped option") << A{ "pipe", "steel", "--size", "100", "--flwo", "1" } << 2
                                     << "unknown option '--flwo'; did you mean '--flow'?"
                                     << "";
    QTest::addRow("mistyped option with a value")
        << A{ "batch", "-", "--encodng=gbk" } << 2 << "did you mean '--encoding'?"
        << "";
    QTest::addRow("unknown option, nothing near")
        << A{ "pipe", "steel", "--size", "100", "--colour", "red" } << 2
        << "unknown option '--colour' (see 'varnholt-calc help pipe')\n"
        << "";
    // Values and ranges.
    QTest::addRow("--vmin none") << A{ "size", "steel",  "--flow", "10",     "--unit",
                                       "l/s",  "--vmin", "none",   "--vmax", "1.2" }
                                 << 0 << ""
                                 << "";
    QTest::addRow("vmin above vmax")
        << A{ "size", "steel", "--flow", "10", "--vmin", "2", "--vmax", "1" } << 2
        << "--vmin: 2 is above --vmax 1"
        << "";
    QTest::addRow("rating by value")
        << A{ "pipe", "upvc", "--size", "110", "--flow", "5", "--rating", "1" } << 0 << ""
        << "rating 1.00";
    QTest::addRow("rating not offered")
        << A{ "pipe", "upvc", "--size", "110", "--flow", "5", "--rating", "1.6" } << 2
        << "--rating: '1.6' is not one of 0.63, 1.00"
        << "";
    QTest::addRow("unit in capitals")
        << A{ "pipe", "steel", "--size", "100", "--flow", "10", "--unit", "L/S", "--format", "csv" }
        << 0 << ""
        << "100,36,0.01,10,";
    QTest::addRow("decimal comma on the command line")
        << A{ "pipe", "steel", "--size", "100", "--flow", "1,5" } << 2
        << "Numbers take a decimal point"
        << "";
    // Error messages list the valid entries.
    QTest::addRow("sizes of the page")
        << A{ "table", "plastic", "--flows", "1", "--sizes", "50,63" } << 2
        << "--sizes: '63' is not in the list: 8, 10, 15, 20"
        << "";
    QTest::addRow("fill ratios of the page")
        << A{ "table", "concrete-partial", "--flows", "0.1", "--fills", "0.33" } << 2
        << "--fills: '0.33' is not in the list: 0.10, 0.15"
        << "";
    QTest::addRow("fill command's sizes")
        << A{ "fill", "--size", "810", "--slope", "0.002", "--flow", "0.1" } << 2
        << "not in the list of concrete-partial: 150, 200, 250"
        << "";
    // Options that the material or the mode does not read.
    QTest::addRow("slope beside a flow, full")
        << A{ "pipe", "concrete-full", "--size", "600", "--flow", "100", "--slope", "0.002" } << 2
        << "--slope: concrete-full computes from a flow or from a slope, not from both"
        << "";
    QTest::addRow("mode on steel") << A{ "pipe", "steel", "--size", "100", "--mode", "1" } << 2
                                   << "--mode: applies to concrete-partial only"
                                   << "";
    QTest::addRow("fills on steel") << A{ "table", "steel", "--flows", "1", "--fills", "all" } << 2
                                    << "--fills: applies to concrete-partial only"
                                    << "";
    QTest::addRow("fill on a upvc listing") << A{ "size", "upvc", "--flow", "1", "--fill", "0.5" }
                                            << 2 << "--fill: applies to concrete-partial only"
                                            << "";
    QTest::addRow("slope in mode 1")
        << A{ "pipe", "concrete-partial", "--size", "600",     "--fill",
              "0.5",  "--mode",           "1",      "--slope", "0.002" }
        << 2 << "--slope: does not apply to concrete-partial mode 1 Q+DN+h/D => v+i"
        << "";
    QTest::addRow("flow in mode 3") << A{ "pipe", "concrete-partial", "--size", "600",    "--fill",
                                          "0.5",  "--mode",           "3",      "--flow", "0.1" }
                                    << 2 << "--flow: does not apply to concrete-partial mode 3"
                                    << "";
    // Without --mode the partly-full page's mode follows the input given.
    QTest::addRow("partly full from a slope")
        << A{ "pipe", "concrete-partial", "--size", "600", "--fill", "0.5", "--slope", "0.002" }
        << 0 << ""
        << "mode 2, slope 0.002";
    QTest::addRow("partly full from a velocity")
        << A{ "pipe", "concrete-partial", "--size", "600", "--fill", "0.5", "--velocity", "1" } << 0
        << ""
        << "mode 3, velocity 1";
    QTest::addRow("partly full from a flow")
        << A{ "pipe", "concrete-partial", "--size", "600", "--fill", "0.5", "--flow", "0.1" } << 0
        << ""
        << "mode 1, flow 0.1, unit m3/s";
    QTest::addRow("partly full from nothing")
        << A{ "pipe", "concrete-partial", "--size", "600", "--fill", "0.5" } << 2
        << "--flow: concrete-partial needs one of --flow (mode 1"
        << "";
    QTest::addRow("partly full from two")
        << A{ "pipe", "concrete-partial", "--size", "600",        "--fill",
              "0.5",  "--flow",           "0.1",    "--velocity", "1" }
        << 2 << "--velocity: give one of --flow, --slope and --velocity, not both this and --flow"
        << "";
    // Materials by their page's caption or in capitals.
    QTest::addRow("material by its caption")
        << A{ "pipe", "钢筋混凝土圆管（满流n=0.013）", "--size", "600", "--slope", "0.002" } << 0
        << ""
        << "material concrete-full";
    QTest::addRow("material in capitals")
        << A{ "pipe", "UPVC", "--size", "110", "--flow", "5" } << 0 << ""
        << "material upvc";
    // Echo of what the calculation used, and only the settings that its page reads.
    QTest::addRow("echo, steel") << with(steel10, { "--length", "1000", "--wall", "8" }) << 0 << ""
                                 << "inputs: material steel, size 100, flow 10, unit l/s, length "
                                    "1000\nsettings: local_ratio 0.3, formula shevelev, wall 8, "
                                    "pattern 0.####\n";
    QTest::addRow("echo, json")
        << with({ "--format", "json" }, with(steel10, { "--length", "1000" })) << 0 << ""
        << "\"inputs\":{\"material\":\"steel\",\"size\":\"100\",\"flow\":\"10\",\"unit\":"
           "\"l/s\",\"length\":\"1000\"},\n\"settings\":{\"local_ratio\":\"0.3\",\"formula\":"
           "\"shevelev\",\"wall\":\"10\",\"pattern\":\"0.####\"}}";
    QTest::addRow("echo, plastic reads no formula")
        << A{ "pipe", "plastic", "--size", "50", "--flow", "1" } << 0 << ""
        << "settings: local_ratio 0.3, pattern 0.####";
    // The batch command's own options.
    QTest::addRow("no jobs") << A{ "batch", "--jobs", "0", "-" } << 2 << "--jobs"
                             << "";
    QTest::addRow("unknown encoding") << A{ "batch", "--encoding", "latin1", "-" } << 2
                                      << "--encoding: 'latin1' is not one of utf-8, gb18030, gbk"
                                      << "";
    QTest::addRow("unknown delimiter")
        << A{ "batch", "--delimiter", "|", "-" } << 2 << "--delimiter: '|' is not one of , ; tab"
        << "";
    QTest::addRow("output into no folder")
        << with(steel10, { "-o", "no such folder/out.txt" }) << 2
        << "--output: no such folder/out.txt: No such file or directory"
        << "";
}

void TestCommands::conventions()
{
    QFETCH(std::vector<std::string>, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QString, output);
    const CliOutcome outcome = runCalc(args, "material,size,flow,unit,length\n");
    const QString err = QString::fromStdString(outcome.err);
    const QString out = QString::fromStdString(outcome.out);
    QVERIFY2(outcome.status == status,
             qPrintable(QStringLiteral("status %1: %2").arg(outcome.status).arg(err)));
    if (message.isEmpty())
        QVERIFY2(err.isEmpty(), qPrintable(err));
    else
        QVERIFY2(err.contains(message), qPrintable(err));
    if (status == 2)
        QVERIFY2(out.isEmpty(), qPrintable(out));
    QVERIFY2(out.contains(output), qPrintable(out));
}

// Where CLI11 and GNU differ, the GNU way: the last of a repeated option wins, every option
// and enumerated value gets a suggestion, values are matched in any case, integers are plain
// decimals, `help help` works, and no message is in CLI11's words.
void TestCommands::gnuConventions_data()
{
    QTest::addColumn<std::vector<std::string>>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("output");
    using A = std::vector<std::string>;
    const A steel{ "pipe", "steel", "--size", "100", "--flow", "10", "--unit", "l/s" };
    auto with = [](A args, const A &more) {
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    QTest::addRow("repeated option: the last wins")
        << with(steel, { "--size", "150", "--format", "text", "--format", "csv" }) << 0 << ""
        << "150,36,0.01,10,";
    QTest::addRow("repeated flag and option of batch")
        << A{ "batch", "-", "--jobs", "3", "--jobs", "1", "--no-total", "--no-total" } << 0 << ""
        << "row,";
    QTest::addRow("mistyped required option") << A{ "pipe", "steel", "--siz", "100" } << 2
                                              << "unknown option '--siz'; did you mean '--size'?"
                                              << "";
    QTest::addRow("mistyped option, words in order")
        << with(steel, { "--lenght", "5" }) << 2
        << "unknown option '--lenght'; did you mean '--length'?"
        << "";
    QTest::addRow("mistyped material")
        << A{ "pipe", "stel", "--size", "100" } << 2 << "did you mean 'steel' (钢管)?"
        << "";
    QTest::addRow("material by caption in the list")
        << A{ "pipe", "granite", "--size", "100" } << 2 << "upvc (UPVC管)"
        << "";
    QTest::addRow("mistyped method")
        << with(steel, { "--method", "colebrok" }) << 2 << "did you mean 'colebrook'?"
        << "";
    QTest::addRow("mistyped formula") << with(steel, { "--formula", "hazen-wiliams" }) << 2
                                      << "did you mean 'hazen-williams' (海曾-威廉)?"
                                      << "";
    QTest::addRow("mistyped service") << A{ "size",      "concrete-partial",
                                            "--flow",    "0.03",
                                            "--slope",   "0.003",
                                            "--service", "strom" }
                                      << 2 << "did you mean 'storm'?"
                                      << "";
    QTest::addRow("mistyped format") << with(steel, { "--format", "jsno" }) << 2
                                     << "--format: 'jsno' is not one of text, csv, json, xlsx; "
                                        "did you mean 'json'?"
                                     << "";
    QTest::addRow("format in capitals") << with(steel, { "--format", "CSV" }) << 0 << ""
                                        << "100,36,0.01,10,";
    QTest::addRow("method and unit in capitals")
        << A{ "pipe", "steel",    "--size",         "100", "--flow", "10",       "--unit",
              "L/S",  "--method", "Hazen-Williams", "--c", "130",    "--format", "csv" }
        << 0 << ""
        << "100,36,0.01,10,";
    QTest::addRow("encoding and delimiter in capitals")
        << A{ "batch", "-", "--encoding", "GBK", "--delimiter", "COMMA" } << 0 << ""
        << "row,";
    QTest::addRow("integer with an exponent") << A{ "batch", "-", "--jobs", "1e2" } << 2
                                              << "--jobs: '1e2' is not a whole number from 1 to 256"
                                              << "";
    QTest::addRow("hexadecimal integer") << A{ "batch", "-", "--jobs", "0x10" } << 2
                                         << "--jobs: '0x10' is not a whole number from 1 to 256"
                                         << "";
    QTest::addRow("help help") << A{ "help", "help" } << 0 << ""
                               << "Usage: varnholt-calc help [COMMAND]";
    QTest::addRow("missing option") << A{ "pipe", "steel" } << 2 << "the option --size is required"
                                    << "";
    QTest::addRow("missing material")
        << A{ "pipe", "--size", "100" } << 2 << "a material is required: one of steel (钢管)"
        << "";
    QTest::addRow("missing value")
        << A{ "pipe", "steel", "--size" } << 2 << "--size: a value is required"
        << "";
    QTest::addRow("unexpected arguments")
        << with(steel, { "extra", "more" }) << 2 << "unexpected arguments 'extra' 'more'"
        << "";
    QTest::addRow("value of a set")
        << with(steel, { "--lang", "xx" }) << 2 << "--lang: 'xx' is not one of zh, en"
        << "";
    QTest::addRow("option of another command")
        << with(steel, { "--no-total" }) << 2
        << "unknown option '--no-total' (see 'varnholt-calc help pipe')"
        << "";
}

void TestCommands::gnuConventions()
{
    conventions();
    const QFETCH(std::vector<std::string>, args);
    const std::string err = runCalc(args, "material,size,flow,unit,length\n").err;
    for (const char *words :
         { "required but received", "The following argument", "Could not convert", "TEXT missing",
           ": --size is required", "not in range", "not in {" })
        QVERIFY2(err.find(words) == std::string::npos, err.c_str());
}

// The command line's own options describe a pipe that can be: a wall of 0 mm up to below
// half the DN where the page takes it off the bore, a local loss not negative, a table of
// flows not below 0, and a flow too small for the section's functions refused in words.
// Each refused before any row is written; the limits themselves are accepted.
void TestCommands::physicalOptions_data()
{
    QTest::addColumn<std::vector<std::string>>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    using A = std::vector<std::string>;
    const A steel1000{ "pipe", "steel", "--size", "1000", "--flow", "10", "--unit", "l/s" };
    auto with = [](A args, const A &more) {
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    QTest::addRow("wall of half the DN")
        << with(steel1000, { "--wall", "500" }) << 2
        << "--wall: '500' mm is not below half of DN 1000 (500 mm)";
    QTest::addRow("wall just below half the DN")
        << with(steel1000, { "--wall", "499.9" }) << 0 << "";
    QTest::addRow("wall of DN 100")
        << A{ "pipe", "steel", "--size", "100", "--flow", "1", "--wall", "50" } << 2
        << "not below half of DN 100 (50 mm)";
    QTest::addRow("thick wall where the page does not take it off")
        << A{ "pipe", "steel", "--size", "80", "--flow", "1", "--wall", "60" } << 0 << "";
    QTest::addRow("negative wall")
        << with(steel1000, { "--wall", "-5" }) << 2 << "--wall: '-5' mm is below 0";
    QTest::addRow("no wall") << with(steel1000, { "--wall", "0" }) << 0 << "";
    QTest::addRow("negative local ratio")
        << with(steel1000, { "--local-ratio", "-1" }) << 2 << "--local-ratio: '-1' is below 0";
    QTest::addRow("no local loss") << with(steel1000, { "--local-ratio", "0" }) << 0 << "";
    QTest::addRow("table wall too thick for a larger size")
        << A{ "table", "steel", "--flows", "1", "--sizes", "80,100", "--wall", "60" } << 2
        << "--wall: '60' mm is not below half of DN 100";
    QTest::addRow("size wall too thick")
        << A{ "size", "steel", "--flow", "1", "--wall", "60" } << 2 << "not below half of DN 100";
    QTest::addRow("table of flows below 0")
        << A{ "table", "steel", "--flows", "-5:0:1", "--sizes", "100" } << 1
        << "--flows: 请输入大于0的流量 (the range -5:0:1 reaches below 0)";
    QTest::addRow("sizing an underflowing flow")
        << A{ "size", "concrete-partial", "--flow", "1e-300", "--slope", "0.003" } << 1
        << "--flow: 1e-300 m3/s is too small for a depth that the section's functions resolve";
}

void TestCommands::physicalOptions()
{
    statusAndMessage();
    const QFETCH(std::vector<std::string>, args);
    const CliOutcome outcome = runCalc(args);
    QVERIFY2(outcome.err.find("Invalid floating point operation") == std::string::npos
                 && outcome.out.find("Invalid floating point operation") == std::string::npos,
             outcome.err.c_str());
    const QFETCH(int, status);
    if (status != 0)
        QVERIFY2(outcome.out.empty(), outcome.out.c_str());
}

// Every example of the help runs as written, in a folder holding the file it names.
void TestCommands::helpExamplesRun()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    {
        QFile segments(QStringLiteral("segments.csv"));
        QVERIFY(segments.open(QIODevice::WriteOnly));
        segments.write("material,size,flow,unit,length\nsteel,100,10,l/s,1000\n"
                       "concrete-full,600,100,m3/h,50\n");
        QFile sewers(QStringLiteral("sewers.csv"));
        QVERIFY(sewers.open(QIODevice::WriteOnly));
        sewers.write("segment,from,to,length,ground_from,ground_to,area\n"
                     "S1,J1,J2,120,45,44.8,10.5\nS2,J2,J3,150,44.8,44.55,8.2\n");
    }
    const QString help = QString::fromStdString(runCalc({ "--help" }).out);
    const QString examples = help.section(QStringLiteral("Examples:\n"), 1);
    int run = 0;
    for (const QString &line : examples.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QCOMPARE(words.takeFirst(), QStringLiteral("varnholt-calc"));
        std::vector<std::string> args;
        for (const QString &w : words)
            args.push_back(w.toStdString());
        const CliOutcome outcome = runCalc(args);
        // 3: computed, but a result fails a design check (the example file's sewer).
        QVERIFY2(outcome.status == 0 || outcome.status == 3,
                 qPrintable(line + ": " + QString::fromStdString(outcome.err)));
        QVERIFY2(!outcome.out.empty() || line.contains(QLatin1String(" -o ")), qPrintable(line));
        ++run;
    }
    QVERIFY2(run >= 5, qPrintable(examples));
    QVERIFY(QFile::exists(QStringLiteral("results.csv")));
    QVERIFY(QFile::exists(QStringLiteral("profile.svg")));
    QVERIFY(QDir::setCurrent(previous));
}

// -o FILE: the file holds the whole output, and a run that fails leaves the file as it
// was and no temporary file beside it.
void TestCommands::outputFileIsReplacedWhole()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("out.csv")).toStdString();
    const std::vector<std::string> steel{ "--format", "csv",    "pipe", "steel",  "--size",
                                          "100",      "--flow", "10",   "--unit", "l/s" };
    std::vector<std::string> args = steel;
    args.insert(args.end(), { "-o", path });
    const CliOutcome written = runCalc(args);
    QCOMPARE(written.status, 0);
    QVERIFY(written.out.empty());
    QFile file(QString::fromStdString(path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray contents = file.readAll();
    file.close();
    QCOMPARE(contents.toStdString(), runCalc(steel).out);
    // A new file's permissions follow the umask, not those of the temporary file (0600).
    const mode_t mask = umask(0);
    umask(mask);
    QCOMPARE(bool(file.permissions() & QFileDevice::ReadOther), (mask & 004) == 0);
    QCOMPARE(bool(file.permissions() & QFileDevice::ReadGroup), (mask & 040) == 0);
    // A refused run (exit 2) leaves the earlier file whole; a refused calculation (exit 1)
    // still writes its rows.
    args = { "--format", "csv", "pipe", "steel", "--size", "101", "-o", path };
    QCOMPARE(runCalc(args).status, 2);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), contents);
    file.close();
    args = { "--format", "csv", "pipe", "steel", "--size", "100", "-o", path };
    QCOMPARE(runCalc(args).status, 1);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("size,flow_m3h"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{ "out.csv" });
}

void TestCommands::helpDocumentsEveryCommand()
{
    const CliOutcome help = runCalc({ "--help" });
    QCOMPARE(help.status, 0);
    const QString text = QString::fromStdString(help.out);
    for (const char *needle :
         { "pipe", "table", "size", "fill", "batch", "--flows", "--slopes", "--vmin", "--fills",
           "--formula", "--pattern", "--format", "Exit status", "Usage:" })
        QVERIFY2(text.contains(QLatin1String(needle)), needle);
    const CliOutcome version = runCalc({ "--version" });
    QCOMPARE(version.status, 0);
    QVERIFY(QString::fromStdString(version.out).startsWith(QLatin1String("varnholt-calc ")));
}

void TestCommands::ranges_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<QStringList>("values"); // empty: refused
    QTest::addColumn<QString>("refusal"); // a part of the message of a refused range
    QTest::addRow("tenths") << "0.1:0.3:0.1" << QStringList{ "0.1", "0.2", "0.3" } << "";
    QTest::addRow("quarters") << "1:2:0.25" << QStringList{ "1", "1.25", "1.5", "1.75", "2" } << "";
    QTest::addRow("through zero") << "-1:1:1" << QStringList{ "-1", "0", "1" } << "";
    QTest::addRow("stops below TO") << "1:1.05:0.1" << QStringList{ "1" } << "";
    QTest::addRow("one value, trailing zero") << "0.50" << QStringList{ "0.5" } << "";
    QTest::addRow("small") << "0.001:0.003:0.001" << QStringList{ "0.001", "0.002", "0.003" } << "";
    // 18 digits scaled to 9 decimals take more than 64 bits.
    QTest::addRow("step of 18 digits at a tenth")
        << "0:0.6:999999999999999991" << QStringList{ "0" } << "";
    QTest::addRow("18 digits, half steps")
        << "-999999999999999999:-999999999999999998:0.5"
        << QStringList{ "-999999999999999999", "-999999999999999998.5", "-999999999999999998" }
        << "";
    QTest::addRow("largest value")
        << "999999999999999999:999999999999999999:1" << QStringList{ "999999999999999999" } << "";
    QTest::addRow("too many steps at 9 decimals")
        << "1:999999999999999999:0.000000001" << QStringList{} << "gives more than 1000000 values";
    QTest::addRow("too many values")
        << "0:1:0.000001" << QStringList{} << "gives more than 1000000 values";
    QTest::addRow("zero step") << "1:2:0" << QStringList{} << "the step must be above 0";
    QTest::addRow("backwards") << "3:1:1" << QStringList{} << "TO must not be below FROM";
    QTest::addRow("19 digits") << "0:1:1000000000000000000" << QStringList{} << "at most 18 digits";
    QTest::addRow("exponent") << "1e3" << QStringList{} << "is not FROM:TO:STEP";
    QTest::addRow("two parts") << "1:2" << QStringList{} << "is not FROM:TO:STEP or a single";
    QTest::addRow("empty") << "" << QStringList{} << "is not FROM:TO:STEP";
}

void TestCommands::ranges()
{
    QFETCH(QString, range);
    QFETCH(QStringList, values);
    QFETCH(QString, refusal);
    QStringList got;
    try {
        for (const std::string &v : varnholt::cli::expandRange("--flows", range.toStdString()))
            got << QString::fromStdString(v);
    } catch (const varnholt::cli::UsageError &error) {
        QVERIFY2(values.isEmpty(), error.what());
        QCOMPARE(error.option(), std::string("--flows"));
        QVERIFY2(QString::fromStdString(error.detail()).contains(refusal), error.what());
        QVERIFY_THROWS_EXCEPTION(varnholt::cli::UsageError,
                                 varnholt::cli::rangeCount("--flows", range.toStdString()));
        return;
    }
    QCOMPARE(got, values);
    QCOMPARE(varnholt::cli::rangeCount("--flows", range.toStdString()), std::size_t(values.size()));
}

void TestCommands::csvFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addRow("plain") << "0.0269"
                           << "0.0269";
    QTest::addRow("comma") << "1,234.5"
                           << "\"1,234.5\"";
    QTest::addRow("quote") << "say \"hi\""
                           << "\"say \"\"hi\"\"\"";
    QTest::addRow("line break") << "a\r\nb"
                                << "\"a\r\nb\"";
    QTest::addRow("leading blank") << " 5"
                                   << "\" 5\"";
    QTest::addRow("empty") << ""
                           << "";
    QTest::addRow("Chinese") << "请输入流量"
                             << "请输入流量";
}

void TestCommands::csvFields()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(QString::fromStdString(varnholt::cli::csvField(text.toStdString())), field);
}

// The batch's row buffer writes its CSV cells itself: the same bytes as appendCsvCell, a
// copied column's through guardFormula, quotes doubled wherever they stand.
void TestCommands::rowBufferCsvCellsAsTheWriter()
{
    using varnholt::cli::Column;
    const std::vector<Column> columns
        = { Column{ "a", "a", false, false }, Column{ "b", "b", true, false } };
    const std::vector<std::string> texts
        = { "0.0269",     "",       "1,234.5",
            "say \"hi\"", "\"",     "\"\"\"",
            "\"start",    "end\"",  " 5",
            "5 ",         "a\r\nb", "=1+2",
            "=a,\"b\"",   "-3",     "GB 50014-2021 5.2.7 应: v 0.023 < 0.75 (\"Q\", 4)" };
    for (const std::string &text : texts) {
        varnholt::cli::RowBuffer buffer(varnholt::cli::Format::Csv, columns);
        buffer.beginRow(true);
        buffer.cell(text);
        buffer.cell(text);
        buffer.endRow();
        std::string expected;
        varnholt::cli::appendCsvCell(expected, text);
        expected += ',';
        varnholt::cli::appendCsvCell(expected, varnholt::cli::guardFormula(text));
        expected += "\r\n";
        QCOMPARE(QByteArray(buffer.bytes().data(), static_cast<qsizetype>(buffer.bytes().size())),
                 QByteArray::fromStdString(expected));
    }
}

// The same for JSON rows, two of them in one buffer: a JSON column's text as it is (an empty
// one as an empty array), the others as JSON strings.
void TestCommands::rowBufferJsonCellsAsTheWriter()
{
    using varnholt::cli::Column;
    const std::vector<Column> columns
        = { Column{ "a", "a", false, false }, Column{ "b", "b", false, true } };
    const std::vector<std::pair<std::string, std::string>> rows
        = { { "0.0269", "" }, { "", "[{\"v\":1.5}]" }, { "say \"hi\"\n", "[]" }, { "请", "" } };
    varnholt::cli::RowBuffer buffer(varnholt::cli::Format::Json, columns);
    std::string expected;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        buffer.beginRow(k == 0);
        buffer.cell(rows[k].first);
        buffer.cell(rows[k].second);
        buffer.endRow();
        expected += k == 0 ? "\n{\"a\":" : ",\n{\"a\":";
        varnholt::cli::appendJsonCell(expected, rows[k].first, false);
        expected += ",\"b\":";
        varnholt::cli::appendJsonCell(expected, rows[k].second, true);
        expected += '}';
    }
    QCOMPARE(QByteArray(buffer.bytes().data(), static_cast<qsizetype>(buffer.bytes().size())),
             QByteArray::fromStdString(expected));
}

// The JSON writers' strings: what JSON must escape, escaped; UTF-8 as it is; bytes that are
// not UTF-8 as U+FFFD. Qt's parser reads each back to the text.
void TestCommands::jsonStrings_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("json");
    QTest::addRow("plain") << QByteArray("0.0269") << QByteArray("\"0.0269\"");
    QTest::addRow("empty") << QByteArray() << QByteArray("\"\"");
    QTest::addRow("quote and backslash") << QByteArray("a\"b\\c") << QByteArray("\"a\\\"b\\\\c\"");
    QTest::addRow("line breaks and tab")
        << QByteArray("a\r\nb\tc\b\f") << QByteArray("\"a\\r\\nb\\tc\\b\\f\"");
    QTest::addRow("other control characters")
        << QByteArray("\x01\x1f\x7f", 3) << QByteArray("\"\\u0001\\u001f\x7f\"");
    QTest::addRow("Chinese") << QByteArray("请输入流量") << QByteArray("\"请输入流量\"");
    QTest::addRow("not UTF-8") << QByteArray("a\xff\"") << QByteArray("\"a\xEF\xBF\xBD\\\"\"");
}

void TestCommands::jsonStrings()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, json);
    std::string out = "[";
    varnholt::cli::appendJsonString(out, text.toStdString());
    QCOMPARE(QByteArray::fromStdString(out.substr(1)), json);
    out += ']';
    QJsonParseError error;
    const QJsonArray parsed
        = QJsonDocument::fromJson(QByteArray::fromStdString(out), &error).array();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    if (!text.contains('\xff'))
        QCOMPARE(parsed.at(0).toString().toUtf8(), text);
}

// The strings are looked at eight bytes at a time: a byte to escape, a character outside
// ASCII and a byte that is not UTF-8, at every place of a text longer than two words (and
// two of them in one word), come out as the JSON library writes them.
void TestCommands::jsonStringsFindEachByteInALongText()
{
    const std::vector<std::string> inserts
        = { "\"",       "\\",           "\n",   "\x01",     "\x1f", "\x7f",
            "\xc3\xa9", "\xe8\xaf\xb7", "\xff", "\xe8\xaf", "\"\\", "\xe8\xaf\xb7\t" };
    for (const std::string &insert : inserts) {
        for (std::size_t at = 0; at <= 20; ++at) {
            std::string text(20, 'a');
            text.insert(at, insert);
            std::string out;
            varnholt::cli::appendJsonString(out, text);
            const std::string expected = nlohmann::json(text).dump(
                -1, ' ', false, nlohmann::json::error_handler_t::replace);
            QVERIFY2(out == expected,
                     qPrintable(QString::fromStdString(out + " at " + std::to_string(at))));
        }
    }
}

// The checks' numbers: the JSON library's text of each, for the values the checks hold,
// whole numbers, the extremes, the values that are not finite and doubles of any bits.
void TestCommands::jsonNumbersAsTheLibraryDumpsThem()
{
    std::vector<double> values = { 0.75,
                                   5.0,
                                   300.0,
                                   0.022989066753529974,
                                   0.0,
                                   -0.0,
                                   1e21,
                                   1e22,
                                   -1.5e-7,
                                   123456789012345680.0,
                                   5e-324,
                                   1.7976931348623157e308,
                                   std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN() };
    std::mt19937_64 random(32);
    for (int k = 0; k < 20000; ++k) {
        const std::uint64_t bits = random();
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(value);
    }
    for (const double value : values)
        QCOMPARE(varnholt::cli::jsonNumberText(value), nlohmann::json(value).dump());
}

void TestCommands::sizeMarksTheVelocityRange_data()
{
    QTest::addColumn<std::vector<std::string>>("args");
    QTest::addColumn<QStringList>("inRange"); // the sizes marked yes
    using A = std::vector<std::string>;
    QTest::addRow("steel, 10 l/s, 0.8 to 1.2 m/s")
        << A{ "size", "steel", "--flow", "10", "--unit", "l/s", "--vmin", "0.8", "--vmax", "1.2" }
        << QStringList{ "100", "125" };
    QTest::addRow("steel, 10 l/s, up to 0.3 m/s")
        << A{ "size", "steel", "--flow", "10", "--unit", "l/s", "--vmax", "0.3" }
        << QStringList{ "225",  "250",  "275",  "300",  "325",  "350",  "400",
                        "450",  "500",  "600",  "700",  "800",  "900",  "1000",
                        "1200", "1300", "1400", "1500", "1600", "1800", "2000" };
    QTest::addRow("partly full at h/D 0.50, from 2 m/s")
        << A{ "size", "concrete-partial", "--flow", "0.1", "--fill", "0.5", "--vmin", "2" }
        << QStringList{ "150", "200", "250", "300", "350" };
}

// Every listed size once, in list order; the marks follow the velocities printed.
void TestCommands::sizeMarksTheVelocityRange()
{
    QFETCH(std::vector<std::string>, args);
    QFETCH(QStringList, inRange);
    args.insert(args.begin(), { "--format", "csv" });
    const CliOutcome outcome = runCalc(args);
    QCOMPARE(outcome.status, 0);
    const QStringList lines = csvLines(outcome.out);
    const QStringList header = lines.first().split(',');
    QStringList marked;
    for (int k = 1; k < lines.size(); ++k) {
        const QStringList cells = lines[k].split(',');
        const QString mark = cells.value(header.indexOf("in_range"));
        QVERIFY2(mark == "yes" || mark == "no", qPrintable(lines[k]));
        if (mark == "yes")
            marked << cells.value(0);
    }
    QCOMPARE(marked, inRange);
    const bool partial = args[3] == "concrete-partial";
    QCOMPARE(lines.size() - 1, partial ? 42 : 36);
    if (partial)
        QCOMPARE(lines[1].split(',').value(header.indexOf("fill")), QStringLiteral("0.50"));
}

void TestCommands::jsonKeepsTheTexts()
{
    const CliOutcome outcome
        = runCalc({ "--format", "json", "pipe", "steel", "--size", "100", "--flow", "10", "--unit",
                    "l/s", "--length", "1000", "--pattern", "#,##0.0000" });
    QCOMPARE(outcome.status, 0);
    QJsonParseError error;
    const QJsonDocument doc
        = QJsonDocument::fromJson(QByteArray::fromStdString(outcome.out), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    const QJsonObject root = doc.object();
    QCOMPARE(root.value("status").toString(), QStringLiteral("done"));
    const QJsonArray columns = root.value("columns").toArray();
    QCOMPARE(columns.at(4).toObject().value("caption").toString(), QStringLiteral("水力坡降(i)"));
    const QJsonObject row = root.value("rows").toArray().at(0).toObject();
    QCOMPARE(row.value("flow_m3h").toString(), QStringLiteral("36.0000"));
    QCOMPARE(row.value("friction_loss").toString(), QStringLiteral("26.9450"));
    QCOMPARE(row.value("total_loss").toString(), QStringLiteral("35.0285"));

    const CliOutcome refused = runCalc({ "--format", "json", "pipe", "steel", "--size", "100" });
    const QJsonObject notice
        = QJsonDocument::fromJson(QByteArray::fromStdString(refused.out)).object();
    QCOMPARE(notice.value("status").toString(), QStringLiteral("notice"));
    QCOMPARE(notice.value("message").toString(), QStringLiteral("请输入流量"));
}

// Each cell starts in the terminal column where its caption starts, although the captions
// hold wide characters.
void TestCommands::textColumnsLineUpUnderWideCaptions()
{
    QCOMPARE(displayWidth("水力坡降(i)"), std::size_t(11));
    QCOMPARE(displayWidth("0.0269"), std::size_t(6));
    const CliOutcome outcome = runCalc(
        { "table", "steel", "--flows", "10:30:10", "--unit", "l/s", "--sizes", "100,1000" });
    QCOMPARE(outcome.status, 0);
    std::vector<std::string> lines;
    std::istringstream in(outcome.out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    QCOMPARE(lines.size(), std::size_t(7));
    // The starts of the cells of a line, in terminal columns.
    auto starts = [](const std::string &line) {
        std::vector<std::size_t> at;
        std::size_t width = 0;
        bool blank = true;
        for (std::size_t pos = 0; pos < line.size();) {
            std::size_t len = 1;
            const auto b = static_cast<unsigned char>(line[pos]);
            len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            const bool isBlank = line[pos] == ' ';
            if (blank && !isBlank)
                at.push_back(width);
            blank = isBlank;
            width += displayWidth(line.substr(pos, len));
            pos += len;
        }
        return at;
    };
    const std::vector<std::size_t> header = starts(lines[0]);
    QCOMPARE(header.size(), std::size_t(12));
    for (std::size_t k = 1; k < lines.size(); ++k) {
        std::vector<std::size_t> cells = starts(lines[k]);
        // The error and checks columns are empty in every row.
        cells.push_back(header[header.size() - 2]);
        cells.push_back(header.back());
        QVERIFY2(cells == header, lines[k].c_str());
    }
}

// What a terminal is given: every control character written out, the line ends kept, and the
// same bytes whatever pieces the output arrives in (a C1 control's two bytes, a CR LF split
// between two writes). Error texts are written out the same way in every format.
void TestCommands::controlsWrittenOut_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("terminal");
    QTest::addColumn<QByteArray>("message"); // escapeControls; the line ends written out too
    QTest::addRow("escape sequence")
        << QByteArray("a\x1b]2;T\x07"
                      "b\n")
        << QByteArray("a\\x1b]2;T\\x07b\n") << QByteArray("a\\x1b]2;T\\x07b\\x0a");
    QTest::addRow("NUL") << QByteArray("a\0b\r\n", 5) << QByteArray("a\\0b\r\n")
                         << QByteArray("a\\0b\\x0d\\x0a");
    QTest::addRow("C1 control") << QByteArray("\xc2\x9b"
                                              "2J \xc2\xa0")
                                << QByteArray("\\u009b2J \xc2\xa0")
                                << QByteArray("\\u009b2J \xc2\xa0");
    QTest::addRow("lone carriage return")
        << QByteArray("ab\rcd") << QByteArray("ab\\x0dcd") << QByteArray("ab\\x0dcd");
    QTest::addRow("DEL and tab") << QByteArray("\x7f\t") << QByteArray("\\x7f\\x09")
                                 << QByteArray("\\x7f\\x09");
    QTest::addRow("held back at the end")
        << QByteArray("x\r") << QByteArray("x\\x0d") << QByteArray("x\\x0d");
    QTest::addRow("plain UTF-8") << QByteArray("钢管 m³/h") << QByteArray("钢管 m³/h")
                                 << QByteArray("钢管 m³/h");
}

void TestCommands::controlsWrittenOut()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, terminal);
    QFETCH(QByteArray, message);
    QCOMPARE(QByteArray::fromStdString(
                 varnholt::cli::escapeControls(std::string_view(text.constData(), text.size()))),
             message);
    // Written whole, and one byte at a time.
    for (const bool bytewise : { false, true }) {
        std::stringbuf target;
        {
            varnholt::cli::ControlEscapingOutput escaping(target);
            std::ostream out(&escaping);
            if (bytewise)
                for (const char c : text)
                    out.put(c);
            else
                out.write(text.constData(), text.size());
            QVERIFY(escaping.finish());
        }
        QCOMPARE(QByteArray::fromStdString(target.str()), terminal);
    }
}

QTEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"
