// SPDX-License-Identifier: MIT
// The frame of the real window and its keyboard: the caption and fixed size, the focus at
// start-up, Enter as the shown page's OK, the Close button and its accelerator, the error
// box text, the single activation, and the guard that keeps a window being destroyed from
// running its handlers.
#include "windowchecks.h"

#include "app/pages/calculatorpages.h"
#include "app/pages/flowpanel.h"
#include "app/pages/pagetable.h"
#include "app/pages/settingspage.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <vector>

namespace {

const char *const kOkButtons[]
    = { "BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn5_2", "BitBtn5", "BitBtn6" };

// Counts the clicks of every OK button of the window.
class OkClicks {
public:
    explicit OkClicks(WindowFixture &window)
    {
        for (const char *name : kOkButtons)
            m_spies.push_back(std::make_unique<QSignalSpy>(window.w<QPushButton>(name),
                                                           &QAbstractButton::clicked));
    }

    // The names of the buttons clicked, once per click.
    QStringList clicked() const
    {
        QStringList names;
        for (std::size_t i = 0; i < m_spies.size(); ++i)
            for (int n = 0; n < m_spies[i]->count(); ++n)
                names << QString::fromLatin1(kOkButtons[i]);
        return names;
    }

private:
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};

} // namespace

class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void startsAsAFixedCentredWindow();
    void enterClicksTheShownPagesOk_data();
    void enterClicksTheShownPagesOk();
    void enterDoesNothingWithModifiersOrOnTheSettingsPage_data();
    void enterDoesNothingWithModifiersOrOnTheSettingsPage();
    void enterOnAButtonPressesThatButton();
    void openListKeepsItsEnter();
    void escapeNeverCloses();
    void closeAccelerator_data();
    void closeAccelerator();
    void closeButtonClosesAtOnce();
    void errorBoxShowsTheTextAsTyped();
    void activationTakesThePatternOnce();
    void destroyedWhileShownRunsNoHandler_data();
    void destroyedWhileShownRunsNoHandler();
    void untakenBoxFailsTheTest();
    void missingControlIsNamed_data();
    void missingControlIsNamed();
    void firstPaintDrawsTheFinishedWindow();
    void controlTextsReachTheCoreInUtf8();
    void resultReplacesAnyOtherText();
};

void TestWindow::startsAsAFixedCentredWindow()
{
    WindowFixture window;
    varnholt::TForm1 &form = window.form();
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    QCOMPARE(form.windowTitle(), QStringLiteral("V  a  r  n  h  o  l  t"));
    QCOMPARE(form.size(), QSize(536, 348));
    QCOMPARE(form.minimumSize(), QSize(536, 348));
    QCOMPARE(form.maximumSize(), QSize(536, 348));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));

    const QPoint screenCentre = form.screen()->availableGeometry().center();
    QVERIFY2((form.frameGeometry().center() - screenCentre).manhattanLength() <= 2,
             "the window is not centred on the screen");

    auto *pages = window.w<QTabWidget>("PageControl1");
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabSheet1"));
    QCOMPARE(QApplication::focusWidget(), pages->tabBar());
    // The focused tab shows the focus mark: the bar looks otherwise without it.
    QTabBar *bar = pages->tabBar();
    const QImage marked = bar->grab().toImage();
    form.setAttribute(Qt::WA_KeyboardFocusChange, false);
    const QImage unmarked = bar->grab().toImage();
    form.setAttribute(Qt::WA_KeyboardFocusChange, true);
    QVERIFY2(marked != unmarked, "the focused tab shows no focus mark");
}

void TestWindow::enterClicksTheShownPagesOk_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("ok");

    QTest::addRow("steel, in the m3/h field") << "TabSheet1"
                                              << "Edit1_1" << int(Qt::Key_Return) << "BitBtn1";
    QTest::addRow("cast iron, in the m3/h field") << "TabSheet2"
                                                  << "Edit1_1" << int(Qt::Key_Return) << "BitBtn2";
    QTest::addRow("asbestos-cement, on the size list")
        << "TabSheet3"
        << "ComboBox3_1" << int(Qt::Key_Return) << "BitBtn3";
    QTest::addRow("full-flow concrete, in the length field")
        << "TabSheet4"
        << "Edit4_2" << int(Qt::Key_Return) << "BitBtn4";
    QTest::addRow("partial-flow concrete, on a mode button")
        << "TabSheet5"
        << "RadioButton5_2" << int(Qt::Key_Return) << "BitBtn5_2";
    QTest::addRow("plastic, on the tab bar") << "TabSheet6"
                                             << "PageControl1" << int(Qt::Key_Return) << "BitBtn5";
    QTest::addRow("UPVC, keypad Enter in the l/s field")
        << "TabSheet7"
        << "Edit1_13" << int(Qt::Key_Enter) << "BitBtn6";
}

