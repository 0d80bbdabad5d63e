// SPDX-License-Identifier: MIT
// The command line against the real window: for every size in every page's list, the same
// inputs typed into the window and given to varnholt-calc must show the same texts in
// every field, and the same notice or error box text.
#include "cli/app.h"
#include "hydraulics/catalogue/catalogue.h"
#include "windowchecks.h"

#include <QPushButton>
#include <QtTest>

#include <array>
#include <sstream>
#include <string>
#include <vector>

namespace {

using varnholt::FieldRole;
using varnholt::PageEntry;
using varnholt::PageFieldEntry;

const char *const kColumns[] = { "flow_m3h", "flow_m3s",      "flow_ls",    "gradient",
                                 "velocity", "friction_loss", "local_loss", "total_loss" };

// A page of the window as the catalogue describes it: its controls, and the fields in the
// command line's column order (kColumns; null where the page has no such field).
struct Page {
    const PageEntry *entry;
    const char *tab;
    const char *ok;
    const char *sizeList;
    const char *length;
    std::array<const char *, std::size(kColumns)> fields;
};

const char *controlOf(const PageEntry &page, FieldRole role)
{
    const PageFieldEntry *field = varnholt::findField(page, role);
    return field ? field->control : nullptr;
}

Page pageOf(const QString &material)
{
    const PageEntry *entry = varnholt::findPage(material.toStdString());
    if (!entry)
        qFatal("no page for %s", qPrintable(material));
    Page page{ entry,
               entry->tab,
               entry->okButton,
               controlOf(*entry, FieldRole::Size),
               controlOf(*entry, FieldRole::Length),
               {} };
    for (std::size_t k = 0; k < std::size(kColumns); ++k) {
        for (const PageFieldEntry &field : entry->fields)
            if (varnholt::isWritten(field.use)
                && kColumns[k] == std::string(varnholt::fieldKey(field.role)))
                page.fields[k] = field.control;
        if (entry->usesFlowPanel)
            for (const varnholt::FlowUnitEntry &unit : varnholt::flowUnits())
                if (kColumns[k] == std::string(varnholt::fieldKey(varnholt::roleOf(unit.field))))
                    page.fields[k] = unit.control;
    }
    return page;
}

// One run of varnholt-calc: its exit status and its CSV output as rows of cells keyed by the
// header (no cell of these runs is quoted).
struct CliRun {
    int status = -1;
    QList<QHash<QString, QString>> rows;
    QString err;
};

CliRun runCli(const QStringList &args)
{
    std::vector<std::string> texts{ "varnholt-calc" };
    for (const QString &a : args)
        texts.push_back(a.toStdString());
    texts.push_back("--format");
    texts.push_back("csv");
    // The page's fields are compared; the design checks, which the window shows on its
    // fields' frames, and their exit status are another matter.
    texts.push_back("--standard");
    texts.push_back("none");
    std::vector<const char *> argv;
    for (const std::string &t : texts)
        argv.push_back(t.c_str());
    std::istringstream in;
    std::ostringstream out, err;
    CliRun run;
    run.status = varnholt::cli::run(int(argv.size()), argv.data(), in, out, err);
    run.err = QString::fromStdString(err.str());
    QStringList lines = QString::fromStdString(out.str()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QStringList header = lines.value(0).split(QLatin1Char(','));
    for (int k = 1; k < lines.size(); ++k) {
        const QStringList cells = lines[k].split(QLatin1Char(','));
        QHash<QString, QString> row;
        for (int c = 0; c < header.size(); ++c)
            row.insert(header[c], cells.value(c));
        run.rows << row;
    }
    return run;
}

QStringList listEntries(WindowFixture &window, const char *list)
{
    auto *combo = window.w<QComboBox>(list);
    QStringList entries;
    for (int k = 0; k < combo->count(); ++k)
        entries << combo->itemText(k);
    return entries;
}

} // namespace

class TestWindowAgreement : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theCatalogueNamesTheFormsControls();
    void everySizeOfTheFlowPanelPages_data();
    void everySizeOfTheFlowPanelPages();
    void everySizeOfThePartlyFullPage_data();
    void everySizeOfThePartlyFullPage();

private:
    // The settings page as the command line's options set it: a friction formula, a wall,
    // a local-loss ratio and a pattern picked from the list.
    void applySettings(const QStringList &settings);
    // Compares one output row with the page's fields and the box the click showed.
    void compareWithWindow(const Page &page, const QHash<QString, QString> &row,
                           const QString &where);
    // Fails when the window showed a box for which the command line reported nothing.
    void noBoxLeft();

    std::unique_ptr<WindowFixture> m_window;
};

void TestWindowAgreement::init()
{
    m_window = std::make_unique<WindowFixture>();
}

