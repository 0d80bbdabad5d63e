// SPDX-License-Identifier: MIT
// The embedded window font: it must hold every character that the window and its messages
// can show, and the window must really be drawn in it. The sources are scanned as they are
// now, by the rule of scripts/make_font_subset.py: printable ASCII (what users type) and
// every character beyond ASCII in the sources (their texts; comments are in English), and
// Qt's own Chinese texts that the window shows (resources/fonts/platformstrings.txt). The
// sources whose texts only the calculation sheet draws may leave a character to the extra
// font, which the sheet loads.
#include "app/widgets/windowfont.h"
#include "app/window/platformstrings.h"
#include "app/window/tform1.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

#include <memory>

namespace {

const QString kSourceDir = QStringLiteral(VARNHOLT_SOURCE_DIR);

// The sources drawn on the calculation sheet alone (scripts/make_font_subset.py's SHEET_ONLY).
const QStringList kSheetOnly{ QStringLiteral("app/report/sheetcontent.cpp"),
                              QStringLiteral("app/report/sheetsteps.cpp") };

QRawFont extraFont()
{
    varnholt::ensureGlyphs(QStringLiteral("某")); // registers the extra font's resource
    QFile file(QStringLiteral(":/fontsextra/VarnholtUiSansExtra-Regular.ttf"));
    if (!file.open(QIODevice::ReadOnly))
        return QRawFont();
    return QRawFont(file.readAll(), 12);
}

QRawFont embeddedFont()
{
    QFile file(QStringLiteral(":/fonts/VarnholtUiSans-Regular.ttf"));
    if (!file.open(QIODevice::ReadOnly))
        return QRawFont();
    return QRawFont(file.readAll(), 12);
}

} // namespace

class WindowFontTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void holdsEveryCharacter_data();
    void holdsEveryCharacter();
    void windowIsDrawnInIt();
    void messagesFallBackOnIt_data();
    void messagesFallBackOnIt();
    void fieldMenusAreInIt();
    void oneEngineForEveryScript();
};

void WindowFontTest::initTestCase()
{
    QVERIFY(varnholt::loadWindowFont());
    QVERIFY(embeddedFont().isValid());
}

void WindowFontTest::holdsEveryCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sheetOnly");
    QString ascii;
    for (char c = 0x20; c < 0x7f; ++c)
        ascii += QLatin1Char(c);
    QTest::addRow("printable ASCII") << ascii << false;

    QDirIterator it(kSourceDir, { "*.cpp", "*.h", "*.ui", "platformstrings.txt" }, QDir::Files,
                    QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        QFile file(it.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString name = QDir(kSourceDir).relativeFilePath(file.fileName());
        QTest::addRow("%s", qPrintable(name))
            << QString::fromUtf8(file.readAll()) << kSheetOnly.contains(name);
        ++files;
    }
    QVERIFY2(files > 0, qPrintable(kSourceDir));
}

void WindowFontTest::holdsEveryCharacter()
{
    QFETCH(QString, text);
    QFETCH(bool, sheetOnly);
    const QRawFont font = embeddedFont();
    const QRawFont extra = sheetOnly ? extraFont() : QRawFont();
    QVERIFY(!sheetOnly || extra.isValid());
    QString missing;
    for (const char32_t c : text.toUcs4()) {
        const bool shown = c >= 0x20 && c != 0x7f;
        const bool held = font.supportsCharacter(c) || (sheetOnly && extra.supportsCharacter(c));
        if (shown && !held && !missing.contains(QString::fromUcs4(&c, 1)))
            missing += QString::fromUcs4(&c, 1);
    }
    QVERIFY2(missing.isEmpty(),
             qPrintable("not in the window font (run scripts/make_font_subset.py): " + missing));
}

