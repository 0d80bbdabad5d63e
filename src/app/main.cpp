// SPDX-License-Identifier: MIT
#include "app/platformstrings.h"
#include "app/tform1.h"
#include "app/windowfont.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnholt"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.varnholt.Varnholt"));
    varnholt::installPlatformStrings(&app);
    setProgramFonts();

    TForm1 form;
    form.show();
    return QApplication::exec();
}
