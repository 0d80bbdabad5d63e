// SPDX-License-Identifier: MIT
// The program varnholt-calc under injected faults: output to a full disk, a closed standard
// output, a broken pipe; input that fails to read, a directory, a closed standard input. A
// failure must end with status 2 and a message naming its reason, never with a success; a
// broken pipe with SIGPIPE in force ends the program by the signal, as it ends cat.
// The faults come from /dev/full, the shell and the preloaded fault injector.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString calcProgram()
{
    const QString given = qEnvironmentVariable("VARNHOLT_CALC");
    return given.isEmpty() ? QStringLiteral(VARNHOLT_CALC_PROGRAM) : given;
}

struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a bash script with $CALC (the program), $INJECT (the fault injector) and $DIR (a
// temporary folder) set; the script's exit status comes back.
Outcome runScript(const QString &script, const QString &dir)
{
    QProcess shell;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CALC"), calcProgram());
    env.insert(QStringLiteral("INJECT"), QStringLiteral(VARNHOLT_FAULTINJECT));
    env.insert(QStringLiteral("DIR"), dir);
    // A sanitized program accepts a library loaded before its runtime.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS"))
                   + QStringLiteral(":verify_asan_link_order=0"));
    shell.setProcessEnvironment(env);
    shell.start(QStringLiteral("bash"), { QStringLiteral("-c"), script });
    Outcome o;
    if (!shell.waitForFinished(120000))
        return o;
    o.status = shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -1;
    o.out = shell.readAllStandardOutput();
    o.err = shell.readAllStandardError();
    return o;
}

const char *const kSegments = "material,size,flow,unit,length\n";
const char *const kSteel = "steel,100,10,l/s,1000\n";

} // namespace

class TestFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void outputFailures_data();
    void outputFailures();
    void fullDiskKeepsWhatFits();
    void failedOutputFileKeepsTheOldOne();
    void brokenPipe();
    void inputFailures_data();
    void inputFailures();

private:
    QTemporaryDir m_dir;
    QString m_segments; // 14,000 rows
};

void TestFaults::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_segments = m_dir.filePath(QStringLiteral("segments.csv"));
    QFile file(m_segments);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kSegments);
    for (int k = 0; k < 14000; ++k)
        file.write(kSteel);
}

// Every command, and the help, on a standard output that cannot take what it is given.
void TestFaults::outputFailures_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("reason");
    const QString pipe
        = QStringLiteral("\"$CALC\" pipe steel --size 100 --flow 10 --unit l/s --length 1000");
    const QString table = QStringLiteral("\"$CALC\" table steel --flows 1:500:1 --sizes all");
    const QString batch = QStringLiteral("\"$CALC\" batch \"$DIR/segments.csv\"");
    const QString full = QStringLiteral(" > /dev/full");
    const QString closed = QStringLiteral(" >&-");
    const QString space = QStringLiteral("No space left on device");
    const QString badFd = QStringLiteral("Bad file descriptor");
    QTest::addRow("pipe, full disk") << pipe + full << space;
    QTest::addRow("table, full disk") << table + full << space;
    QTest::addRow("size, full disk") << "\"$CALC\" size steel --flow 10 --unit l/s" + full << space;
    QTest::addRow("fill, full disk")
        << "\"$CALC\" fill --size 800 --slope 0.002 --flow 0.4" + full << space;
    QTest::addRow("batch, full disk") << batch + full << space;
    QTest::addRow("json, full disk")
        << "\"$CALC\" --format json table upvc --flows 1" + full << space;
    QTest::addRow("help, full disk") << "\"$CALC\" --help" + full << space;
    QTest::addRow("version, full disk") << "\"$CALC\" --version" + full << space;
    QTest::addRow("usage error's help, full disk") << "\"$CALC\" pipe --help" + full << space;
    QTest::addRow("pipe, closed output") << pipe + closed << badFd;
    QTest::addRow("batch, closed output") << batch + closed << badFd;
    QTest::addRow("help, closed output") << "\"$CALC\" --help" + closed << badFd;
    // Standard output of the shell's own making, refusing writes past 64 KiB.
    QTest::addRow("batch, disk full after 64 KiB")
        << "VARNHOLT_FAULT=enospc:65536 VARNHOLT_FAULT_FD=1 LD_PRELOAD=\"$INJECT\" " + batch
            + " > \"$DIR/out.csv\""
        << space;
    QTest::addRow("SIGPIPE ignored")
        << "trap '' PIPE; " + table + " | head -c 10 > /dev/null; exit ${PIPESTATUS[0]}"
        << QStringLiteral("Broken pipe");
}

void TestFaults::outputFailures()
{
    QFETCH(QString, script);
    QFETCH(QString, reason);
    const Outcome o = runScript(script, m_dir.path());
    QVERIFY2(o.status == 2, qPrintable(QStringLiteral("status %1: %2").arg(o.status).arg(o.err)));
    QVERIFY2(o.err.endsWith("varnholt-calc: write error: " + reason.toUtf8() + '\n'), o.err);
}