void TestWindowAgreement::cleanup()
{
    m_window.reset();
}

// Every name of the catalogue is a control of the form of the kind its row needs, on its
// page, and every caption of the catalogue is the one the form shows.
void TestWindowAgreement::theCatalogueNamesTheFormsControls()
{
    WindowFixture &window = *m_window;
    QStringList wrong;
    auto captionOf = [&](const char *label) {
        QString text = window.w<QLabel>(label)->text().trimmed();
        while (text.endsWith(u'：') || text.endsWith(u':'))
            text.chop(1);
        return text.trimmed();
    };
    auto tabs = window.w<QTabWidget>("PageControl1");
    for (const PageEntry &page : varnholt::pageCatalogue()) {
        QWidget *sheet = window.w<QWidget>(page.tab);
        if (tabs->tabText(tabs->indexOf(sheet)) != QString::fromUtf8(page.caption))
            wrong << QStringLiteral("%1: tab \"%2\"")
                         .arg(page.name, tabs->tabText(tabs->indexOf(sheet)));
        if (!sheet->isAncestorOf(window.w<QPushButton>(page.okButton)))
            wrong << QStringLiteral("%1: OK button off its page").arg(page.name);
        for (const PageFieldEntry &field : page.fields) {
            QWidget *control = window.w<QWidget>(field.control);
            const bool list = field.role == FieldRole::Size || field.role == FieldRole::FillRatio;
            const bool rightKind = field.role == FieldRole::Mode ? field.options.size() > 0
                : list ? qobject_cast<QComboBox *>(control) != nullptr
                       : qobject_cast<QLineEdit *>(control) != nullptr;
            if (!rightKind || !sheet->isAncestorOf(control))
                wrong << QStringLiteral("%1: %2 is no field of its kind on the page")
                             .arg(page.name, field.control);
            for (const char *option : field.options)
                if (!control->isAncestorOf(window.w<QRadioButton>(option)))
                    wrong << QStringLiteral("%1: %2 outside %3")
                                 .arg(page.name, option, field.control);
            if (field.captionControl
                && captionOf(field.captionControl) != QString::fromUtf8(field.caption))
                wrong << QStringLiteral("%1: %2 shows \"%3\", the catalogue \"%4\"")
                             .arg(page.name, field.captionControl, captionOf(field.captionControl),
                                  QString::fromUtf8(field.caption));
        }
    }
    for (const varnholt::FlowUnitEntry &unit : varnholt::flowUnits()) {
        (void)window.w<QLineEdit>(unit.control);
        if (captionOf(unit.unitControl) != QLatin1String(unit.name))
            wrong << QStringLiteral("unit label %1").arg(unit.unitControl);
    }
    (void)window.w<QPushButton>(varnholt::flowPanelControls().clearButton);
    (void)window.w<QPushButton>(varnholt::flowPanelControls().convertButton);
    QWidget *settings = window.w<QWidget>(varnholt::settingsPageControls().tab);
    for (const varnholt::SettingEntry &setting : varnholt::settingEntries())
        if (!settings->isAncestorOf(window.w<QWidget>(setting.control))
            || !settings->isAncestorOf(window.w<QWidget>(setting.captionControl)))
            wrong << QStringLiteral("setting %1 off the settings page").arg(setting.control);
    for (const varnholt::FormulaEntry &formula : varnholt::formulas())
        if (window.w<QRadioButton>(formula.control)->text() != QString::fromUtf8(formula.caption))
            wrong << QStringLiteral("formula %1").arg(formula.name);
    for (const varnholt::RatingEntry &rating : varnholt::upvcRatings())
        if (!window.w<QRadioButton>(rating.control)->text().startsWith(QLatin1String(rating.name)))
            wrong << QStringLiteral("rating %1").arg(rating.name);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
}

void TestWindowAgreement::applySettings(const QStringList &settings)
{
    if (settings.isEmpty())
        return;
    using varnholt::SettingId;
    m_window->showPage(varnholt::settingsPageControls().tab);
    for (int k = 0; k + 1 < settings.size(); k += 2) {
        const QString &option = settings[k];
        const QString &value = settings[k + 1];
        if (option == QLatin1String("--formula"))
            m_window->click(varnholt::findFormula(value.toStdString())->control);
        else if (option == QLatin1String("--wall"))
            m_window->type(varnholt::settingEntry(SettingId::WallThickness).control, value);
        else if (option == QLatin1String("--local-ratio"))
            m_window->type(varnholt::settingEntry(SettingId::LocalLossRatio).control, value);
        else if (option == QLatin1String("--pattern"))
            m_window->pick(varnholt::settingEntry(SettingId::Precision).control, value);
        else
            QFAIL(qPrintable(QStringLiteral("no window setting for %1").arg(option)));
    }
}

