// SPDX-License-Identifier: MIT
#include "app/widgets/windowfont.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <QToolTip>
#include <QWidget>

// The font resource lives in the window library, which is linked statically: register it
// before the first use (outside any namespace, as its initialiser is declared at global scope).
static void registerFontResource()
{
    Q_INIT_RESOURCE(fonts);
}

static void registerExtraFontResource()
{
    Q_INIT_RESOURCE(fontsextra);
}

namespace varnholt {

namespace {

constexpr int kWindowPointSize = 8;

bool g_extraLoaded = false;
QString g_desktopFamily; // the family of the boxes and menus, which falls back on the window's

// The character map of the window font, read the first time a text is checked. It is never
// destroyed: a static font engine would be freed at exit after the font system it uses.
const QRawFont &windowRawFont()
{
    static const QRawFont *const raw = new QRawFont(
        QStringLiteral(":/fonts/VarnholtUiSans-Regular.ttf"), 12, QFont::PreferNoHinting);
    return *raw;
}

bool lacksGlyphs(const QString &text)
{
    const QRawFont &raw = windowRawFont();
    if (!raw.isValid())
        return false;
    for (const char32_t c : text.toUcs4())
        if (c > 0x20 && !QChar::isSpace(c) && !raw.supportsCharacter(c))
            return true;
    return false;
}

} // namespace

bool extraFontLoaded()
{
    return g_extraLoaded;
}

bool ensureGlyphs(const QString &text)
{
    if (g_extraLoaded)
        return true;
    if (!lacksGlyphs(text))
        return false;
    registerExtraFontResource();
    // The fallbacks first, so that no font is set up between the font's arrival (which empties
    // the font cache) and them.
    QFont::insertSubstitution(kWindowFontFamily, kExtraFontFamily);
    if (!g_desktopFamily.isEmpty())
        QFont::insertSubstitution(g_desktopFamily, kExtraFontFamily);
    const int id = QFontDatabase::addApplicationFont(
        QStringLiteral(":/fontsextra/VarnholtUiSansExtra-Regular.ttf"));
    if (id < 0)
        return false;
    g_extraLoaded = true;
    // The texts that widgets laid out with boxes for the missing glyphs are laid out anew.
    for (QWidget *widget : QApplication::allWidgets()) {
        QEvent change(QEvent::FontChange);
        QCoreApplication::sendEvent(widget, &change);
        widget->update();
    }
    return true;
}

bool loadWindowFont()
{
    static const bool loaded = [] {
        registerFontResource();
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral(":/fonts/VarnholtUiSans-Regular.ttf"));
        return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(kWindowFontFamily);
    }();
    return loaded;
}

void setProgramFonts()
{
    loadWindowFont();
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(kWindowPointSize);
    QFont windowFont = font;
    windowFont.setFamilies({ kWindowFontFamily });
    // The embedded outlines carry no hinting instructions and are drawn as they are: at the
    // window's sizes that looks like light hinting, and it spares FreeType's auto-hinter.
    windowFont.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(windowFont);
    // The texts of those windows are Chinese too: the window font stands in for every
    // character that the desktop's family lacks, before any other font of the machine (which
    // may have none, or a Japanese one first).
    QFont::insertSubstitution(font.family(), kWindowFontFamily);
    g_desktopFamily = font.family();
    QApplication::setFont(font, "QMessageBox");
    QApplication::setFont(font, "QMenu");
    QToolTip::setFont(font);
}

} // namespace varnholt
