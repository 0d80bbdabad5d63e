// SPDX-License-Identifier: MIT
#include "app/window/windowfont.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QToolTip>

// The font resource lives in the window library, which is linked statically: register it
// before the first use (outside any namespace, as its initialiser is declared at global scope).
static void registerFontResource()
{
    Q_INIT_RESOURCE(fonts);
}

namespace varnholt {

namespace {

constexpr int kWindowPointSize = 8;

} // namespace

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
    QApplication::setFont(font, "QMessageBox");
    QApplication::setFont(font, "QMenu");
    QToolTip::setFont(font);
}

} // namespace varnholt
