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
    void outputOntoWhatIsThere_data();
    void outputOntoWhatIsThere();
    void failedFlushToDiskKeepsTheOldFile();
    void signalsRemoveTheTemporaryFile_data();
    void signalsRemoveTheTemporaryFile();
    void terminalSeesNoControlCharacters();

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

// -o onto what stands at the path: a FIFO is written, never replaced by a file; a symbolic
// link is followed and the file it names replaced in its own folder, the link left a link.
// Each script prints what it finds afterwards.
void TestFaults::outputOntoWhatIsThere_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");
    const QString pipe = QStringLiteral(
        "\"$CALC\" pipe steel --size 100 --flow 10 --unit l/s --length 1000 --format csv -o ");
    QTest::addRow("FIFO") << "cd \"$DIR\" && rm -rf f && mkdir f && mkfifo f/fifo && "
                             "(timeout 20 cat f/fifo > f/got &) && "
            + pipe
            + "f/fifo; echo status $?; sleep 0.2; [ -p f/fifo ] && echo fifo; "
              "grep -c 35.0285 f/got; ls f"
                          << "status 0\nfifo\n1\nfifo\ngot\n";
    QTest::addRow("symlink") << "cd \"$DIR\" && rm -rf s && mkdir -p s/data s/links && "
                                "echo old > s/data/result.csv && "
                                "ln -s ../data/result.csv s/links/result.csv && "
            + pipe
            + "s/links/result.csv; echo status $?; "
              "[ -L s/links/result.csv ] && echo link; "
              "grep -c 35.0285 s/data/result.csv; ls s/data s/links"
                             << "status 0\nlink\n1\ns/data:\nresult.csv\n\ns/links:\nresult.csv\n";
    QTest::addRow("dangling symlink")
        << "cd \"$DIR\" && rm -rf d && mkdir -p d/data && ln -s data/new.csv d/new.csv && " + pipe
            + "d/new.csv; echo status $?; [ -L d/new.csv ] && echo link; "
              "grep -c 35.0285 d/data/new.csv; ls d/data"
        << "status 0\nlink\n1\nnew.csv\n";
    QTest::addRow("chain of symlinks")
        << "cd \"$DIR\" && rm -rf c && mkdir -p c/x c/y && echo old > c/y/z.csv && "
           "ln -s ../y/z.csv c/x/b && ln -s x/b c/a && "
            + pipe
            + "c/a; echo status $?; [ -L c/a ] && [ -L c/x/b ] && echo links; "
              "grep -c 35.0285 c/y/z.csv; ls c/y"
        << "status 0\nlinks\n1\nz.csv\n";
}

void TestFaults::outputOntoWhatIsThere()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);
    const Outcome o = runScript(script, m_dir.path());
    QCOMPARE(QString::fromUtf8(o.out), expected);
}

