// SPDX-License-Identifier: MIT
// The command line against the real window: for every size in every page's list, the same
// inputs typed into the window and given to varnholt-calc must show the same texts in
// every field, and the same notice or error box text.
#include "cli/app.h"
#include "windowchecks.h"

#include <QtTest>

#include <array>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A page of the window: its controls, and the fields in the command line's column order
// (flow_m3h, flow_m3s, flow_ls, gradient, velocity, friction_loss, local_loss, total_loss;
// null where the page has no such field).
struct Page {
    const char *material;
    const char *tab;
    const char *ok;
    const char *sizeList;
    const char *length;
    std::array<const char *, 8> fields;
};

const Page kPages[] = {
    { "steel",
      "TabSheet1",
      "BitBtn1",
      "ComboBox1_1",
      "Edit1_3",
      { "Edit1_1", "Edit1_12", "Edit1_13", "Edit1_4", "Edit1_8", "Edit1_5", "Edit1_6",
        "Edit1_7" } },
    { "cast-iron",
      "TabSheet2",
      "BitBtn2",
      "ComboBox2_1",
      "Edit2_3",
      { "Edit1_1", "Edit1_12", "Edit1_13", "Edit2_4", "Edit2_8", "Edit2_5", "Edit2_6",
        "Edit2_7" } },
    { "asbestos-cement",
      "TabSheet3",
      "BitBtn3",
      "ComboBox3_1",
      "Edit3_3",
      { "Edit1_1", "Edit1_12", "Edit1_13", "Edit3_4", "Edit3_8", "Edit3_5", "Edit3_6",
        "Edit3_7" } },
    { "concrete-full",
      "TabSheet4",
      "BitBtn4",
      "ComboBox4_1",
      "Edit4_2",
      { "Edit1_1", "Edit1_12", "Edit1_13", "Edit4_3", "Edit4_4", "Edit4_5", "Edit4_6",
        "Edit4_7" } },
    { "concrete-partial",
      "TabSheet5",
      "BitBtn5_2",
      "ComboBox5_2",
      "Edit5_9",
      { nullptr, "Edit5_1", nullptr, "Edit5_5", "Edit5_4", "Edit5_6", "Edit5_7", "Edit5_8" } },
    { "plastic",
      "TabSheet6",
      "BitBtn5",
      "ComboBox6_1",
      "Edit6_3",
      { "Edit1_1", "Edit1_12", "Edit1_13", "Edit6_4", "Edit6_8", "Edit6_5", "Edit6_6",
        "Edit6_7" } },
    { "upvc",
      "TabSheet7",
      "BitBtn6",
      "ComboBox8_1",
      "Edit8_1",
      { "Edit1_1", "Edit1_12", "Edit1_13", "Edit8_2", "Edit8_6", "Edit8_3", "Edit8_4",
        "Edit8_5" } },
};

const char *const kColumns[] = { "flow_m3h", "flow_m3s",      "flow_ls",    "gradient",
                                 "velocity", "friction_loss", "local_loss", "total_loss" };

const Page &pageOf(const QString &material)
{
    for (const Page &page : kPages)
        if (material == QLatin1String(page.material))
            return page;
    qFatal("no page for %s", qPrintable(material));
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

void TestWindowAgreement::applySettings(const QStringList &settings)
{
    if (settings.isEmpty())
        return;
    m_window->showPage("TabSheet8");
    for (int k = 0; k + 1 < settings.size(); k += 2) {
        const QString &option = settings[k];
        const QString &value = settings[k + 1];
        if (option == QLatin1String("--formula"))
            m_window->click(value == QLatin1String("hazen-williams") ? "RadioButton7_2"
                                                                     : "RadioButton7_1");
        else if (option == QLatin1String("--wall"))
            m_window->type("Edit7_2", value);
        else if (option == QLatin1String("--local-ratio"))
            m_window->type("Edit7_1", value);
        else if (option == QLatin1String("--pattern"))
            m_window->pick("ComboBox7_1", value);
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
    for (const char *m : { "steel", "cast-iron", "asbestos-cement", "plastic", "upvc" }) {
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
    const Page &page = pageOf(material);

    const CliRun cli = runCli(
        QStringList{ "table", material, flowOption, value, "--unit", unit, "--length", "250" }
        + settings);
    const QStringList sizes = listEntries(*m_window, page.sizeList);
    QCOMPARE(cli.rows.size(), sizes.size());

    applySettings(settings);
    m_window->showPage(page.tab);
    m_window->type(page.length, QStringLiteral("250"));
    const bool fromFlow = flowOption == QLatin1String("--flows");
    const char *flowField = unit == QLatin1String("m3/h") ? "Edit1_1"
        : unit == QLatin1String("m3/s")                   ? "Edit1_12"
                                                          : "Edit1_13";
    for (int k = 0; k < sizes.size(); ++k) {
        QCOMPARE(cli.rows[k].value(QStringLiteral("size")), sizes[k]);
        for (const char *f : { "Edit1_1", "Edit1_12", "Edit1_13" })
            m_window->setText(f, QString());
        if (fromFlow)
            m_window->setText(flowField, value);
        if (material == QLatin1String("concrete-full"))
            m_window->setText("Edit4_3", fromFlow ? QString() : value);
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
    const Page &page = pageOf(QStringLiteral("concrete-partial"));
    const QStringList fills{ "0.30", "0.50", "0.95" };
    const QStringList sizes = listEntries(*m_window, page.sizeList);

    applySettings(settings);
    m_window->showPage(page.tab);
    const char *radios[] = { "RadioButton5_1", "RadioButton5_2", "RadioButton5_3" };
    const char *inputs[] = { "Edit5_1", "Edit5_5", "Edit5_4" };
    const char *options[] = { "--flow", "--slope", "--velocity" };
    m_window->click(radios[mode - 1]);
    m_window->type("Edit5_9", QStringLiteral("80"));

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
            for (const char *f : { "Edit5_1", "Edit5_4", "Edit5_5" })
                m_window->setText(f, QString());
            m_window->setText(inputs[mode - 1], value);
            m_window->setText("ComboBox5_2", size);
            m_window->setText("ComboBox5_3", fill);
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
