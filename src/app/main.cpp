// SPDX-License-Identifier: MIT
#include "app/tform1.h"
#include "app/windowfont.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnholt"));
    setProgramFonts();

    TForm1 form;
    form.show();
    return QApplication::exec();
}