void TestWindowAgreement::compareWithWindow(const Page &page, const QHash<QString, QString> &row,
                                            const QString &where)
{
    QStringList wrong;
    for (std::size_t k = 0; k < page.fields.size(); ++k) {
        const QString cli = row.value(QLatin1String(kColumns[k]));
        if (!page.fields[k]) {
            if (!cli.isEmpty())
                wrong << QStringLiteral("%1 is \"%2\" where the page has no field")
                             .arg(QLatin1String(kColumns[k]), cli);
            continue;
        }
        const QString shown = m_window->text(page.fields[k]);
        if (shown != cli)
            wrong << QStringLiteral("%1: window \"%2\", command line \"%3\"")
                         .arg(QLatin1String(page.fields[k]), shown, cli);
    }
    // A box is taken (which waits a little) only where the command line reports one; a box
    // that the window shows anywhere else is left for noBoxLeft() at the end of the run.
    const QString expected = row.value(QStringLiteral("error"));
    if (!expected.isEmpty()) {
        const QList<CapturedBox> boxes = m_window->takeBoxes();
        const QString box = boxes.isEmpty() ? QString() : boxes.first().text;
        if (boxes.size() != 1 || box != expected)
            wrong << QStringLiteral("box \"%1\" (%2 shown), command line \"%3\"")
                         .arg(box)
                         .arg(boxes.size())
                         .arg(expected);
    }
    QVERIFY2(wrong.isEmpty(),
             qPrintable(where + QStringLiteral(": ") + wrong.join(QStringLiteral("; "))));
}

void TestWindowAgreement::noBoxLeft()
{
    QStringList texts;
    for (const CapturedBox &box : m_window->takeBoxes())
        texts << box.text;
    QVERIFY2(texts.isEmpty(),
             qPrintable(QStringLiteral("the window showed boxes where the command line reported "
                                       "nothing: ")
                        + texts.join(QStringLiteral(" | "))));
}

void TestWindowAgreement::everySizeOfTheFlowPanelPages_data()
{
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("flowOption"); // --flows or --slopes
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QStringList>("settings");

    const QStringList variant{ "--formula",     "hazen-williams", "--wall",    "8",
                               "--local-ratio", "0.45",           "--pattern", "0.000000" };
    for (const PageEntry &page : varnholt::pageCatalogue()) {
        if (page.procedure != varnholt::ProcedureKind::PressurePipe)
            continue;
        const char *m = page.name;
        QTest::addRow("%s 36 m3/h", m) << m << "--flows"
                                       << "36"
                                       << "m3/h" << QStringList{};
        QTest::addRow("%s 12.5 l/s", m) << m << "--flows"
                                        << "12.5"
                                        << "l/s" << QStringList{};
        QTest::addRow("%s 0.75 m3/s", m) << m << "--flows"
                                         << "0.75"
                                         << "m3/s" << QStringList{};
        QTest::addRow("%s 0.4 l/s, other settings", m) << m << "--flows"
                                                       << "0.4"
                                                       << "l/s" << variant;
        QTest::addRow("%s zero flow", m) << m << "--flows"
                                         << "0"
                                         << "m3/h" << QStringList{};
    }
    QTest::addRow("concrete-full 900 m3/h") << "concrete-full"
                                            << "--flows"
                                            << "900"
                                            << "m3/h" << QStringList{};
    QTest::addRow("concrete-full 2.5 m3/s") << "concrete-full"
                                            << "--flows"
                                            << "2.5"
                                            << "m3/s" << QStringList{};
    QTest::addRow("concrete-full 30 l/s, other settings") << "concrete-full"
                                                          << "--flows"
                                                          << "30"
                                                          << "l/s" << variant;
    QTest::addRow("concrete-full from the gradient") << "concrete-full"
                                                     << "--slopes"
                                                     << "0.0025"
                                                     << "m3/h" << QStringList{};
}

