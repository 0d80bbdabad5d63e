// SPDX-License-Identifier: MIT
// Renders the calculator offscreen for the README: the steel-pipe page with the worked
// example (10 l/s, DN 100, 1000 m) and the settings page. Usage:
//   QT_QPA_PLATFORM=offscreen varnholt_screenshot [output folder, default docs] [options]
// Options: --suffix S (appended to the file names, "@2x" for a run under QT_SCALE_FACTOR=2),
// --prefix P (the pictures of a run under a theme, as P-steel.png and P.png for the settings
// page). The theme is the desktop's, as a user sets it: a platform theme
// (QT_QPA_PLATFORMTHEME=qt6ct with its configuration) or a style (-style Adwaita-Dark).
// --sheet FILE.pdf also writes the steel page's calculation sheet, with a sample title block.
// --design (the partly-full page with a fill ratio over its design limit, as design.png, and
// its calculation sheet as design-sheet.pdf).
#include "app/report/pagereport.h"
#include "app/widgets/windowfont.h"
#include "app/window/tform1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QRadioButton>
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

struct Options {
    QDir out;
    QString suffix;
    QString prefix;
    QString sheet; // the steel page's calculation sheet as a PDF, when given
    bool design = false;

    QString steel() const { return name(QStringLiteral("-steel"), QStringLiteral("steel")); }
    QString settings() const { return name(QString(), QStringLiteral("settings")); }

private:
    // "P-steel", "P" under a theme; "steel", "settings" as they are.
    QString name(const QString &themed, const QString &plain) const
    {
        return (prefix.isEmpty() ? plain : prefix + themed) + suffix + QStringLiteral(".png");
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
    const qsizetype prefixAt = args.indexOf(QStringLiteral("--prefix"));
    options.prefix = prefixAt >= 0 ? args.value(prefixAt + 1) : QString();
    const qsizetype sheetAt = args.indexOf(QStringLiteral("--sheet"));
    options.sheet = sheetAt >= 0 ? args.value(sheetAt + 1) : QString();
    options.design = args.contains(QStringLiteral("--design"));
    return options;
}

// The title block of the pictured sheets.
varnholt::report::SheetHeading sampleHeading()
{
    varnholt::report::SheetHeading heading;
    heading.project = QStringLiteral("某某污水处理厂改造工程");
    heading.subproject = QStringLiteral("进水泵房及厂区管线");
    heading.number = QStringLiteral("JS-2026-017");
    heading.institute = QStringLiteral("某某市政工程设计研究院");
    heading.designer = QStringLiteral("张三");
    heading.checker = QStringLiteral("李四");
    heading.reviewer = QStringLiteral("王五");
    heading.approver = QStringLiteral("赵六");
    heading.date = QDate(2026, 12, 22);
    return heading;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnholt"));
    varnholt::setProgramFonts(); // as the program sets them
    QLocale::setDefault(QLocale::c());
    const Options options = readOptions(QCoreApplication::arguments().mid(1));
    const QDir &out = options.out;
    const QString steelName = options.steel();
    const QString settingsName = options.settings();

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

    if (options.design) {
        // A DN 300 sewer at h/D 0.85 and i 0.003: the fill list is marked (GB 50014-2021 5.2.4).
        auto *pages = control<QTabWidget>(form, "PageControl1");
        QWidget *page = control<QWidget>(form, "TabSheet5");
        pages->setCurrentWidget(page);
        control<QRadioButton>(form, "RadioButton5_2")->click();
        auto *size = control<QComboBox>(form, "ComboBox5_2");
        size->setCurrentIndex(size->findText(QStringLiteral("300")));
        auto *fill = control<QComboBox>(form, "ComboBox5_3");
        fill->setCurrentIndex(fill->findText(QStringLiteral("0.85")));
        control<QLineEdit>(form, "Edit5_5")->setText(QStringLiteral("0.003"));
        control<QLineEdit>(form, "Edit5_9")->setText(QStringLiteral("100"));
        control<QAbstractButton>(form, "BitBtn5_2")->click();
        const QString sheet = out.filePath(QStringLiteral("design-sheet.pdf"));
        QString reason;
        const bool written
            = varnholt::report::writeReportPdf(varnholt::report::pageReport(&form, page, nullptr),
                                               form.font(), sheet, &reason, sampleHeading());
        std::fprintf(stderr, "%s %s %s\n", written ? "wrote" : "could not write", qPrintable(sheet),
                     qPrintable(reason));
        return save(form, out.filePath(QStringLiteral("design.png"))) && written ? 0 : 1;
    }

    control<QLineEdit>(form, "Edit1_13")->setText(QStringLiteral("10"));
    auto *sizes = control<QComboBox>(form, "ComboBox1_1");
    sizes->setCurrentIndex(sizes->findText(QStringLiteral("100")));
    control<QLineEdit>(form, "Edit1_3")->setText(QStringLiteral("1000"));
    control<QAbstractButton>(form, "BitBtn1")->click();
    bool ok = save(form, out.filePath(steelName));
    if (!options.sheet.isEmpty()) {
        const varnholt::report::SheetHeading heading = sampleHeading();
        QString reason;
        const bool written = varnholt::report::writeReportPdf(
            varnholt::report::pageReport(&form, control<QWidget>(form, "TabSheet1"), nullptr),
            form.font(), options.sheet, &reason, heading);
        std::fprintf(stderr, "%s %s %s\n", written ? "wrote" : "could not write",
                     qPrintable(options.sheet), qPrintable(reason));
        ok = written && ok;
    }

    auto *pages = control<QTabWidget>(form, "PageControl1");
    pages->setCurrentWidget(control<QWidget>(form, "TabSheet8"));
    ok = save(form, out.filePath(settingsName)) && ok;
    return ok ? 0 : 1;
}
