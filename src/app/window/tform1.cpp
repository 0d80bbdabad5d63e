// SPDX-License-Identifier: MIT
// The main window: start-up, the wiring of every event to its handler through one guarded
// boundary, the error box and the notices, the keyboard (default buttons and the Close
// accelerator) and the number services that the pages share.
#include "app/window/tform1.h"

#include "app/access/fieldaccessible.h"
#include "app/access/fieldlook.h"
#include "app/pages/calculatorpages.h"
#include "app/pages/designmarks.h"
#include "app/pages/pagepictures.h"
#include "app/pages/pagetable.h"
#include "app/pages/settingspage.h"
#include "app/report/pagemenu.h"
#include "app/widgets/windowfont.h"
#include "app/window/tabstyles.h"
#include "app/window/windowkeys.h"
#include "ui_tform1.h"

#include "app/widgets/localnumbers.h"
#include "app/widgets/longtextguard.h"
#include "app/widgets/messagebox.h"
#include "app/window/windowaids.h"

#include "common/numbers/errors.h"
#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"
#include "hydraulics/design/designchecks.h"
#include "hydraulics/pages/flowconversion.h"
#include "hydraulics/record/pagerecord.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <exception>

namespace {

const QString kTitle = QStringLiteral("Varnholt");
constexpr int kClientWidth = 536;
constexpr int kClientHeight = 348;
constexpr int kTimerIntervalMs = 100;
constexpr int kNoticeLowestTop = -450; // a top below this starts the notice again
constexpr int kNoticeRestartTop = 140;

} // namespace

namespace varnholt {

// Every control event and its handler. A click, a change of the pattern list and the timer
// are connected once at start; showing and leaving a page and a click into a field are
// looked up here when they happen.
std::vector<TForm1::Wire> TForm1::wires()
{
    std::vector<Wire> wires{
        // The first activation of the window, and the user's edits and picks in the pattern
        // list.
        { "Form1", Trigger::Activate, [](TForm1 &w) { w.takeDisplayPattern(); } },
        { settingEntry(SettingId::Precision).control, Trigger::PatternChange,
          [](TForm1 &w) { w.takeDisplayPattern(); } },
    };
    // The OK buttons of the pages, the options of a page's modes, and the flow panel, which
    // a page with a flow field of its own does not use.
    for (const PageEntry &page : pageCatalogue()) {
        const PageId id = page.id;
        wires.push_back(
            { page.okButton, Trigger::Click, [id](TForm1 &w) { w.calculatePage(id); } });
        if (const PageFieldEntry *modes = findField(page, FieldRole::Mode))
            for (std::size_t k = 0; k < modes->options.size(); ++k) {
                const int mode = static_cast<int>(k) + 1;
                wires.push_back({ modes->options[k], Trigger::Click,
                                  [id, mode](TForm1 &w) { w.choosePageMode(id, mode); } });
            }
        if (!page.usesFlowPanel) {
            wires.push_back(
                { page.tab, Trigger::PageShow, [](TForm1 &w) { w.setFlowPanelEnabled(false); } });
            wires.push_back(
                { page.tab, Trigger::PageExit, [](TForm1 &w) { w.setFlowPanelEnabled(true); } });
        }
    }
    // The flow panel.
    wires.push_back(
        { flowPanelControls().clearButton, Trigger::Click, [](TForm1 &w) { w.clearFlow(); } });
    wires.push_back(
        { flowPanelControls().convertButton, Trigger::Click, [](TForm1 &w) { w.convertFlow(); } });
    for (const FlowUnitEntry &unit : flowUnits()) {
        const char *name = unit.control;
        wires.push_back({ name, Trigger::FieldClick, [name](TForm1 &w) { w.selectText(name); } });
    }
    // The settings page and the window.
    wires.push_back({ settingsPageControls().defaultButton, Trigger::Click,
                      [](TForm1 &w) { w.restoreDefaultSettings(); } });
    wires.push_back({ "Timer1", Trigger::Tick, [](TForm1 &w) { w.scrollNotices(); } });
    wires.push_back({ "BitBtn0", Trigger::Click, [](TForm1 &w) { w.close(); } });
    return wires;
}

TForm1::TForm1(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TForm1>())
{
    access::installFieldAccess(); // before the first field: a listening reader asks at once
    registerWindowResources(); // before the layout names its pictures
    loadWindowFont(); // the form's font
    ui->setupUi(this);
    setGlyphs(this);
    access::installFieldFrames(this);
    decodePicturesWhenShown(ui->PageControl1);
    compactPageTabs(ui->PageControl1, this);
    fusionNoticeTabs(ui->PageControl2, this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kClientWidth, kClientHeight);
    // Every control of the catalogue is looked up from here on: in one index of the form.
    const pages::ControlIndex index(this);
    m_flowPanel = std::make_unique<pages::FlowPanel>(this);
    m_settingsPage = std::make_unique<pages::SettingsPage>(this);
    m_pages = std::make_unique<pages::CalculatorPages>(this);
    // The shown page's lists now, the others' after the first paint (finishStart).
    m_pages->fillLists(ui->PageControl1->currentWidget());

    // The pattern list follows the user's typing as typed, without completion from its items.
    m_settingsPage->patternList()->setCompleter(nullptr);
    m_settingsPage->patternList()->setInsertPolicy(QComboBox::NoInsert);
    // The notice texts show a cross-hair over their text too, not only over their frame.
    ui->Memo1->viewport()->setCursor(Qt::CrossCursor);
    ui->Memo2->viewport()->setCursor(Qt::CrossCursor);
    guardLongTextLayout(ui->Memo1);
    guardLongTextLayout(ui->Memo2);
    ui->UpDown1->setBuddy(m_settingsPage->wallThickness());
    ui->UpDown1->setRange(4, 14);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kTimerIntervalMs);