// One table run gives a row per size; each row is then clicked in the window.
void TestWindowAgreement::everySizeOfTheFlowPanelPages()
{
    QFETCH(QString, material);
    QFETCH(QString, flowOption);
    QFETCH(QString, value);
    QFETCH(QString, unit);
    QFETCH(QStringList, settings);
    const Page page = pageOf(material);

    const CliRun cli = runCli(
        QStringList{ "table", material, flowOption, value, "--unit", unit, "--length", "250" }
        + settings);
    const QStringList sizes = listEntries(*m_window, page.sizeList);
    QCOMPARE(cli.rows.size(), sizes.size());

    applySettings(settings);
    m_window->showPage(page.tab);
    m_window->type(page.length, QStringLiteral("250"));
    const bool fromFlow = flowOption == QLatin1String("--flows");
    const char *flowField = varnholt::findFlowUnit(unit.toStdString())->control;
    // The full-flow page reads a gradient where no flow is given.
    const PageFieldEntry *gradient = varnholt::findField(*page.entry, FieldRole::Gradient);
    const bool readsGradient = gradient && varnholt::isRead(gradient->use);
    for (int k = 0; k < sizes.size(); ++k) {
        QCOMPARE(cli.rows[k].value(QStringLiteral("size")), sizes[k]);
        for (const varnholt::FlowUnitEntry &u : varnholt::flowUnits())
            m_window->setText(u.control, QString());
        if (fromFlow)
            m_window->setText(flowField, value);
        if (readsGradient)
            m_window->setText(gradient->control, fromFlow ? QString() : value);
        m_window->setText(page.sizeList, sizes[k]);
        m_window->w<QAbstractButton>(page.ok)->click();
        compareWithWindow(page, cli.rows[k], material + QLatin1Char(' ') + sizes[k]);
        if (QTest::currentTestFailed())
            return;
    }
    noBoxLeft();
    // Exit status 1 and a message on standard error exactly when a row failed.
    bool anyFailed = false;
    for (const auto &row : cli.rows)
        anyFailed = anyFailed || !row.value(QStringLiteral("error")).isEmpty();
    QCOMPARE(cli.status, anyFailed ? 1 : 0);
    QCOMPARE(cli.err.isEmpty(), !anyFailed);
}

void TestWindowAgreement::everySizeOfThePartlyFullPage_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("settings");

    QTest::addRow("mode 1, flow 0.35") << 1 << "0.35" << QStringList{};
    QTest::addRow("mode 1, flow 0.02, other settings")
        << 1 << "0.02" << QStringList{ "--local-ratio", "0.2", "--pattern", "0.########" };
    QTest::addRow("mode 2, gradient 0.004") << 2 << "0.004" << QStringList{};
    QTest::addRow("mode 3, velocity 1.3") << 3 << "1.3" << QStringList{};
    QTest::addRow("mode 3, velocity 0.6, pattern 0.0")
        << 3 << "0.6" << QStringList{ "--pattern", "0.0" };
}

// Mode 1 through the table command (every size at three fill ratios), modes 2 and 3 through
// the pipe command, size by size.
void TestWindowAgreement::everySizeOfThePartlyFullPage()
{
    QFETCH(int, mode);
    QFETCH(QString, value);
    QFETCH(QStringList, settings);
    const Page page = pageOf(QStringLiteral("concrete-partial"));
    const QStringList fills{ "0.30", "0.50", "0.95" };
    const QStringList sizes = listEntries(*m_window, page.sizeList);

    applySettings(settings);
    m_window->showPage(page.tab);
    const PageEntry &entry = *page.entry;
    const char *inputs[]
        = { controlOf(entry, FieldRole::FlowM3s), controlOf(entry, FieldRole::Gradient),
            controlOf(entry, FieldRole::Velocity) };
    const char *options[] = { "--flow", "--slope", "--velocity" };
    m_window->click(varnholt::findField(entry, FieldRole::Mode)->options[mode - 1]);
    m_window->type(page.length, QStringLiteral("80"));

    CliRun table;
    if (mode == 1) {
        table = runCli(QStringList{ "table", "concrete-partial", "--flows", value, "--fills",
                                    fills.join(QLatin1Char(',')), "--length", "80" }
                       + settings);
        QCOMPARE(table.rows.size(), sizes.size() * fills.size());
        QCOMPARE(table.status, 0);
    }
    int row = 0;
    for (const QString &size : sizes) {
        for (const QString &fill : fills) {
            for (const char *f : inputs)
                m_window->setText(f, QString());
            m_window->setText(inputs[mode - 1], value);
            m_window->setText(page.sizeList, size);
            m_window->setText(controlOf(entry, FieldRole::FillRatio), fill);
            m_window->w<QAbstractButton>(page.ok)->click();
            CliRun pipe;
            if (mode != 1) {
                pipe = runCli(QStringList{ "pipe", "concrete-partial", "--size", size, "--fill",
                                           fill, "--mode", QString::number(mode), options[mode - 1],
                                           value, "--length", "80" }
                              + settings);
                QCOMPARE(pipe.status, 0);
                QCOMPARE(pipe.rows.size(), 1);
            }
            const QHash<QString, QString> &cells = mode == 1 ? table.rows[row] : pipe.rows[0];
            compareWithWindow(page, cells, size + QStringLiteral(" at ") + fill);
            if (QTest::currentTestFailed())
                return;
            ++row;
        }
    }
    noBoxLeft();
}

QTEST_MAIN(TestWindowAgreement)
#include "tst_windowagreement.moc"
