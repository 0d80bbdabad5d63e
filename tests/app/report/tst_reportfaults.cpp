// SPDX-License-Identifier: MIT
// The calculation sheet under injected faults: a full disk, a read-only folder, the program
// killed while it writes. An existing sheet survives each of them whole, a new one leaves no
// broken file behind, and a failure is reported in a box that names the file and the
// system's reason. The faults come from the preloaded fault injector (tests/support), armed
// here through its environment; the kill runs in a child process, this program started again
// with --export-child.
#include "windowchecks.h"

#include "app/report/pagemenu.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using varnholt::report::PageMenu;

namespace {

PageMenu *pageMenu(WindowFixture &window)
{
    return window.form().findChild<PageMenu *>();
}

// The steel page's worked example, then its sheet exported through the menu to `path`.
void exportSteelExample(WindowFixture &window, const QString &path)
{
    window.type("Edit1_13", QStringLiteral("10"));
    window.pick("ComboBox1_1", QStringLiteral("100"));
    window.type("Edit1_3", QStringLiteral("1000"));
    window.click("BitBtn1");
    pageMenu(window)->setHeadingAsker(
        [](QWidget *, varnholt::report::SheetHeading &) { return true; });
    pageMenu(window)->setPathChooser([path](QWidget *, const QString &) { return path; });
    QWidget *background = window.w("Panel1_2");
    const QPoint at = background->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, background->mapToGlobal(at));
    QApplication::sendEvent(background, &event);
    QMenu *menu = pageMenu(window)->menu();
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QCoreApplication::processEvents();
}

const QByteArray kOldSheet = "%PDF-1.4 an older sheet, kept whole\n";

// Arms the fault injector for files in `folder` while it lives.
class Fault {
public:
    Fault(const QByteArray &kind, const QString &folder)
    {
        qputenv("VARNHOLT_FAULT_PATH", QFile::encodeName(folder));
        qputenv("VARNHOLT_FAULT", kind);
    }
    ~Fault()
    {
        qunsetenv("VARNHOLT_FAULT");
        qunsetenv("VARNHOLT_FAULT_PATH");
    }
    Fault(const Fault &) = delete;
    Fault &operator=(const Fault &) = delete;
};

QStringList entries(const QTemporaryDir &folder)
{
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ReportFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void killDuringWriteKeepsTheOldFile();
};

// The injector is preloaded by the test's environment; without it the faults would not
// happen and the tests would pass for the wrong reason.
void ReportFaultsTest::initTestCase()
{
    QVERIFY2(qEnvironmentVariable("LD_PRELOAD").contains(QLatin1String("varnholt_faultinject")),
             "run with LD_PRELOAD naming the fault injector (ctest sets it)");
}

void ReportFaultsTest::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<bool>("existing"); // a sheet of the same name is there before
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("chinese"); // what the box says it means
    QTest::addRow("full disk, existing sheet")
        << QByteArray("enospc:1000") << true << "No space left on device"
        << "磁盘空间已满";
    QTest::addRow("full disk, new sheet")
        << QByteArray("enospc:1000") << false << "No space left on device"
        << "磁盘空间已满";
    // The font's stream is one write larger than the file's buffer, which goes straight to
    // the disk: the disk fills in its middle, so that write is cut short without an error.
    QTest::addRow("disk full in a large write, existing sheet")
        << QByteArray("enospc:8000") << true << "No space left on device"
        << "磁盘空间已满";
    QTest::addRow("disk full in a large write, new sheet")
        << QByteArray("enospc:8000") << false << "No space left on device"
        << "磁盘空间已满";
    QTest::addRow("disk full at once, existing sheet")
        << QByteArray("enospc:0") << true << "No space left on device"
        << "磁盘空间已满";
    QTest::addRow("read-only folder, existing sheet")
        << QByteArray("erofs") << true << "Read-only file system"
        << "文件夹所在的磁盘只能读取";
    QTest::addRow("read-only folder, new sheet")
        << QByteArray("erofs") << false << "Read-only file system"
        << "文件夹所在的磁盘只能读取";
}

void ReportFaultsTest::failedWriteKeepsTheOldFile()
{
    QFETCH(QByteArray, fault);
    QFETCH(bool, existing);
    QFETCH(QString, reason);
    QFETCH(QString, chinese);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    if (existing) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(kOldSheet);
    }
    WindowFixture window;
    {
        const Fault armed(fault, folder.path());
        exportSteelExample(window, path);
    }
    if (existing)
        QCOMPARE(bytesOf(path), kOldSheet);
    QCOMPARE(entries(folder), existing ? QStringList{ "sheet.pdf" } : QStringList{});
    const QList<CapturedBox> boxes = window.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].icon, QMessageBox::Warning);
    QVERIFY2(boxes[0].text.startsWith(QStringLiteral("无法写入计算书“%1”：\n").arg(path)),
             qPrintable(boxes[0].text));
    QVERIFY2(boxes[0].text.contains(QStringLiteral("%1（%2）").arg(chinese, reason)),
             qPrintable(boxes[0].text));
}

// Killed in the middle of its write, the program leaves the old sheet as it was.
void ReportFaultsTest::killDuringWriteKeepsTheOldFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(kOldSheet);
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VARNHOLT_FAULT"), QStringLiteral("kill:2000"));
    env.insert(QStringLiteral("VARNHOLT_FAULT_PATH"), folder.path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("--export-child"), path });
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(bytesOf(path), kOldSheet);

    // Without the fault the same child replaces the sheet.
    env.remove(QStringLiteral("VARNHOLT_FAULT"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("--export-child"), path });
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QVERIFY(bytesOf(path).startsWith("%PDF-"));
    QVERIFY(bytesOf(path) != kOldSheet);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--export-child") {
        WindowFixture window;
        exportSteelExample(window, QFile::decodeName(argv[2]));
        // The boxes' texts on standard output, for the scripts that check the reason.
        const QList<CapturedBox> boxes = window.takeBoxes();
        for (const CapturedBox &box : boxes)
            std::fputs(qUtf8Printable(box.text + QLatin1Char('\n')), stdout);
        return boxes.isEmpty() ? 0 : 1;
    }
    ReportFaultsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reportfaults.moc"