// The form's font is the embedded one, resolved as such and not through a fallback, and the
// program font is the same, so the pages are set up in one font only.
void WindowFontTest::windowIsDrawnInIt()
{
    varnholt::setProgramFonts();
    varnholt::TForm1 window;
    QCOMPARE(window.font().family(), varnholt::kWindowFontFamily);
    QCOMPARE(QFontInfo(window.font()).family(), varnholt::kWindowFontFamily);
    QCOMPARE(QApplication::font().family(), window.font().family());
    QCOMPARE(QApplication::font().pointSize(), window.font().pointSize());
    const QList<QLabel *> labels = window.findChildren<QLabel *>();
    QVERIFY(!labels.isEmpty());
    for (const QLabel *label : labels)
        QCOMPARE(QFontInfo(label->font()).family(), varnholt::kWindowFontFamily);
}

void WindowFontTest::messagesFallBackOnIt_data()
{
    QTest::addColumn<QString>("className");
    QTest::addRow("message box") << "QMessageBox";
    QTest::addRow("menu") << "QMenu";
    QTest::addRow("tool tip") << "QTipLabel";
}

// The windows of their own keep the desktop's family, and whatever it lacks of a Chinese
// message comes from the window font, not from whichever CJK font the machine may have.
void WindowFontTest::messagesFallBackOnIt()
{
    QFETCH(QString, className);
    varnholt::setProgramFonts();
    const QFont font = QApplication::font(qPrintable(className));
    const QString desktop = font.families().value(0);
    QVERIFY(!desktop.isEmpty());
    QTextLayout layout(QStringLiteral("不可预知错误，请与设计人员联系。 12.5 m"), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    QVERIFY(!runs.isEmpty());
    for (const QGlyphRun &run : runs) {
        const QString family = run.rawFont().familyName();
        QVERIFY2(family.compare(varnholt::kWindowFontFamily, Qt::CaseInsensitive) == 0
                     || family == QFontInfo(QFont(desktop)).family(),
                 qPrintable(family));
        QVERIFY(!run.glyphIndexes().contains(0));
    }
}

// The fields' own menus, in Qt's Chinese, hold no character the window font lacks: on a
// machine without a CJK font they would otherwise show empty boxes.
void WindowFontTest::fieldMenusAreInIt()
{
    if (!varnholt::installPlatformStrings(QCoreApplication::instance()))
        QSKIP("Qt's Chinese translation is not installed");
    const QRawFont font = embeddedFont();
    QLineEdit line(QStringLiteral("1"));
    QPlainTextEdit text(QStringLiteral("1"));
    const std::unique_ptr<QMenu> menus[]
        = { std::unique_ptr<QMenu>(line.createStandardContextMenu()),
            std::unique_ptr<QMenu>(text.createStandardContextMenu()) };
    QString texts;
    for (const auto &menu : menus) {
        QList<QMenu *> all = menu->findChildren<QMenu *>();
        all.prepend(menu.get());
        for (const QMenu *m : all) {
            texts += m->title();
            for (const QAction *action : m->actions())
                texts += action->text();
        }
    }
    QVERIFY2(texts.contains(QStringLiteral("复制")), qPrintable(texts));
    QString missing;
    for (const char32_t c : texts.toUcs4())
        if (c > 0x7e && !font.supportsCharacter(c))
            missing += QString::fromUcs4(&c, 1);
    QVERIFY2(missing.isEmpty(), qPrintable("not in the window font: " + missing));
}

// The font counts as a Latin one (fontconfig finds the letters of English in it), so that Qt
// draws the Han characters of a size through the engine of the Latin ones instead of setting
// up a second engine per size; and it is one TrueType font without hinting instructions.
void WindowFontTest::oneEngineForEveryScript()
{
    QVERIFY(
        QFontDatabase::writingSystems(varnholt::kWindowFontFamily).contains(QFontDatabase::Latin));
    QFile file(QStringLiteral(":/fonts/VarnholtUiSans-Regular.ttf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    QCOMPARE(data.left(4), QByteArray("\x00\x01\x00\x00", 4)); // TrueType outlines, not CFF
    const QRawFont font(data, 11);
    QVERIFY(!font.fontTable("glyf").isEmpty());
    QVERIFY(font.fontTable("CFF ").isEmpty());
    QVERIFY(font.fontTable("fpgm").isEmpty()); // no hinting programs
}

QTEST_MAIN(WindowFontTest)
#include "tst_windowfont.moc"
