// SPDX-License-Identifier: MIT
// Prints what a screen reader hears from the window: for every page, the controls in the
// order Tab visits them, each with its role, name, description and value, and the up-down
// arrows of the settings page. Runs on any platform (offscreen, or a real X11 display):
//   varnholt_accessnames
#include "app/access/tabchain.h"
#include "app/window/tform1.h"

#include <QAccessible>
#include <QApplication>
#include <QLocale>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

namespace {

// The control as the focus finds it: a page control through its tab bar.
void printControl(QWidget *control)
{
    QWidget *focused = control->focusProxy() ? control->focusProxy() : control;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(focused);
    if (!iface) {
        std::printf("  %-14s (no accessible interface)\n", qPrintable(control->objectName()));
        return;
    }
    const QString role = QAccessible::staticMetaObject
                             .enumerator(QAccessible::staticMetaObject.indexOfEnumerator("Role"))
                             .valueToKey(iface->role());
    std::printf("  %-14s %-13s name \"%s\"", qPrintable(control->objectName()), qPrintable(role),
                qPrintable(iface->text(QAccessible::Name)));
    const QString description = iface->text(QAccessible::Description);
    if (!description.isEmpty())
        std::printf("  description \"%s\"", qPrintable(description));
    const QString value = iface->text(QAccessible::Value);
    if (!value.isEmpty())
        std::printf("  value \"%s\"", qPrintable(value));
    std::printf("\n");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    varnholt::TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    auto *chain = form.findChild<varnholt::keyboard::TabChain *>();
    auto *pages = form.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    if (!chain || !pages)
        return 1;
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QCoreApplication::processEvents();
        std::printf("%s (%s)\n", qPrintable(pages->tabText(i)),
                    qPrintable(pages->widget(i)->objectName()));
        for (const QString &name : chain->stops())
            printControl(form.findChild<QWidget *>(name));
    }
    std::printf("not on the chain:\n");
    printControl(form.findChild<QWidget *>(QStringLiteral("UpDown1")));
    return 0;
}
