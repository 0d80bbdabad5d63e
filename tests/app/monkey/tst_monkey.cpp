// SPDX-License-Identifier: MIT
// A seeded monkey on the real window: random clicks on visible controls, typing and pasting
// any text, page switches, list picks, Enter/Escape/Tab, display patterns, box dismissals and
// right-clicks on the pages' background, whose menu copies the calculation or exports its
// sheet into a scratch folder (under names that exist, lack the suffix or lie in a missing
// folder), all through the window system, so that an open box blocks the window as it does for a
// user. The window is started again whenever it closes. After every action: no box is stuck
// (each fits the screen and has a visible OK button), every box text is one of the program's
// messages, the flow panel is disabled exactly while the partial-flow page is shown, the
// display pattern is the pick list's text, a copied calculation has one caption and one value
// per line, an exported sheet is a PDF and the scratch folder holds no half-written file, and
// (outside the sanitizers) the memory in use
// stays flat and, when a limit is asked for, no action takes longer than it. The longest
// action is always printed; the test suite sets no limit (a busy machine would make it fail by
// chance), scripts/monkey.sh asks for one second.
//
//   VARNHOLT_MONKEY_SEED           the seed (default: from the clock; always printed)
//   VARNHOLT_MONKEY_EVENTS         the number of actions (default 2000)
//   VARNHOLT_MONKEY_ACTION_LIMIT   the longest an action may take, in ms (default: no limit)
//
// A failure prints the seed and the last 50 actions; the same seed replays them.
#include "monkeychecks.h"

#include "app/report/pagemenu.h"
#include "app/window/tform1.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <QScopedValueRollback>

#include <algorithm>
#include <deque>
#include <iterator>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int kHistory = 50;
qint64 environmentNumber(const char *name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok ? value : fallback;
}

// The longest an action may take, in ms; 0: no limit.
qint64 actionLimitMs()
{
    static const qint64 limit = environmentNumber("VARNHOLT_MONKEY_ACTION_LIMIT", 0);
    return limit;
}

QString printable(const QString &text)
{
    QString out;
    for (const QChar c : text.left(40)) {
        if (c.unicode() < 0x20 || (c.unicode() >= 0x200e && c.unicode() <= 0x202e))
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    if (text.size() > 40)
        out += QStringLiteral("…(%1 chars)").arg(text.size());
    return out;
}

} // namespace

class Monkey : public QObject {
    Q_OBJECT

public:
    Monkey(quint64 seed, qint64 events) : m_seed(seed), m_events(events), m_random(seed) { }

    // Runs every action; returns the failure, or an empty string.
    QString run();
    void report() const;

private:
    void step();
    void act();
    void check();
    void fail(const QString &why);
    void startWindow();
    static int openModals();
    void measureHeap();
    void measureWindowCost();

    QWidget *frontWindow() const;
    void clickWidget(QWidget *widget, QPoint at);
    void clickSomething(QWidget *window);
    void keyInto(QWidget *window);
    void typeInto(QWidget *window);
    void pasteInto(QWidget *window);
    void switchPage();
    void rightClickPage();
    void choosePageMenuItem(QMenu *menu);
    void checkCopy();
    void checkExports();
    void dismissBox(QMessageBox *box);
    void countBox(QMessageBox *box, const QString &form);
    QString randomText(int longest);
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    void note(const QString &action);

    quint64 m_seed;
    qint64 m_events;
    std::mt19937_64 m_random;
    std::unique_ptr<varnholt::TForm1> m_form;
    std::deque<QString> m_last;
    QString m_failure;
    qint64 m_done = 0;
    std::vector<int> m_modalAtStart; // the open modal boxes when each running action began
    bool m_starting = false;
    int m_depth = 0; // actions running inside the modal loop of a box opened by another
    qint64 m_nestedMs = 0; // time of the nested actions, not the outer one's own
    qint64 m_longestMs = 0;
    QString m_longestAction;
    int m_restarts = 0;
    int m_boxOpenFor = 0;
    QMap<QString, int> m_boxForms;
    QMap<qint64, std::size_t> m_memory;
    QTemporaryDir m_exports; // where the page menu's sheets go
    bool m_settingClipboard = false; // the clipboard changes for a paste, not by a copy
    bool m_exported = false; // the running action wrote a sheet: no time limit for it
    int m_copies = 0;
    int m_exportsAsked = 0;
    double m_windowCost = 0.0; // heap bytes that one window built and closed leaves
    QEventLoop m_loop;
};