void TestWindow::enterClicksTheShownPagesOk()
{
    QFETCH(QString, page);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, ok);

    WindowFixture window;
    OkClicks clicks(window);
    window.showPage(page.toLatin1().constData());
    const Qt::KeyboardModifiers mods = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    window.key(focus.toLatin1().constData(), Qt::Key(key), mods);
    window.takeBoxes(); // the calculators' notices about the empty inputs
    QCOMPARE(clicks.clicked(), QStringList{ ok });
    QVERIFY(window.form().isVisible());
}

void TestWindow::enterDoesNothingWithModifiersOrOnTheSettingsPage_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("modifiers");

    QTest::addRow("settings page, local-loss field") << "TabSheet8"
                                                     << "Edit7_1" << int(Qt::NoModifier);
    QTest::addRow("settings page, pattern list") << "TabSheet8"
                                                 << "ComboBox7_1" << int(Qt::NoModifier);
    QTest::addRow("settings page, m3/h field") << "TabSheet8"
                                               << "Edit1_1" << int(Qt::NoModifier);
    QTest::addRow("Shift+Enter on the steel page") << "TabSheet1"
                                                   << "Edit1_1" << int(Qt::ShiftModifier);
    QTest::addRow("Ctrl+Enter on the steel page") << "TabSheet1"
                                                  << "Edit1_3" << int(Qt::ControlModifier);
}

void TestWindow::enterDoesNothingWithModifiersOrOnTheSettingsPage()
{
    QFETCH(QString, page);
    QFETCH(QString, focus);
    QFETCH(int, modifiers);

    WindowFixture window;
    OkClicks clicks(window);
    window.type("Edit1_1", QStringLiteral("36"));
    window.showPage(page.toLatin1().constData());
    window.key(focus.toLatin1().constData(), Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicks.clicked(), QStringList());
    QCOMPARE(window.takeBoxes().size(), 0);
    QCOMPARE(window.text("Edit1_12"), QString());
}

void TestWindow::enterOnAButtonPressesThatButton()
{
    WindowFixture window;
    OkClicks clicks(window);
    window.type("Edit1_1", QStringLiteral("36"));
    window.key("Button2", Qt::Key_Return);
    QCOMPARE(window.text("Edit1_12"), QStringLiteral("0.01"));
    window.key("Button1", Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(window.text("Edit1_1"), QString());
    QCOMPARE(clicks.clicked(), QStringList());
}

// Enter in an open list picks the item; it does not reach the page's OK button.
void TestWindow::openListKeepsItsEnter()
{
    WindowFixture window;
    OkClicks clicks(window);
    window.click("ComboBox1_1");
    auto *combo = window.w<QComboBox>("ComboBox1_1");
    QTRY_VERIFY(combo->view()->isVisible());
    QWidget *list = QApplication::activePopupWidget();
    QVERIFY(list);
    QWidget *target = list->focusWidget() ? list->focusWidget() : list;
    QTest::keyClick(target, Qt::Key_Down);
    QTest::keyClick(target, Qt::Key_Return);
    window.settle();
    QVERIFY(!combo->view()->isVisible());
    QVERIFY(combo->currentIndex() >= 0);
    QCOMPARE(clicks.clicked(), QStringList());
    QCOMPARE(window.takeBoxes().size(), 0);
}

void TestWindow::escapeNeverCloses()
{
    WindowFixture window;
    for (const char *name : { "PageControl1", "Edit1_1", "BitBtn1", "BitBtn0" }) {
        window.key(name, Qt::Key_Escape);
        QVERIFY2(window.form().isVisible(), name);
    }
    QCOMPARE(window.takeBoxes().size(), 0);
}

void TestWindow::closeAccelerator_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");

    QTest::addRow("C on the tab bar") << "TabSheet1"
                                      << "PageControl1" << int(Qt::NoModifier) << true;
    QTest::addRow("C on a push button") << "TabSheet1"
                                        << "Button2" << int(Qt::NoModifier) << true;
    QTest::addRow("C on an OK button") << "TabSheet2"
                                       << "BitBtn2" << int(Qt::NoModifier) << true;
    QTest::addRow("C on a radio button") << "TabSheet8"
                                         << "RadioButton7_2" << int(Qt::NoModifier) << true;
    QTest::addRow("Alt+C in an edit field") << "TabSheet1"
                                            << "Edit1_3" << int(Qt::AltModifier) << true;
    QTest::addRow("Alt+C in the pattern list") << "TabSheet8"
                                               << "ComboBox7_1" << int(Qt::AltModifier) << true;
    QTest::addRow("C in a flow field") << "TabSheet1"
                                       << "Edit1_1" << int(Qt::NoModifier) << false;
    QTest::addRow("C in the pattern list") << "TabSheet8"
                                           << "ComboBox7_1" << int(Qt::NoModifier) << false;
    QTest::addRow("Ctrl+C in a flow field") << "TabSheet1"
                                            << "Edit1_1" << int(Qt::ControlModifier) << false;
}