    takeLocale();
    wireHandlers();
    m_pageShown = ui->PageControl1->currentWidget();
    qApp->installEventFilter(this);
    m_timer->start();
}

void TForm1::finishStart()
{
    if (m_startFinished)
        return;
    m_startFinished = true;
    for (QComboBox *list : m_pages->fillLists())
        localiseEntries(list, m_locale);
    varnholt::installWindowAids(this); // keyboard path, screen-reader names, page menu
    if (auto *menu = findChild<report::PageMenu *>())
        connect(menu, &report::PageMenu::serviceChosen, this,
                [this](QWidget *tab) { runGuarded([tab](TForm1 &w) { w.recheckPage(tab); }); });
}

// Closing the window still raises events in its controls (leaving the pattern list ends its
// edit and may pick the matching item); none of them may reach a handler once the window
// is being destroyed.
TForm1::~TForm1()
{
    qApp->removeEventFilter(this);
    const QList<QObject *> controls = findChildren<QObject *>();
    for (QObject *control : controls)
        disconnect(control, nullptr, this, nullptr);
}

void TForm1::wireHandlers()
{
    m_wires = wires();
    for (const Wire &wire : m_wires) {
        QObject *source = pages::ControlIndex::find(this, wire.objectName);
        if (!source)
            source = findChild<QObject *>(QLatin1String(wire.objectName));
        if (!source && wire.trigger != Trigger::Activate)
            throw pages::MissingControl(wire.objectName, "QObject");
        const Handler *handler = &wire.handler;
        const auto run = [this, handler] { runGuarded(*handler); };
        if (wire.trigger == Trigger::Click) {
            connect(qobject_cast<QAbstractButton *>(source), &QAbstractButton::clicked, this, run);
        } else if (wire.trigger == Trigger::PatternChange) {
            // The user's edits and picks, not the program's setText.
            auto *list = qobject_cast<QComboBox *>(source);
            connect(list->lineEdit(), &QLineEdit::textEdited, this, run);
            connect(list, &QComboBox::activated, this, run);
        } else if (wire.trigger == Trigger::Tick) {
            connect(qobject_cast<QTimer *>(source), &QTimer::timeout, this, run);
        }
    }

    // The page that leaves the front first, then the one that comes to it.
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, [this] {
        finishStart();
        QWidget *previous = m_pageShown;
        m_pageShown = ui->PageControl1->currentWidget();
        if (previous == m_pageShown)
            return;
        dispatch(previous, Trigger::PageExit);
        dispatch(m_pageShown, Trigger::PageShow);
    });
}

