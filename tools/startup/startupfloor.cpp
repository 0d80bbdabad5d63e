// SPDX-License-Identifier: MIT
// The floors of the start-up measurement: the least a Widgets program must do to show what
// the calculator shows, in three steps.
//   FLOOR_LEVEL 2: a window of the calculator's size with one Chinese label, in the window's
//                  embedded font set up as the calculator sets it up
//                  (src/app/widgets/windowfont.cpp);
//   FLOOR_LEVEL 3: the same, plus 8 tabs holding as many plain controls of each class as the
//                  calculator's form (counted from tform1.ui at configure time).
// Floor 1, the empty window, is startupprobe.cpp. Built with FLOOR_SYSTEM_FONT, floors 2 and
// 3 use the desktop's Noto Sans CJK SC instead (the font the window used before it carried
// its own), the yardstick of what the embedded subset saves. Floor d, the form itself, is
// formfloor.cpp.
#include "app/widgets/windowfont.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>

#include <functional>
#include <vector>

namespace {

constexpr int kWidth = 536;
constexpr int kHeight = 348;
constexpr int kPages = 8;

#if FLOOR_LEVEL >= 3
struct ControlKind {
    int count;
    std::function<QWidget *(QWidget *, int)> make;
};

// Plain controls of each class of the form, spread over the pages in a grid of cells.
void addControls(QTabWidget *tabs)
{
    std::vector<QWidget *> pages;
    for (int i = 0; i < kPages; ++i) {
        pages.push_back(new QWidget);
        tabs->addTab(pages.back(), QStringLiteral("Page %1").arg(i + 1));
    }
    const auto text
        = [](const char *kind, int n) { return QStringLiteral("%1 %2").arg(kind).arg(n); };
    const ControlKind kinds[] = {
        { FLOOR_QLabel, [&](QWidget *p, int n) { return new QLabel(text("Label", n), p); } },
        { FLOOR_QLineEdit, [&](QWidget *p, int n) { return new QLineEdit(text("Edit", n), p); } },
        { FLOOR_QPushButton,
          [&](QWidget *p, int n) { return new QPushButton(text("Button", n), p); } },
        { FLOOR_QRadioButton,
          [&](QWidget *p, int n) { return new QRadioButton(text("Radio", n), p); } },
        { FLOOR_QGroupBox, [&](QWidget *p, int n) { return new QGroupBox(text("Group", n), p); } },
        { FLOOR_QComboBox, [](QWidget *p, int) { return new QComboBox(p); } },
        { FLOOR_QFrame, [](QWidget *p, int) { return new QFrame(p); } },
        { FLOOR_QPlainTextEdit, [](QWidget *p, int) { return new QPlainTextEdit(p); } },
        { FLOOR_QStatusBar, [](QWidget *p, int) { return new QStatusBar(p); } },
        { FLOOR_QTabWidget, [](QWidget *p, int) { return new QTabWidget(p); } },
        { FLOOR_QWidget, [](QWidget *p, int) { return new QWidget(p); } },
        { FLOOR_UpDownButton, [](QWidget *p, int) { return new QToolButton(p); } },
    };
    int n = 0;
    for (const ControlKind &kind : kinds) {
        for (int i = 0; i < kind.count; ++i, ++n) {
            QWidget *page = pages[static_cast<std::size_t>(n % kPages)];
            const int cell = n / kPages;
            kind.make(page, n)->setGeometry(8 + (cell % 4) * 128, 8 + (cell / 4) * 26, 120, 22);
        }
    }
}
#endif

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
#ifdef FLOOR_SYSTEM_FONT
    QFont font = QApplication::font();
    font.setPointSize(8);
    font.setFamilies({ QStringLiteral("Noto Sans CJK SC") });
    QApplication::setFont(font);
#else
    varnholt::setProgramFonts();
#endif
    QWidget window;
    window.setFixedSize(kWidth, kHeight);
    auto *label = new QLabel(QStringLiteral("管道公称直径(mm)："), &window);
    label->setGeometry(8, kHeight - 24, 200, 16);
#if FLOOR_LEVEL >= 3
    auto *tabs = new QTabWidget(&window);
    tabs->setGeometry(0, 0, kWidth, kHeight - 28);
    addControls(tabs);
#endif
    window.show();
    return QApplication::exec();
}
