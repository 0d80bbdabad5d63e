// SPDX-License-Identifier: MIT
// The smallest Widgets program with one window of the calculator's size: the yardstick for
// the calculator's start-up time and memory.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(536, 348);
    window.show();
    return QApplication::exec();
}