// A disk that fills up keeps the rows that fit, byte for byte as they would be written, and
// the program stops computing the rest.
void TestFaults::fullDiskKeepsWhatFits()
{
    const Outcome whole
        = runScript(QStringLiteral("\"$CALC\" batch \"$DIR/segments.csv\""), m_dir.path());
    QCOMPARE(whole.status, 0);
    QVERIFY(whole.out.size() > 65536);
    const Outcome cut = runScript(
        QStringLiteral("VARNHOLT_FAULT=enospc:65536 VARNHOLT_FAULT_FD=1 LD_PRELOAD=\"$INJECT\" "
                       "\"$CALC\" batch \"$DIR/segments.csv\" > \"$DIR/cut.csv\""),
        m_dir.path());
    QCOMPARE(cut.status, 2);
    QFile written(m_dir.filePath(QStringLiteral("cut.csv")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), whole.out.left(65536));
}

// -o FILE on a disk that fills up: a write error, the old FILE as it was, no temporary file
// left beside it. (The temporary file is the first descriptor the program opens, once the
// shell has closed every descriptor it inherited beyond the standard three.)
void TestFaults::failedOutputFileKeepsTheOldOne()
{
    QFile old(m_dir.filePath(QStringLiteral("kept.csv")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the old file\n");
    old.close();
    const Outcome o = runScript(
        QStringLiteral(
            "for fd in $(ls /proc/$$/fd); do [ \"$fd\" -gt 2 ] && eval \"exec $fd>&-\"; "
            "done; VARNHOLT_FAULT=enospc:65536 VARNHOLT_FAULT_FD=3 LD_PRELOAD=\"$INJECT\" "
            "\"$CALC\" batch \"$DIR/segments.csv\" -o \"$DIR/kept.csv\""),
        m_dir.path());
    QVERIFY2(o.status == 2, qPrintable(QStringLiteral("status %1: %2").arg(o.status).arg(o.err)));
    QVERIFY2(o.err.endsWith("varnholt-calc: write error: No space left on device\n"), o.err);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the old file\n"));
    const QStringList left = QDir(m_dir.path()).entryList({ QStringLiteral("kept.csv*") });
    QCOMPARE(left, QStringList{ QStringLiteral("kept.csv") });

    // Without the fault the same command replaces it.
    const Outcome fine = runScript(
        QStringLiteral("\"$CALC\" batch \"$DIR/segments.csv\" -o \"$DIR/kept.csv\""), m_dir.path());
    QCOMPARE(fine.status, 0);
    old.close();
    QVERIFY(old.open(QIODevice::ReadOnly));
    QVERIFY(old.readAll().startsWith("row,"));
}

// SIGPIPE in force: the program dies of it (128 + 13), as every filter in a pipeline does.
void TestFaults::brokenPipe()
{
    const Outcome o
        = runScript(QStringLiteral("\"$CALC\" table steel --flows 1:500:1 --sizes all | head -c 10 "
                                   "> /dev/null; exit ${PIPESTATUS[0]}"),
                    m_dir.path());
    QCOMPARE(o.status, 141);
    QVERIFY2(o.err.isEmpty(), o.err);
}

// Input that fails to read is an error naming the reason, not the end of the input.
void TestFaults::inputFailures_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("message");
    QTest::addRow("read error in the file")
        << QStringLiteral("VARNHOLT_FAULT=eio:300000 VARNHOLT_FAULT_PATH=segments.csv "
                          "LD_PRELOAD=\"$INJECT\" \"$CALC\" batch \"$DIR/segments.csv\"")
        << QStringLiteral("/segments.csv: read error: Input/output error");
    QTest::addRow("read error on standard input")
        << QStringLiteral("VARNHOLT_FAULT=eio:100 VARNHOLT_FAULT_FD=0 LD_PRELOAD=\"$INJECT\" "
                          "\"$CALC\" batch - < \"$DIR/segments.csv\"")
        << QStringLiteral("varnholt-calc: standard input: read error: Input/output error");
    QTest::addRow("read error at the first byte")
        << QStringLiteral("VARNHOLT_FAULT=eio:0 VARNHOLT_FAULT_FD=0 LD_PRELOAD=\"$INJECT\" "
                          "\"$CALC\" batch - < \"$DIR/segments.csv\"")
        << QStringLiteral("varnholt-calc: standard input: read error: Input/output error");
    QTest::addRow("a directory") << QStringLiteral("\"$CALC\" batch \"$DIR\"")
                                 << QStringLiteral(": read error: Is a directory");
    QTest::addRow("a directory as standard input")
        << QStringLiteral("\"$CALC\" batch - < \"$DIR\"")
        << QStringLiteral("varnholt-calc: standard input: read error: Is a directory");
    QTest::addRow("closed standard input") << QStringLiteral("\"$CALC\" batch - <&-")
                                           << QStringLiteral("varnholt-calc: standard input: "
                                                             "read error: Bad file descriptor");
}

void TestFaults::inputFailures()
{
    QFETCH(QString, script);
    QFETCH(QString, message);
    const Outcome o = runScript(script, m_dir.path());
    QVERIFY2(o.status == 2, qPrintable(QStringLiteral("status %1: %2").arg(o.status).arg(o.err)));
    QVERIFY2(o.err.contains(message.toUtf8()), o.err);
    // No total is written as if the rows read so far were the whole input.
    QVERIFY2(!o.out.contains("\ntotal,"), o.out.right(200));
}

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
