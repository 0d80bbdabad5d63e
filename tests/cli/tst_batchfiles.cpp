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

QTEST_APPLESS_MAIN(TestBatchFiles)
#include "tst_batchfiles.moc"