// What building and closing one window leaves on the heap (Qt's per-window bookkeeping,
// about a kilobyte), measured before the actions: the heap check counts growth beyond it.
void Monkey::measureWindowCost()
{
    if (underSanitizers())
        return;
    constexpr int kWarmUp = 20;
    constexpr int kMeasured = 200;
    std::size_t before = 0;
    for (int k = 0; k < kWarmUp + kMeasured; ++k) {
        if (k == kWarmUp) {
            QPixmapCache::clear();
            before = heapInUse();
        }
        startWindow();
        m_form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QPixmapCache::clear();
    const std::size_t after = heapInUse();
    m_windowCost = after > before ? double(after - before) / kMeasured : 0.0;
    qInfo("monkey: one window built and closed leaves %.0f bytes on the heap", m_windowCost);
}

QString Monkey::run()
{
    QElapsedTimer clock;
    measureWindowCost();
    // Every change of the clipboard that the monkey did not make itself is a copy.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &Monkey::checkCopy);
    clock.start();
    startWindow();
    QTimer::singleShot(0, this, &Monkey::step);
    m_loop.exec();
    m_form.reset();
    measureHeap();
    const double seconds = clock.elapsed() / 1000.0;
    qInfo("monkey: seed %llu, %lld actions in %.1f s (%.0f per second), %d restarts", m_seed,
          m_done, seconds, m_done / (seconds > 0 ? seconds : 1), m_restarts);
    return m_failure;
}

void Monkey::report() const
{
    qInfo("monkey: longest action %lld ms: %s", m_longestMs, qPrintable(m_longestAction));
    qInfo("monkey: %d calculations copied, %d sheets exported or tried", m_copies, m_exportsAsked);
    for (auto it = m_boxForms.cbegin(); it != m_boxForms.cend(); ++it)
        qInfo("monkey: box %s: %d", qPrintable(it.key()), it.value());
    for (auto it = m_memory.cbegin(); it != m_memory.cend(); ++it)
        qInfo("monkey: heap in use after %lld actions, without the windows' own: %zu bytes",
              it.key(), it.value());
}

int Monkey::openModals()
{
    int open = 0;
    const QList<QWidget *> tops = QApplication::topLevelWidgets();
    for (const QWidget *top : tops)
        open += top->isVisible() && top->isModal();
    return open;
}

void Monkey::startWindow()
{
    const QScopedValueRollback<bool> starting(m_starting, true);
    m_form = std::make_unique<varnholt::TForm1>();
    m_form->show();
    if (!QTest::qWaitForWindowExposed(m_form.get()))
        fail(QStringLiteral("the window was not exposed"));
    m_form->activateWindow();
    (void)QTest::qWaitForWindowActive(m_form.get(), 1000);
    // The page menu and the other aids come once the first paint has ended.
    if (!QTest::qWaitFor([this] { return m_form->startFinished(); }))
        fail(QStringLiteral("the window did not finish its start after its first paint"));
    // The sheet goes into the scratch folder: to a name that may exist already, without the
    // suffix, in a folder that does not exist, or nowhere (the dialog cancelled).
    if (auto *menu = m_form->findChild<varnholt::report::PageMenu *>())
        menu->setPathChooser([this](QWidget *, const QString &) {
            static const char *const names[]
                = { "sheet.pdf", "sheet", "other.pdf", "missing/sheet.pdf", "" };
            const QString name = QLatin1String(names[below(int(std::size(names)))]);
            note(QStringLiteral("export to \"%1\"").arg(name));
            ++m_exportsAsked;
            m_exported = true;
            return name.isEmpty() ? QString() : QDir(m_exports.path()).filePath(name);
        });
}

void Monkey::step()
{
    if (!m_failure.isEmpty() || m_done >= m_events) {
        // Close what is still open, so that every waiting action returns.
        if (m_depth == 0)
            return m_loop.quit();
        const QList<QWidget *> tops = QApplication::topLevelWidgets();
        for (QWidget *top : tops)
            if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
                box->done(QMessageBox::Ok);
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        QTimer::singleShot(10, this, &Monkey::step);
        return;
    }
    // Sending an event lets the queue run, which may bring the next action inside this one:
    // it waits unless this one opened a box and waits in its modal loop.
    if (m_starting || (!m_modalAtStart.empty() && openModals() <= m_modalAtStart.back())) {
        QTimer::singleShot(1, this, &Monkey::step);
        return;
    }
    // The next action is due also while this one waits in a box's modal loop.
    QTimer::singleShot(0, this, &Monkey::step);
    ++m_done;
    if (m_done % 10000 == 0)
        qInfo("monkey: %lld actions", m_done);
    ++m_depth;
    m_modalAtStart.push_back(openModals());
    const qint64 nestedBefore = m_nestedMs;
    QElapsedTimer clock;
    clock.start();
    act();
    m_modalAtStart.pop_back();
    const qint64 total = clock.elapsed();
    const qint64 own = total - (m_nestedMs - nestedBefore);
    --m_depth;
    if (m_depth > 0)
        m_nestedMs += total;
    if (own > m_longestMs) {
        m_longestMs = own;
        m_longestAction = m_last.empty() ? QString() : m_last.back();
    }
    // A sheet of pasted 32767-character fields takes pages; writing it is no reaction to a key.
    const bool exported = std::exchange(m_exported, false);
    if (actionLimitMs() > 0 && own > actionLimitMs() && !underSanitizers() && !exported)
        fail(QStringLiteral("an action took %1 ms").arg(own));
    check();
}

QWidget *Monkey::frontWindow() const
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return m_form.get();
}

