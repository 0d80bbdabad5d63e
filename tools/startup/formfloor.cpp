// SPDX-License-Identifier: MIT
// Floor d of the start-up measurement: the calculator's form itself as plain widgets. The
// build makes a copy of tform1.ui at configure time with the program's own widget class
// replaced by the plain widget it extends and the pictures' and glyphs' names dropped
// (tools/CMakeLists.txt), so this window has every control of the form, with its class,
// geometry, parent, page, caption, list items and notice text, drawn in the window font set
// up as the calculator sets it up; and none of the calculator's logic, pictures or aids.
#include "app/widgets/windowfont.h"
#include "ui_formfloor.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    varnholt::setProgramFonts();
    QWidget window;
    Ui::TForm1 form;
    form.setupUi(&window);
    window.setFixedSize(536, 348);
    window.show();
    return QApplication::exec();
}