// The temporary file is flushed to the disk before it is renamed; a flush that fails is a
// write error, and the old file stays.
void TestFaults::failedFlushToDiskKeepsTheOldFile()
{
    QFile old(m_dir.filePath(QStringLiteral("synced.csv")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the old file\n");
    old.close();
    const Outcome o = runScript(
        QStringLiteral("for fd in $(ls /proc/$$/fd); do [ \"$fd\" -gt 2 ] && eval \"exec $fd>&-\"; "
                       "done; VARNHOLT_FAULT=fsync VARNHOLT_FAULT_FD=3 LD_PRELOAD=\"$INJECT\" "
                       "\"$CALC\" batch \"$DIR/segments.csv\" -o \"$DIR/synced.csv\""),
        m_dir.path());
    QVERIFY2(o.status == 2, qPrintable(QStringLiteral("status %1: %2").arg(o.status).arg(o.err)));
    QVERIFY2(o.err.endsWith("varnholt-calc: write error: Input/output error\n"), o.err);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the old file\n"));
    const QStringList left = QDir(m_dir.path()).entryList({ QStringLiteral("synced.csv*") });
    QCOMPARE(left, QStringList{ QStringLiteral("synced.csv") });
}

// A program stopped while it writes -o FILE leaves no temporary file beside FILE, and dies
// of the signal. The batch waits on an input that has not ended, its temporary file open.
void TestFaults::signalsRemoveTheTemporaryFile_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<int>("status");
    QTest::addRow("SIGINT") << "INT" << 128 + 2;
    QTest::addRow("SIGTERM") << "TERM" << 128 + 15;
    QTest::addRow("SIGHUP") << "HUP" << 128 + 1;
}

void TestFaults::signalsRemoveTheTemporaryFile()
{
    QFETCH(QString, signal);
    QFETCH(int, status);
    // A command that a script starts in the background ignores SIGINT; perl puts it back.
    // Its input is a FIFO that the script holds open.
    const Outcome o = runScript(
        "cd \"$DIR\" && rm -rf sig sig-in && mkdir sig && mkfifo sig-in || exit 1; "
        "perl -e '$SIG{INT} = \"DEFAULT\"; exec @ARGV' \"$CALC\" batch - -o sig/out.csv "
        "< sig-in & pid=$!; exec 4> sig-in; "
        "printf 'material,size,flow,unit,length\\nsteel,100,10,l/s,1000\\n' >&4; "
        "for k in $(seq 100); do [ -n \"$(ls sig)\" ] && break; sleep 0.05; done; "
        "ls sig | sed 's/out.csv.*/out.csv.TEMP/'; kill -"
            + signal + " $pid; wait $pid; echo status $?; exec 4>&-; ls sig",
        m_dir.path());
    QCOMPARE(QString::fromUtf8(o.out), QStringLiteral("out.csv.TEMP\nstatus %1\n").arg(status));
}

// On a terminal the control characters of the input are written out, in every format, so
// that none retitles the window or clears the screen; into a file the cells keep them.
void TestFaults::terminalSeesNoControlCharacters()
{
    QFile input(m_dir.filePath(QStringLiteral("controls.csv")));
    QVERIFY(input.open(QIODevice::WriteOnly));
    input.write("material,size,flow,unit,length,note\n"
                "steel,100,10,l/s,1000,\"\x1b]2;TITLE\x07\x1b[2J\"\n"
                "steel,100,10,l/s,1000,\"\xc2\x9b"
                "2J\"\n"
                "st\x1b[2Jeel,100,10,l/s,1000,x\n");
    input.close();
    for (const QString format : { "csv", "json", "text" }) {
        const Outcome o = runScript("script -qec '\"$CALC\" batch \"$DIR/controls.csv\" --format "
                                        + format + "' /dev/null",
                                    m_dir.path());
        QVERIFY2(!o.out.contains('\x1b') && !o.out.contains('\x07') && !o.out.contains("\xc2\x9b"),
                 o.out.constData());
        // JSON writes the C0 controls as its own escapes.
        const bool json = format == QLatin1String("json");
        const QByteArray cell
            = json ? "\\u001b]2;TITLE\\u0007\\u001b[2J" : "\\x1b]2;TITLE\\x07\\x1b[2J";
        QVERIFY2(o.out.contains(cell) && o.out.contains("\\u009b2J"), o.out.constData());
        QVERIFY2(o.out.contains("st\\x1b[2Jeel"), o.out.constData());
    }
    // Into a file the cells keep their bytes; the error text, which quotes a cell, is escaped.
    const Outcome o = runScript(
        QStringLiteral("\"$CALC\" batch \"$DIR/controls.csv\" -o \"$DIR/controls.out\"; "
                       "cat \"$DIR/controls.out\""),
        m_dir.path());
    QVERIFY2(o.out.contains("\x1b]2;TITLE\x07\x1b[2J") && o.out.contains("\xc2\x9b"),
             o.out.constData());
    QVERIFY2(o.out.contains("\n4,st\x1b[2Jeel,") && o.out.contains("'st\\x1b[2Jeel' is not"),
             o.out.constData());
}

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