void Monkey::act()
{
    QWidget *front = frontWindow();
    auto *box = qobject_cast<QMessageBox *>(front);
    const int roll = below(100);
    if (box && (roll < 40 || m_boxOpenFor > 5))
        return dismissBox(box);
    if (auto *menu = qobject_cast<QMenu *>(front);
        menu && menu->objectName() == QLatin1String("PageMenu") && roll < 60)
        return choosePageMenuItem(menu);
    if (!box && below(100) == 0)
        return rightClickPage();
    if (roll < 40)
        return clickSomething(front);
    if (roll < 55)
        return typeInto(front);
    if (roll < 65)
        return pasteInto(front);
    if (roll < 75 && !box)
        return switchPage();
    return keyInto(front);
}

void Monkey::note(const QString &action)
{
    m_last.push_back(QStringLiteral("#%1 %2").arg(m_done).arg(action));
    if (m_last.size() > kHistory)
        m_last.pop_front();
}

void Monkey::clickWidget(QWidget *widget, QPoint at)
{
    QWidget *top = widget->window();
    QWindow *handle = top->windowHandle();
    if (!handle)
        return;
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, widget->mapTo(top, at));
}

void Monkey::clickSomething(QWidget *window)
{
    QList<QWidget *> targets;
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *w : children) {
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)
            || qobject_cast<QComboBox *>(w) || qobject_cast<QTabBar *>(w)
            || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QAbstractItemView *>(w);
        if (control && w->isVisible() && w->isEnabled())
            targets << w;
    }
    if (targets.isEmpty())
        return;
    QWidget *target = targets[below(int(targets.size()))];
    // The Close button is one control among many; pressed at its share, the window would
    // seldom live long enough to be used.
    if (target->objectName() == QLatin1String("BitBtn0") && below(10) != 0)
        return;
    // Aim at the part of the control that shows (the scrolling notices reach below the
    // window).
    const QRect shown = target->visibleRegion().boundingRect();
    if (shown.isEmpty())
        return;
    QPoint at = shown.center();
    if (auto *view = qobject_cast<QAbstractItemView *>(target)) {
        const QRect visible = view->viewport()->rect();
        at = view->viewport()->mapTo(view, QPoint(visible.width() / 2, below(visible.height())));
    }
    note(QStringLiteral("click %1 (%2)")
             .arg(target->objectName(), QLatin1String(target->metaObject()->className())));
    clickWidget(target, at);
}

