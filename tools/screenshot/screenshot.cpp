// SPDX-License-Identifier: MIT
// Renders the calculator offscreen for the README: the steel-pipe page with the worked
// example (10 l/s, DN 100, 1000 m) and the settings page. Usage:
//   QT_QPA_PLATFORM=offscreen varnholt_screenshot [output folder, default docs]
#include "app/tform1.h"
#include "app/windowfont.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

template <class T> T *control(TForm1 &form, const char *name)
{
    T *found = form.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

bool save(TForm1 &form, const QString &path)
{
    QCoreApplication::processEvents();
    const bool saved = form.grab().save(path);
    std::fprintf(stderr, "%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnholt"));
    setProgramFonts(); // as the program sets them
    QLocale::setDefault(QLocale::c());
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs"));

    // A box of the program would wait for an answer: answer it.
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, &boxes, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                std::fprintf(stderr, "box: %s\n", qPrintable(box->text()));
                box->accept();
            }
    });
    boxes.start(10);

    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;

    control<QLineEdit>(form, "Edit1_13")->setText(QStringLiteral("10"));
    auto *sizes = control<QComboBox>(form, "ComboBox1_1");
    sizes->setCurrentIndex(sizes->findText(QStringLiteral("100")));
    control<QLineEdit>(form, "Edit1_3")->setText(QStringLiteral("1000"));
    control<QAbstractButton>(form, "BitBtn1")->click();
    bool ok = save(form, out.filePath(QStringLiteral("steel.png")));

    auto *pages = control<QTabWidget>(form, "PageControl1");
    pages->setCurrentWidget(control<QWidget>(form, "TabSheet8"));
    ok = save(form, out.filePath(QStringLiteral("settings.png"))) && ok;
    return ok ? 0 : 1;
}
