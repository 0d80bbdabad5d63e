// SPDX-License-Identifier: MIT
#include "app/tform1.h"

#include <QApplication>
#include <QFont>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnholt"));
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);

    TForm1 form;
    form.show();
    return QApplication::exec();
}