void Monkey::keyInto(QWidget *window)
{
    static const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char *name;
    } keys[] = { { Qt::Key_Return, Qt::NoModifier, "Enter" },
                 { Qt::Key_Escape, Qt::NoModifier, "Escape" },
                 { Qt::Key_Tab, Qt::NoModifier, "Tab" },
                 { Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab" },
                 { Qt::Key_Down, Qt::NoModifier, "Down" },
                 { Qt::Key_Up, Qt::NoModifier, "Up" },
                 { Qt::Key_Space, Qt::NoModifier, "Space" },
                 { Qt::Key_Backspace, Qt::NoModifier, "Backspace" },
                 { Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z" },
                 { Qt::Key_C, Qt::NoModifier, "C" },
                 { Qt::Key_C, Qt::AltModifier, "Alt+C" } };
    // Closing keys are rarer than the others, so that a window lives long enough to be used.
    int k = below(int(std::size(keys)) - 2);
    if (below(100) == 0)
        k = int(std::size(keys)) - 1 - below(2);
    note(QStringLiteral("key %1 into %2").arg(QLatin1String(keys[k].name), window->objectName()));
    if (QWindow *handle = window->windowHandle())
        QTest::keyClick(handle, keys[k].key, keys[k].mods);
}

QString Monkey::randomText(int longest)
{
    static const QString alphabet = QStringLiteral("0123456789.,eE+-# ;'\"x%") + QChar(0)
        + QStringLiteral("\t\r\n\u200F\u200E\u202B１٣给水");
    static const QStringList samples{ "100",    "0.5",  "1e400", "1e-400",   "nan",
                                      "0.####", "0.00", "#,##0", "0.000E+00" };
    if (below(3) == 0)
        return samples[below(int(samples.size()))];
    const int length = below(4) == 0 ? below(longest + 1) : below(12);
    QString text;
    text.reserve(length);
    const bool digitsOnly = below(2) == 0;
    for (int i = 0; i < length; ++i)
        text += digitsOnly ? QChar(u'0' + below(10)) : alphabet[below(int(alphabet.size()))];
    return text;
}

void Monkey::typeInto(QWidget *window)
{
    const QString text = randomText(12);
    note(QStringLiteral("type \"%1\" into %2")
             .arg(printable(text),
                  QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                              : QString()));
    QWindow *handle = window->windowHandle();
    if (!handle)
        return;
    for (const QChar c : text) {
        if (!frontWindow() || frontWindow()->windowHandle() != handle)
            break; // a box opened (Enter) or the window closed
        QTest::sendKeyEvent(QTest::Click, handle, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void Monkey::pasteInto(QWidget *window)
{
    const int roll = below(20);
    QString text = randomText(300);
    if (roll == 0) {
        // A field's limit of characters, as one unbroken run or as words that wrap.
        text = QString(32767, QChar(u'0' + below(10)));
        if (below(2) == 0)
            for (qsizetype i = below(8) + 1; i < text.size(); i += below(8) + 1)
                text[i] = QLatin1Char(' ');
    } else if (roll == 1)
        text = QString(200000, QLatin1Char('7'));
    {
        const QScopedValueRollback<bool> own(m_settingClipboard, true);
        QGuiApplication::clipboard()->setText(text);
    }
    note(QStringLiteral("paste \"%1\" into %2")
             .arg(printable(text),
                  QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                              : QString()));
    if (QWindow *handle = window->windowHandle())
        QTest::keyClick(handle, Qt::Key_V, Qt::ControlModifier);
}

void Monkey::switchPage()
{
    auto *tabs = m_form->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    QTabBar *bar = tabs->tabBar();
    const int index = below(bar->count());
    note(QStringLiteral("page %1").arg(index));
    clickWidget(bar, bar->tabRect(index).center());
}

// A right-click on something of the shown page that is no control: a label, a panel, a
// picture or the bare page, where the page's own menu opens.
void Monkey::rightClickPage()
{
    auto *tabs = m_form->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    QWidget *page = tabs->currentWidget();
    QList<QWidget *> targets{ page };
    const QList<QWidget *> children = page->findChildren<QWidget *>();
    for (QWidget *w : children) {
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)
            || qobject_cast<QComboBox *>(w) || qobject_cast<QPlainTextEdit *>(w)
            || qobject_cast<QAbstractItemView *>(w) || w->focusPolicy() != Qt::NoFocus;
        if (!control && w->isVisible())
            targets << w;
    }
    QWidget *target = targets[below(int(targets.size()))];
    const QRect shown = target->visibleRegion().boundingRect();
    if (shown.isEmpty())
        return;
    note(QStringLiteral("right-click %1").arg(target->objectName()));
    QWidget *top = target->window();
    if (QWindow *handle = top->windowHandle())
        QTest::mouseClick(handle, Qt::RightButton, Qt::NoModifier,
                          target->mapTo(top, shown.center()));
}

// The page menu's copy or export item, by keyboard; or the menu closed with Escape.
void Monkey::choosePageMenuItem(QMenu *menu)
{
    const int item = below(5); // copy 0-2, export 3, Escape 4
    note(QStringLiteral("page menu: %1")
             .arg(item < 3       ? QStringLiteral("copy")
                      : item < 4 ? QStringLiteral("export")
                                 : QStringLiteral("Escape")));
    QWindow *handle = menu->windowHandle();
    if (!handle)
        return;
    if (item == 4)
        return QTest::keyClick(handle, Qt::Key_Escape);
    for (int k = 0; k <= (item < 3 ? 0 : 1); ++k)
        QTest::keyClick(handle, Qt::Key_Down);
    QTest::keyClick(handle, Qt::Key_Return);
}

// Whatever the fields hold (the monkey pastes tabs and line breaks), a copy is the page's
// caption, perhaps the stale notice, then one caption, a tab and a value per line.
void Monkey::checkCopy()
{
    if (m_settingClipboard)
        return; // the monkey's own text, to paste
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return; // emptied between windows
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() < 3 || !lines.takeLast().isEmpty())
        return fail(QStringLiteral("a copy of the wrong shape: %1").arg(printable(text)));
    lines.removeFirst();
    if (lines.first() == varnholt::report::staleNotice())
        lines.removeFirst();
    for (const QString &line : lines)
        if (line.count(QLatin1Char('\t')) != 1)
            return fail(QStringLiteral("a copied line without one tab: %1").arg(printable(line)));
    ++m_copies;
}

// The scratch folder holds finished sheets only: no file that a failed or cancelled export
// left behind, and nothing but a PDF under a sheet's name.
void Monkey::checkExports()
{
    const QFileInfoList files
        = QDir(m_exports.path())
              .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &file : files) {
        if (file.fileName() != QLatin1String("sheet.pdf")
            && file.fileName() != QLatin1String("other.pdf"))
            return fail(QStringLiteral("the export folder holds %1").arg(file.fileName()));
        QFile sheet(file.filePath());
        if (!sheet.open(QIODevice::ReadOnly) || sheet.read(5) != "%PDF-")
            return fail(QStringLiteral("%1 is no PDF").arg(file.fileName()));
    }
}

void Monkey::dismissBox(QMessageBox *box)
{
    // The question whether to replace a sheet is answered either way.
    if (!box->button(QMessageBox::Ok) && box->button(QMessageBox::Yes)) {
        countBox(box, messageForm(box->text()));
        QAbstractButton *answer = box->button(below(2) ? QMessageBox::Yes : QMessageBox::No);
        note(QStringLiteral("%1 of box \"%2\"").arg(answer->text(), printable(box->text())));
        clickWidget(answer, answer->rect().center());
        return;
    }
    QAbstractButton *ok = box->button(QMessageBox::Ok);
    if (!ok || !ok->isVisible())
        return fail(QStringLiteral("a box without a visible OK button: %1").arg(box->text()));
    countBox(box, messageForm(box->text()));
    note(QStringLiteral("OK of box \"%1\"").arg(printable(box->text())));
    clickWidget(ok, ok->rect().center());
    if (box->isVisible() && QApplication::activeModalWidget() == box && m_boxOpenFor > 10)
        fail(QStringLiteral("the box stays open after its OK button: %1").arg(box->text()));
}

void Monkey::countBox(QMessageBox *box, const QString &form)
{
    if (box->property("monkeyCounted").toBool())
        return;
    box->setProperty("monkeyCounted", true);
    ++m_boxForms[form.isEmpty() ? QStringLiteral("(none of the forms)") : form];
}

void Monkey::check()
{
    const QWidget *modal = QApplication::activeModalWidget();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QList<QWidget *> tops = QApplication::topLevelWidgets();
    for (QWidget *top : tops) {
        auto *box = qobject_cast<QMessageBox *>(top);
        if (!box || !box->isVisible())
            continue;
        const QString form = messageForm(box->text());
        if (form.isEmpty())
            return fail(QStringLiteral("a box with the text \"%1\"").arg(printable(box->text())));
        countBox(box, form);
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        if (!ok)
            ok = box->button(QMessageBox::No); // the question whether to replace a sheet
        const QRect okOnScreen(ok ? ok->mapToGlobal(QPoint(0, 0)) : QPoint(),
                               ok ? ok->size() : QSize());
        if (!ok || !ok->isVisible() || !screen.contains(okOnScreen))
            return fail(QStringLiteral("the OK button of \"%1\" lies off the screen")
                            .arg(printable(box->text())));
    }
    m_boxOpenFor = modal ? m_boxOpenFor + 1 : 0;
    if (!modal)
        checkExports();

    if (!m_form->isVisible()) {
        if (m_depth == 0 && !modal) {
            note(QStringLiteral("window closed: started again"));
            m_form.reset();
            ++m_restarts;
            measureHeap();
            startWindow();
        }
        return;
    }
    if (!modal) {
        auto *tabs = m_form->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        const bool partial = tabs->currentWidget()->objectName() == QLatin1String("TabSheet5");
        for (const char *name : { "Edit1_1", "Edit1_12", "Edit1_13", "Button1", "Button2" }) {
            auto *w = m_form->findChild<QWidget *>(QLatin1String(name));
            if (w->isEnabled() == partial)
                return fail(QStringLiteral("%1 is %2 on page %3")
                                .arg(QLatin1String(name),
                                     w->isEnabled() ? QStringLiteral("enabled")
                                                    : QStringLiteral("disabled"),
                                     tabs->currentWidget()->objectName()));
        }
        auto *patterns = m_form->findChild<QComboBox *>(QStringLiteral("ComboBox7_1"));
        if (m_form->displayPattern() != patterns->currentText())
            return fail(
                QStringLiteral("display pattern \"%1\", pick list \"%2\"")
                    .arg(printable(m_form->displayPattern()), printable(patterns->currentText())));
    }
}

// The heap is measured between two windows, with the clipboard and Qt's pixmap cache empty:
// what a window holds (pasted texts, their undo history) goes with it, and the cache (which
// keeps every window's icons drawn at their sizes under keys of their own, up to its limit of
// 10 MB) is bounded by Qt, so that what is left over is what the program keeps, and a leak
// shows as growth from one mark to the next.
void Monkey::measureHeap()
{
    if (underSanitizers())
        return; // the sanitizer's allocator keeps freed blocks in quarantine
    for (const qint64 mark : { 10000LL, 100000LL, 1000000LL }) {
        if (m_done < mark || m_memory.contains(mark))
            continue;
        QGuiApplication::clipboard()->clear();
        QPixmapCache::clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const std::size_t heap = heapInUse();
        const double windows = m_windowCost * m_restarts;
        m_memory[mark] = heap - std::min(heap, std::size_t(windows));
        qInfo("monkey: heap in use after %lld actions: %zu bytes, %zu without the %d windows' "
              "own %.0f",
              mark, heap, m_memory[mark], m_restarts, windows);
    }
    if (m_memory.contains(100000) && m_memory.contains(10000)) {
        const double grown = double(m_memory[100000]) / double(m_memory[10000]);
        if (grown > 1.1 || grown < 0.9)
            fail(QStringLiteral("heap in use (without the windows' own) went from %1 to %2 bytes")
                     .arg(m_memory[10000])
                     .arg(m_memory[100000]));
    }
}

void Monkey::fail(const QString &why)
{
    if (!m_failure.isEmpty())
        return;
    QStringList lines{ QStringLiteral("seed %1: %2").arg(m_seed).arg(why),
                       QStringLiteral("the last actions:") };
    for (const QString &action : m_last)
        lines << action;
    m_failure = lines.join(QLatin1Char('\n'));
}

class MonkeyTest : public QObject {
    Q_OBJECT

private slots:
    void randomActions();
};

void MonkeyTest::randomActions()
{
    QLocale::setDefault(QLocale::c());
    QApplication::setQuitOnLastWindowClosed(false);
    const auto seed = quint64(
        environmentNumber("VARNHOLT_MONKEY_SEED", QDateTime::currentMSecsSinceEpoch() % 1000000));
    const qint64 events = environmentNumber("VARNHOLT_MONKEY_EVENTS", 2000);
    qInfo("monkey: seed %llu, %lld actions (VARNHOLT_MONKEY_SEED=%llu to replay)", seed, events,
          seed);
    Monkey monkey(seed, events);
    const QString failure = monkey.run();
    monkey.report();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

QTEST_MAIN(MonkeyTest)
#include "tst_monkey.moc"