void TForm1::dispatch(const QObject *source, Trigger trigger)
{
    if (!source)
        return;
    for (const Wire &wire : m_wires)
        if (wire.trigger == trigger && source->objectName() == QLatin1String(wire.objectName))
            runGuarded(wire.handler);
}

void TForm1::runGuarded(const Handler &handler)
{
    try {
        handler(*this);
    } catch (const varnholt::CalcError &error) {
        showError(QString::fromStdString(error.message()));
    } catch (const std::exception &error) {
        // Anything else as a last resort.
        showError(QString::fromUtf8(error.what()));
    }
}

void TForm1::showError(const QString &message)
{
    const QString text = QString::fromStdString(varnholt::errorBoxText(message.toStdString()));
    showMessageBox(this, QMessageBox::Critical, kTitle, text);
}

void TForm1::notice(const QString &text)
{
    showMessageBox(this, QMessageBox::NoIcon, kTitle, text);
}

void TForm1::apply(const PageOutcome &outcome, const pages::FieldMap &fields)
{
    for (const varnholt::PageEvent &event : outcome.events) {
        if (event.kind == varnholt::PageEvent::Kind::Notice)
            notice(QString::fromStdString(event.text));
        else if (QLineEdit *field = fields[static_cast<std::size_t>(event.field)])
            pages::writeResult(field, event.text);
    }
    if (outcome.end == varnholt::PageEnd::Notice)
        notice(QString::fromStdString(outcome.message));
    else if (outcome.end == varnholt::PageEnd::Error)
        showError(QString::fromStdString(outcome.message));
}

// The separators of the default locale: the user's regional settings, unless the program
// has set a default (the tests set C). The program's own number texts follow them; the
// ratio only while it is still the default.
void TForm1::takeLocale()
{
    const varnholt::NumberLocale previous = m_locale;
    const QLocale locale;
    m_locale.decimalSeparator = locale.decimalPoint().toStdString();
    m_locale.thousandSeparator = locale.groupSeparator().toStdString();
    m_settingsPage->takeLocale(previous, m_locale);
    for (QComboBox *list : m_pages->fillRatioLists())
        localiseEntries(list, m_locale);
}

bool TForm1::event(QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_startFinished && !m_finishQueued) {
        // Once this paint, the window's first, has ended.
        m_finishQueued = true;
        QMetaObject::invokeMethod(this, &TForm1::finishStart, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::Show && !m_shownOnce)
        firstShow();
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::LocaleChange:
        takeLocale();
        break;
    case QEvent::Show:
    case QEvent::WindowActivate:
        // The window's activation event occurs once, when it is first shown; a closing box
        // that gives the activation back does not raise it again.
        if (!m_activated) {
            m_activated = true;
            dispatch(this, Trigger::Activate);
        }
        break;
    default:
        break;
    }
    return handled;
}

void TForm1::firstShow()
{
    m_shownOnce = true;
    if (const QScreen *screen
        = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // The tabs start with the focus, and show its mark as after a Tab: styles draw it only
    // once the keyboard has moved the focus in the window.
    setAttribute(Qt::WA_KeyboardFocusChange);
    ui->PageControl1->setFocus(Qt::OtherFocusReason);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride
        && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this)
        return QWidget::eventFilter(watched, event);

    if (type == QEvent::MouseButtonRelease) {
        // A click into a flow field selects its whole text, also when it has the focus.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton
            && widget->rect().contains(mouse->position().toPoint()))
            dispatch(widget, Trigger::FieldClick);
        return false;
    }

    // An open list keeps its own keys: Enter there picks, Escape closes it.
    if (QApplication::activePopupWidget())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (type == QEvent::ShortcutOverride) {
        // Alt+C is handled as a key press below, not by the button's mnemonic.
        if (isAltC(key)) {
            key->accept();
            return true;
        }
        return false;
    }
    return handleKey(widget, key);
}

