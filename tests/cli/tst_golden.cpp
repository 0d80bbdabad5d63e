// SPDX-License-Identifier: MIT
// The command line against checked-in outputs. Each case in golden/ is NAME.args (the
// arguments, one per line; lines starting with '#' say what the case pins), an optional
// NAME.in (standard input), NAME.out (standard output, byte for byte) and NAME.err (standard
// error, then "exit N"). A mismatch fails with a unified diff of the expected and the actual
// text. After a deliberate change of the output, VARNHOLT_GOLDEN_UPDATE=1 rewrites the
// expected files from what the program prints; the diff of the commit then shows the change.
#include "clirun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
}

// `diff -u` of the two texts, labelled with the expected file's name.
QString unifiedDiff(const QString &name, const QByteArray &expected, const QByteArray &actual)
{
    QTemporaryDir dir;
    const QString left = dir.filePath(QStringLiteral("expected"));
    const QString right = dir.filePath(QStringLiteral("actual"));
    writeAll(left, expected);
    writeAll(right, actual);
    QProcess diff;
    diff.start(QStringLiteral("diff"),
               { QStringLiteral("-u"), QStringLiteral("--label"),
                 name + QStringLiteral(" (expected)"), QStringLiteral("--label"),
                 name + QStringLiteral(" (actual)"), left, right });
    if (!diff.waitForFinished())
        return QStringLiteral("expected:\n%1\nactual:\n%2")
            .arg(QString::fromUtf8(expected), QString::fromUtf8(actual));
    return QString::fromUtf8(diff.readAllStandardOutput());
}

} // namespace

class TestGolden : public QObject {
    Q_OBJECT

private slots:
    void cases_data();
    void cases();
};

void TestGolden::cases_data()
{
    QTest::addColumn<QString>("base");
    const QDir dir(QStringLiteral(VARNHOLT_GOLDEN_DIR));
    const QStringList args = dir.entryList({ QStringLiteral("*.args") }, QDir::Files, QDir::Name);
    QVERIFY2(!args.isEmpty(), VARNHOLT_GOLDEN_DIR);
    for (const QString &file : args) {
        const QString name = file.chopped(5);
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
    }
}

void TestGolden::cases()
{
    QFETCH(QString, base);
    std::vector<std::string> args;
    for (const QByteArray &line : readAll(base + QStringLiteral(".args")).split('\n'))
        if (!line.isEmpty() && !line.startsWith('#'))
            args.push_back(line.toStdString());
    const QByteArray input = readAll(base + QStringLiteral(".in"));
    const CliOutcome outcome = runCalc(args, input.toStdString());
    const QByteArray out = QByteArray::fromStdString(outcome.out);
    const QByteArray err = QByteArray::fromStdString(outcome.err) + "exit "
        + QByteArray::number(outcome.status) + '\n';

    if (qEnvironmentVariableIntValue("VARNHOLT_GOLDEN_UPDATE") == 1) {
        writeAll(base + QStringLiteral(".out"), out);
        writeAll(base + QStringLiteral(".err"), err);
        return;
    }
    QStringList diffs;
    for (const auto &[suffix, actual] :
         { std::pair<QString, QByteArray>{ QStringLiteral(".out"), out },
           { QStringLiteral(".err"), err } }) {
        const QByteArray expected = readAll(base + suffix);
        if (expected != actual)
            diffs << unifiedDiff(QFileInfo(base).fileName() + suffix, expected, actual);
    }
    QVERIFY2(diffs.isEmpty(), qPrintable(QLatin1Char('\n') + diffs.join(QLatin1Char('\n'))));
}

QTEST_APPLESS_MAIN(TestGolden)
#include "tst_golden.moc"
