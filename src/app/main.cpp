// SPDX-License-Identifier: MIT
#include "app/window/platformstrings.h"
#include "app/window/tform1.h"
#include "app/window/windowfont.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnholt"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.varnholt.Varnholt"));
    varnholt::installPlatformStrings(&app);
    varnholt::setProgramFonts();

    varnholt::TForm1 form;
    form.show();
    return QApplication::exec();
}