void TestWindow::closeAccelerator()
{
    QFETCH(QString, page);
    QFETCH(QString, focus);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);

    WindowFixture window;
    OkClicks clicks(window);
    window.showPage(page.toLatin1().constData());
    const QByteArray name = focus.toLatin1();
    const QString before = window.text(name.constData());
    window.key(name.constData(), Qt::Key_C, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(window.form().isVisible(), !closes);
    QCOMPARE(clicks.clicked(), QStringList());
    QCOMPARE(window.takeBoxes().size(), 0);
    if (!closes && modifiers == Qt::NoModifier)
        QCOMPARE(window.text(name.constData()).remove(QLatin1Char('c')), before);
}

void TestWindow::closeButtonClosesAtOnce()
{
    WindowFixture window;
    window.type("Edit1_1", QStringLiteral("36"));
    window.click("Button2");
    auto *close = window.w<QPushButton>("BitBtn0");
    QCOMPARE(close->text(), QStringLiteral("&Close"));
    close->click();
    QVERIFY(!window.form().isVisible());
    QCOMPARE(window.takeBoxes().size(), 0);
}

// The offending text is shown as typed, also when it looks like markup.
void TestWindow::errorBoxShowsTheTextAsTyped()
{
    WindowFixture window;
    window.type("Edit1_13", QStringLiteral("<b>5</b>"));
    window.click("Button2");
    COMPARE_ONE_BOX(window, QStringLiteral("'<b>5</b>' is not a valid floating point value."),
                    QMessageBox::Critical);
    QCOMPARE(window.text("Edit1_13"), QStringLiteral("<b>5</b>"));
}

// The pattern is taken at the first activation only: neither a box that gives the activation
// back nor leaving and re-entering the window takes it again.
void TestWindow::activationTakesThePatternOnce()
{
    WindowFixture window;
    QCOMPARE(window.form().displayPattern(), QStringLiteral("0.####"));
    window.setText("ComboBox7_1", QStringLiteral("0.0"));

    window.type("Edit1_1", QStringLiteral("abc"));
    window.click("Button2");
    QCOMPARE(window.takeBoxes().size(), 1);
    QVERIFY(window.form().isActiveWindow());

    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    window.form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window.form()));

    QCOMPARE(window.form().displayPattern(), QStringLiteral("0.####"));
}

// Destroying the window makes its controls give up focus and close their lists; the events
// that raises (the pattern list ending its edit and picking the matching entry, a size list
// closing) must not reach a handler of the half-destroyed window.
void TestWindow::destroyedWhileShownRunsNoHandler_data()
{
    QTest::addColumn<QString>("list"); // its list is open when the window goes; empty: none
    QTest::addColumn<QString>("typedPattern"); // typed into the pattern list first
    QTest::addRow("visible, pattern being edited") << ""
                                                   << "0.0";
    QTest::addRow("pattern list open") << "ComboBox7_1"
                                       << "0.00";
    QTest::addRow("size list open") << "ComboBox1_1"
                                    << "";
}

void TestWindow::destroyedWhileShownRunsNoHandler()
{
    QFETCH(QString, list);
    QFETCH(QString, typedPattern);

    WindowFixture window;
    if (!typedPattern.isEmpty()) {
        window.showPage("TabSheet8");
        window.type("ComboBox7_1", typedPattern);
        QCOMPARE(window.form().displayPattern(), typedPattern);
    }
    if (!list.isEmpty()) {
        auto *combo = window.w<QComboBox>(qPrintable(list));
        if (list == QLatin1String("ComboBox1_1"))
            window.showPage("TabSheet1");
        combo->showPopup();
        QTRY_VERIFY(combo->view()->isVisible());
        QVERIFY(QApplication::activePopupWidget());
    }
    QVERIFY(window.form().isVisible());
    window.destroyForm();
    QTest::qWait(20);
    COMPARE_NO_BOX(window);
    QVERIFY(!QApplication::activePopupWidget());
}

// The fixture's own guarantee: a box that no check takes fails the test.
void TestWindow::untakenBoxFailsTheTest()
{
    QEXPECT_FAIL("", "the notice below is never taken", Abort);
    WindowFixture window;
    window.click("BitBtn1"); // no flow: the steel page tells the user
}

