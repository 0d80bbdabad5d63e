// SPDX-License-Identifier: MIT
// Renders the calculator offscreen for the README: the steel-pipe page with the worked
// example (10 l/s, DN 100, 1000 m) and the settings page. Usage:
//   QT_QPA_PLATFORM=offscreen varnholt_screenshot [output folder, default docs] [options]
// Options: --suffix S (appended to the file names, "@2x" for a run under QT_SCALE_FACTOR=2),
// --dark (under a dark palette, as dark-steel.png and dark.png for the settings page).
#include "app/window/tform1.h"
#include "app/window/windowfont.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

template <class T> T *control(varnholt::TForm1 &form, const char *name)
{
    T *found = form.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

bool save(varnholt::TForm1 &form, const QString &path)
{
    QCoreApplication::processEvents();
    const bool saved = form.grab().save(path);
    std::fprintf(stderr, "%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

// A dark desktop theme: dark grey faces and fields, light text.
QPalette darkPalette()
{
    QPalette dark;
    const QColor face(0x35, 0x35, 0x35);
    dark.setColor(QPalette::Window, face);
    dark.setColor(QPalette::Button, face);
    dark.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    dark.setColor(QPalette::AlternateBase, face);
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Light, QColor(0x5a, 0x5a, 0x5a));
    dark.setColor(QPalette::Midlight, QColor(0x48, 0x48, 0x48));
    dark.setColor(QPalette::Mid, QColor(0x28, 0x28, 0x28));
    dark.setColor(QPalette::Dark, QColor(0x1c, 0x1c, 0x1c));
    dark.setColor(QPalette::Shadow, Qt::black);
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::ToolTipBase, face);
    dark.setColor(QPalette::ToolTipText, QColor(0xee, 0xee, 0xee));
    for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::ButtonText, QPalette::Text })
        dark.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return dark;
}

struct Options {
    QDir out;
    QString suffix;
    bool dark = false;

    QString name(const QString &light, const QString &darkName) const
    {
        return (dark ? darkName : light) + suffix + QStringLiteral(".png");
    }
};

Options readOptions(const QStringList &args)
{
    Options options;
    options.out = QDir(!args.isEmpty() && !args.first().startsWith(QLatin1String("--"))
                           ? args.first()
                           : QStringLiteral("docs"));
    const qsizetype suffixAt = args.indexOf(QStringLiteral("--suffix"));
    options.suffix = suffixAt >= 0 ? args.value(suffixAt + 1) : QString();
    options.dark = args.contains(QStringLiteral("--dark"));
    return options;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnholt"));
    varnholt::setProgramFonts(); // as the program sets them
    QLocale::setDefault(QLocale::c());
    const Options options = readOptions(QCoreApplication::arguments().mid(1));
    if (options.dark)
        QApplication::setPalette(darkPalette());
    const QDir &out = options.out;
    const QString steelName = options.name(QStringLiteral("steel"), QStringLiteral("dark-steel"));
    const QString settingsName = options.name(QStringLiteral("settings"), QStringLiteral("dark"));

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

    varnholt::TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;

    control<QLineEdit>(form, "Edit1_13")->setText(QStringLiteral("10"));
    auto *sizes = control<QComboBox>(form, "ComboBox1_1");
    sizes->setCurrentIndex(sizes->findText(QStringLiteral("100")));
    control<QLineEdit>(form, "Edit1_3")->setText(QStringLiteral("1000"));
    control<QAbstractButton>(form, "BitBtn1")->click();
    bool ok = save(form, out.filePath(steelName));

    auto *pages = control<QTabWidget>(form, "PageControl1");
    pages->setCurrentWidget(control<QWidget>(form, "TabSheet8"));
    ok = save(form, out.filePath(settingsName)) && ok;
    return ok ? 0 : 1;
}