bool TForm1::handleKey(QWidget *target, QKeyEvent *key)
{
    if (isAltC(key) || (isPlainC(key) && takesNoText(target))) {
        ui->BitBtn0->click();
        return true;
    }
    if (!isEnterKey(key) || qobject_cast<QPlainTextEdit *>(target))
        return false;
    if (QAbstractButton *button = pushButtonOf(target)) {
        button->click();
        return true;
    }
    if (QAbstractButton *ok = pageOkButton(); ok && ok->isEnabled())
        ok->click();
    return true;
}

QAbstractButton *TForm1::pageOkButton() const
{
    const PageEntry *page = m_pages->pageOf(ui->PageControl1->currentWidget());
    return page ? m_pages->okButton(page->id) : nullptr;
}

// ---- The pages.

void TForm1::takeDisplayPattern()
{
    m_displayPattern = m_settingsPage->patternList()->currentText();
}

void TForm1::calculatePage(PageId id)
{
    const PageEntry &page = pageEntry(id);
    PageTexts texts = m_pages->texts(id);
    pages::FieldMap fields{};
    if (page.usesFlowPanel) {
        texts.flow = m_flowPanel->texts();
        fields = m_flowPanel->fields();
    }
    texts.settings = pageSettings();
    m_pages->addFields(id, fields);
    // The concrete pages check the service chosen in their menu; the window gives no velocity
    // range to the pressure pages, which so have no checks.
    CalculationOptions options;
    if (pages::offersService(page))
        options.design = pages::designOptionsOf(pages::pageService(m_pages->tab(id), page));
    std::optional<PageRecord> &record = m_records[static_cast<std::size_t>(id)];
    record = calculateRecord(page, std::move(texts), options);
    apply(record->outcome, fields);
    showRecordChecks(id);
}

void TForm1::showRecordChecks(PageId id)
{
    const PageEntry &page = pageEntry(id);
    const std::optional<PageRecord> &record = m_records[static_cast<std::size_t>(id)];
    if (!record)
        return;
    QWidget *tab = m_pages->tab(id);
    const QString service = pages::offersService(page) && record->outcome.end == PageEnd::Done
        ? pages::serviceText(pages::pageService(tab, page))
        : QString();
    pages::showChecks(
        tab, record->checks,
        { m_pages->field(id, FieldRole::Velocity), m_pages->field(id, FieldRole::Gradient),
          m_pages->field(id, FieldRole::FillRatio), m_pages->field(id, FieldRole::Size) },
        service);
}

void TForm1::recheckPage(QWidget *tab)
{
    const PageEntry *page = m_pages->pageOf(tab);
    if (!page)
        return;
    std::optional<PageRecord> &record = m_records[static_cast<std::size_t>(page->id)];
    if (!record)
        return;
    checkRecord(*record, pages::designOptionsOf(pages::pageService(tab, *page)));
    showRecordChecks(page->id);
}

void TForm1::choosePageMode(PageId id, int mode)
{
    m_pages->chooseMode(id, mode);
}

void TForm1::setFlowPanelEnabled(bool enabled)
{
    m_flowPanel->setEnabled(enabled);
}

void TForm1::clearFlow()
{
    m_flowPanel->clear();
}

void TForm1::convertFlow()
{
    apply(varnholt::convertFlow(m_flowPanel->texts(), pageSettings()), m_flowPanel->fields());
}

void TForm1::selectText(const char *objectName)
{
    if (auto *field = findChild<QLineEdit *>(QLatin1String(objectName)))
        field->selectAll();
}

void TForm1::restoreDefaultSettings()
{
    m_displayPattern = m_settingsPage->restoreDefaults(m_locale);
}

PageSettings TForm1::pageSettings() const
{
    return m_settingsPage->settings(m_displayPattern, m_locale);
}

// The notices of the tools page scroll up, and start again from below once gone.
void TForm1::scrollNotices()
{
    QWidget *const notices[] = { ui->Memo1, ui->Memo2 };
    for (QWidget *notice : notices)
        notice->move(notice->x(), notice->y() - 1);
    for (QWidget *notice : notices)
        if (notice->y() < kNoticeLowestTop)
            notice->move(notice->x(), kNoticeRestartTop);
}

} // namespace varnholt