// A form that lacks a control named by the catalogue stops the window's start with an
// error naming it, where a null control used to be dereferenced on the first list fill.
void TestWindow::missingControlIsNamed_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("part"); // 0 the calculator pages, 1 the flow panel, 2 the settings
    QTest::newRow("tab sheet") << QStringLiteral("TabSheet3") << 0;
    QTest::newRow("size list") << QStringLiteral("ComboBox2_1") << 0;
    QTest::newRow("fill-ratio list") << QStringLiteral("ComboBox5_3") << 0;
    QTest::newRow("mode option") << QStringLiteral("RadioButton5_4") << 0;
    QTest::newRow("OK button") << QStringLiteral("BitBtn6") << 0;
    QTest::newRow("flow field") << QStringLiteral("Edit1_12") << 1;
    QTest::newRow("pattern list") << QStringLiteral("ComboBox7_1") << 2;
    QTest::newRow("formula option") << QStringLiteral("RadioButton7_2") << 2;
}

void TestWindow::missingControlIsNamed()
{
    QFETCH(QString, control);
    QFETCH(int, part);
    WindowFixture window;
    QWidget &form = window.form();
    QWidget *doomed = form.findChild<QWidget *>(control);
    QVERIFY(doomed);
    delete doomed;
    QString message;
    try {
        if (part == 0)
            (void)varnholt::pages::CalculatorPages(&form);
        else if (part == 1)
            (void)varnholt::pages::FlowPanel(&form);
        else
            (void)varnholt::pages::SettingsPage(&form);
    } catch (const varnholt::pages::MissingControl &missing) {
        QCOMPARE(QString::fromStdString(missing.name()), control);
        message = QString::fromUtf8(missing.what());
    }
    QVERIFY2(message.contains(QLatin1Char('\'') + control + QLatin1Char('\'')),
             qPrintable(message));
}

// The start leaves the window aids and the lists of the pages not shown until its first
// paint has ended: that paint draws the very pixels of a window whose start had finished
// before it, and once it has ended the window finishes its start by itself (the page menu
// is there, a list of another page holds its sizes).
void TestWindow::firstPaintDrawsTheFinishedWindow()
{
    varnholt::TForm1 deferred;
    QVERIFY(!deferred.startFinished());
    QVERIFY(!deferred.findChild<QMenu *>(QStringLiteral("PageMenu")));
    auto *otherPagesSizes = deferred.findChild<QComboBox *>(QStringLiteral("ComboBox2_1"));
    QVERIFY(otherPagesSizes && otherPagesSizes->count() == 0);
    const QImage firstFrame = deferred.grab().toImage();
    QVERIFY(!deferred.startFinished());

    varnholt::TForm1 finished;
    finished.finishStart();
    QVERIFY(finished.findChild<QMenu *>(QStringLiteral("PageMenu")));
    const QImage reference = finished.grab().toImage();
    QCOMPARE(firstFrame.size(), reference.size());
    QVERIFY2(firstFrame == reference, "the first frame differs from the finished window's");

    QVERIFY(QTest::qWaitFor([&deferred] { return deferred.startFinished(); }));
    QVERIFY(deferred.findChild<QMenu *>(QStringLiteral("PageMenu")));
    QVERIFY(otherPagesSizes->count() > 0);
}

// What the core reads of a control: the UTF-8 of its text, whether it is ASCII (copied a
// byte a character) or not, a character of two UTF-16 units and a lone surrogate included.
void TestWindow::controlTextsReachTheCoreInUtf8()
{
    const QString texts[] = {
        QString(),
        QStringLiteral(""),
        QStringLiteral("0.####"),
        QStringLiteral("12,5 e-3\t"),
        QString(QChar(0x7f)),
        QString(QChar(0x80)),
        QStringLiteral("1é"),
        QStringLiteral("管径100"),
        QStringLiteral("100管径"),
        QString::fromUtf16(u"\U0001D11E1"),
        QString(QChar(0xd800)) + QLatin1Char('1'),
    };
    for (const QString &text : texts)
        QCOMPARE(varnholt::pages::utf8Text(text), text.toStdString());
}

// A result is written over any other text of the field, whether the field's text and the
// result are ASCII or not, of the same length or not.
void TestWindow::resultReplacesAnyOtherText()
{
    const struct {
        const char *shown;
        const char *written;
    } cases[] = {
        { "", "1.5" },
        { "1.5", "" },
        { "1.5", "1.6" },
        { "1.5", "1.50" },
        { "1.50", "1.5" },
        { "26.95米", "53.89米" },
        { "26.95米", "26.95" },
        { "26.95", "26.95米" },
        { "26.95米", "26.95米" },
        { "米", "é" },
        { "é", "e" },
        { "1.5",
          "1\xff"
          "5" },
    };
    QLineEdit field;
    for (const auto &c : cases) {
        field.setText(QString::fromUtf8(c.shown));
        varnholt::pages::writeResult(&field, c.written);
        QCOMPARE(field.text(), QString::fromUtf8(c.written));
        QCOMPARE(field.cursorPosition(), field.text().size());
    }
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
