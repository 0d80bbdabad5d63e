// SPDX-License-Identifier: MIT
// Every character drawn on a machine without fonts of its own (the test runs with a
// fontconfig configuration that names no font folder): the window starts with its small
// font alone, and the extra font is loaded once a text needs a character outside it, the
// names typed into the sheet's heading, the system's reasons in a box. The sheet of such a
// heading is read back from the PDF with every character. Each of the three ways the extra
// font is loaded is also run alone after the start-up (ctest runs them one a process).
#include "windowchecks.h"

#include "app/report/pagemenu.h"
#include "app/report/sheetdialog.h"
#include "app/widgets/messagebox.h"
#include "app/widgets/windowfont.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRawFont>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

using varnholt::kExtraFontFamily;
using varnholt::kWindowFontFamily;

namespace {

const QString kProject = QStringLiteral("某某污水处理厂改造工程");
const QString kDesigner = QStringLiteral("张三");
const QString kChecker = QStringLiteral("李四");
// The C library's reasons in Chinese (its zh_CN messages): permission denied, no space left
// on the device, no such file or directory, disk quota exceeded, read-only file system.
const QString kReasons[] = { QStringLiteral("权限不够"), QStringLiteral("设备上没有空间"),
                             QStringLiteral("没有那个文件或目录"), QStringLiteral("超出磁盘限额"),
                             QStringLiteral("只读文件系统") };

// The characters of `text` that `font` draws as no glyph of the program's fonts.
QString undrawn(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QString missing;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QString family = run.rawFont().familyName();
        const bool ours = family.compare(kWindowFontFamily, Qt::CaseInsensitive) == 0
            || family.compare(kExtraFontFamily, Qt::CaseInsensitive) == 0;
        for (quint32 glyph : run.glyphIndexes())
            if (glyph == 0 || !ours)
                missing += QStringLiteral("[%1 in %2]").arg(glyph).arg(family);
    }
    return missing;
}

} // namespace

class ExtraFontTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void startUpLoadsOnlyTheWindowFont();
    void typedNamesAreDrawn();
    void boxesDrawTheSystemsReasons();
    void sheetKeepsEveryCharacter();
};

// No font of the machine draws Chinese, or the test would pass for the wrong reason.
void ExtraFontTest::initTestCase()
{
    QVERIFY2(!qEnvironmentVariable("FONTCONFIG_FILE").isEmpty(),
             "run with FONTCONFIG_FILE naming the empty configuration (ctest sets it)");
    for (const QString &family : QFontDatabase::families(QFontDatabase::SimplifiedChinese))
        QVERIFY2(family == kWindowFontFamily, qPrintable(family));
}

void ExtraFontTest::startUpLoadsOnlyTheWindowFont()
{
    WindowFixture window;
    window.form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.form()));
    QVERIFY(!varnholt::extraFontLoaded());
    QVERIFY(!QFontDatabase::families().contains(kExtraFontFamily));
    // Nor does a text that the window font holds load it.
    QVERIFY(!varnholt::ensureGlyphs(QStringLiteral("钢管 36.5 m3/h")));
    QVERIFY(!varnholt::extraFontLoaded());
}

// Typed into the heading dialog, the names are drawn by the program's fonts.
void ExtraFontTest::typedNamesAreDrawn()
{
    WindowFixture window;
    varnholt::report::SheetHeading heading;
    QString drawnWrong;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        const struct {
            const char *field;
            const QString &text;
        } typed[] = { { "SheetProject", kProject },
                      { "SheetDesigner", kDesigner },
                      { "SheetChecker", kChecker } };
        for (const auto &t : typed) {
            auto *edit = dialog->findChild<QLineEdit *>(QLatin1String(t.field));
            QVERIFY(edit);
            edit->setFocus();
            // Chinese arrives as an input method's commit, one word at a time.
            QInputMethodEvent commit;
            commit.setCommitString(t.text);
            QApplication::sendEvent(edit, &commit);
            drawnWrong += undrawn(edit->text(), edit->font());
        }
        dialog->accept();
    });
    QVERIFY(varnholt::report::askSheetHeading(&window.form(), heading));
    QCOMPARE(heading.project, kProject);
    QVERIFY(varnholt::extraFontLoaded());
    QVERIFY2(drawnWrong.isEmpty(), qPrintable(drawnWrong));
}

void ExtraFontTest::boxesDrawTheSystemsReasons()
{
    // Some of the reasons need the extra font, or the test would prove nothing about it.
    const QRawFont windowFont(QStringLiteral(":/fonts/VarnholtUiSans-Regular.ttf"), 12);
    QVERIFY(windowFont.isValid());
    bool needsExtra = false;
    for (const QString &reason : kReasons)
        for (const QChar c : reason)
            needsExtra = needsExtra || !windowFont.supportsCharacter(c);
    QVERIFY(needsExtra);
    WindowFixture window;
    for (const QString &reason : kReasons) {
        varnholt::showMessageBox(&window.form(), QMessageBox::Warning, QStringLiteral("导出计算书"),
                                 reason);
        const QList<CapturedBox> boxes = window.takeBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, reason);
        const QString wrong = undrawn(reason, QApplication::font("QMessageBox"));
        QVERIFY2(wrong.isEmpty(), qPrintable(reason + wrong));
    }
    QVERIFY(varnholt::extraFontLoaded());
}

// The sheet of the heading above, read back by pdftotext, holds every character of it.
void ExtraFontTest::sheetKeepsEveryCharacter()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is needed to read the sheet");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WindowFixture window;
    window.type("Edit1_13", QStringLiteral("10"));
    window.pick("ComboBox1_1", QStringLiteral("100"));
    window.type("Edit1_3", QStringLiteral("1000"));
    window.click("BitBtn1");
    auto *menu = window.form().findChild<varnholt::report::PageMenu *>();
    QVERIFY(menu);
    menu->setHeadingAsker([](QWidget *, varnholt::report::SheetHeading &heading) {
        heading.project = kProject;
        heading.designer = kDesigner;
        heading.checker = kChecker;
        return true;
    });
    const QString pdf = folder.filePath(QStringLiteral("sheet.pdf"));
    menu->setPathChooser([pdf](QWidget *, const QString &) { return pdf; });
    QWidget *background = window.w("Panel1_2");
    const QPoint at = background->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, background->mapToGlobal(at));
    QApplication::sendEvent(background, &event);
    QTest::keyClick(menu->menu(), Qt::Key_E);
    QCoreApplication::processEvents();
    COMPARE_NO_BOX(window);
    QProcess reader;
    reader.start(pdftotext, { pdf, QStringLiteral("-") });
    QVERIFY(reader.waitForFinished(30000));
    QCOMPARE(reader.exitCode(), 0);
    QVERIFY(varnholt::extraFontLoaded());
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    for (const QString &name : { kProject, kDesigner, kChecker })
        QVERIFY2(text.contains(name), qPrintable(name + QLatin1Char('\n') + text));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    varnholt::setProgramFonts(); // as the program starts
    ExtraFontTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_extrafont.moc"
