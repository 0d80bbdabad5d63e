// SPDX-License-Identifier: MIT
#include "app/platformstrings.h"
#include "app/tform1.h"

#include <QApplication>
#include <QFont>
#include <QToolTip>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnholt"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.varnholt.Varnholt"));
    varnholt::installPlatformStrings(&app);
    QFont font = QApplication::font();
    font.setPointSize(8);

    // The program font is the window's own (the Form1 font of the stored layout): the pages
    // are built before they join the window, and in any other font every control on them
    // would be set up a second time once it arrives. The message boxes, menus and tool tips,
    // windows of their own, keep the desktop's family.
    QFont windowFont = font;
    windowFont.setFamilies({ QStringLiteral("Noto Sans CJK SC") });
    QApplication::setFont(windowFont);
    QApplication::setFont(font, "QMessageBox");
    QApplication::setFont(font, "QMenu");
    QToolTip::setFont(font);

    TForm1 form;
    form.show();
    return QApplication::exec();
}
