// SPDX-License-Identifier: MIT
// The main window: start-up, the wiring of every event to its handler through one guarded
// boundary, the error box and the notices, the keyboard (default buttons and the Close
// accelerator) and the number services that the pages share.
#include "app/window/tform1.h"

#include "app/pages/pagepictures.h"
#include "app/window/windowfont.h"
#include "ui_tform1.h"

#include "app/widgets/localnumbers.h"
#include "app/widgets/longtextguard.h"
#include "app/widgets/messagebox.h"
#include "app/window/windowaids.h"

#include "common/numbers/errors.h"
#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"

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
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <exception>

using Material = varnholt::PressureMaterial;

namespace {

const QString kTitle = QStringLiteral("Varnholt");
constexpr int kClientWidth = 536;
constexpr int kClientHeight = 348;
constexpr int kTimerIntervalMs = 100;

bool isEnterKey(const QKeyEvent *key)
{
    constexpr Qt::KeyboardModifiers chording
        = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && !(key->modifiers() & chording);
}

bool isAltC(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return key->key() == Qt::Key_C && mods == Qt::AltModifier;
}

bool isPlainC(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return key->key() == Qt::Key_C && (mods == Qt::NoModifier || mods == Qt::ShiftModifier);
}

// A button that Enter presses itself; radio buttons count as plain controls.
QAbstractButton *pushButtonOf(QWidget *widget)
{
    if (qobject_cast<QPushButton *>(widget) || qobject_cast<QToolButton *>(widget))
        return static_cast<QAbstractButton *>(widget);
    return nullptr;
}

// A control that takes no typed characters, where C alone presses Close.
bool takesNoText(QWidget *widget)
{
    return qobject_cast<QTabBar *>(widget) || qobject_cast<QAbstractButton *>(widget);
}

// The eight page captions stand side by side on the 536-pixel bar of the page control, in
// full: narrower tab margins than the platform style's.
class CompactTabStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        if (metric == PM_TabBarTabHSpace)
            return kTabHorizontalSpace;
        if (metric == PM_TabBarTabVSpace)
            return kTabVerticalSpace;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    static constexpr int kTabHorizontalSpace = 6;
    static constexpr int kTabVerticalSpace = 8;
};

// The page captions in a 7-point font with the compact tabs.
void compactPageTabs(QTabBar *tabBar, QObject *styleOwner)
{
    QFont font = tabBar->font();
    font.setPointSize(7);
    tabBar->setFont(font);
    auto *style = new CompactTabStyle;
    style->setParent(styleOwner); // outlives the tab bar, which is created before it
    tabBar->setStyle(style);
}

} // namespace

// The pictures and icons live in the window library, which is linked statically: register
// them before the first window is built from the layout (outside any namespace, as the
// resource's initialiser is declared at global scope).
static void registerResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(varnholt);
        return true;
    }();
    (void)registered;
}

namespace varnholt {

// Every control event and its handler. A click, a change of the pattern list and the timer
// are connected once at start; showing and leaving a page and a click into a field are
// looked up here when they happen.
const TForm1::Wire TForm1::kWires[] = {
    // The first activation of the window, and the user's edits and picks in the pattern list.
    { "Form1", Trigger::Activate, [](TForm1 &w) { w.takeDisplayPattern(); } },
    { "ComboBox7_1", Trigger::PatternChange, [](TForm1 &w) { w.takeDisplayPattern(); } },
    // The OK buttons of the pages.
    { "BitBtn1", Trigger::Click, [](TForm1 &w) { w.calculatePressurePipe(Material::Steel); } },
    { "BitBtn2", Trigger::Click, [](TForm1 &w) { w.calculatePressurePipe(Material::CastIron); } },
    { "BitBtn3", Trigger::Click,
      [](TForm1 &w) { w.calculatePressurePipe(Material::AsbestosCement); } },
    { "BitBtn4", Trigger::Click, [](TForm1 &w) { w.calculateFullConcretePipe(); } },
    { "BitBtn5_2", Trigger::Click, [](TForm1 &w) { w.calculatePartialConcretePipe(); } },
    { "BitBtn5", Trigger::Click, [](TForm1 &w) { w.calculatePressurePipe(Material::Plastic); } },
    { "BitBtn6", Trigger::Click, [](TForm1 &w) { w.calculatePressurePipe(Material::Upvc); } },
    // The partial-flow page: its modes, and the flow panel that it does not use.
    { "RadioButton5_1", Trigger::Click, [](TForm1 &w) { w.choosePartialFlowMode(1); } },
    { "RadioButton5_2", Trigger::Click, [](TForm1 &w) { w.choosePartialFlowMode(2); } },
    { "RadioButton5_3", Trigger::Click, [](TForm1 &w) { w.choosePartialFlowMode(3); } },
    { "RadioButton5_4", Trigger::Click, [](TForm1 &w) { w.choosePartialFlowMode(4); } },
    { "RadioButton5_5", Trigger::Click, [](TForm1 &w) { w.choosePartialFlowMode(5); } },
    { "TabSheet5", Trigger::PageShow, [](TForm1 &w) { w.setFlowPanelEnabled(false); } },
    { "TabSheet5", Trigger::PageExit, [](TForm1 &w) { w.setFlowPanelEnabled(true); } },
    // The flow panel.
    { "Button1", Trigger::Click, [](TForm1 &w) { w.clearFlow(); } },
    { "Button2", Trigger::Click, [](TForm1 &w) { w.convertFlow(); } },
    { "Edit1_1", Trigger::FieldClick, [](TForm1 &w) { w.selectText("Edit1_1"); } },
    { "Edit1_12", Trigger::FieldClick, [](TForm1 &w) { w.selectText("Edit1_12"); } },
    { "Edit1_13", Trigger::FieldClick, [](TForm1 &w) { w.selectText("Edit1_13"); } },
    // The settings page and the window.
    { "Button7_1", Trigger::Click, [](TForm1 &w) { w.restoreDefaultSettings(); } },
    { "Timer1", Trigger::Tick, [](TForm1 &w) { w.scrollNotices(); } },
    { "BitBtn0", Trigger::Click, [](TForm1 &w) { w.close(); } },
};

TForm1::TForm1(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TForm1>())
{
    registerResources();
    loadWindowFont(); // the form's font
    ui->setupUi(this);
    decodePicturesWhenShown(ui->PageControl1);
    compactPageTabs(ui->PageControl1->tabBar(), this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kClientWidth, kClientHeight);
    fillPressureSizeLists();
    fillConcreteSizeLists();

    // The pattern list follows the user's typing as typed, without completion from its items.
    ui->ComboBox7_1->setCompleter(nullptr);
    ui->ComboBox7_1->setInsertPolicy(QComboBox::NoInsert);
    // The notice texts show a cross-hair over their text too, not only over their frame.
    ui->Memo1->viewport()->setCursor(Qt::CrossCursor);
    ui->Memo2->viewport()->setCursor(Qt::CrossCursor);
    guardLongTextLayout(ui->Memo1);
    guardLongTextLayout(ui->Memo2);
    ui->UpDown1->setBuddy(ui->Edit7_2);
    ui->UpDown1->setRange(4, 14);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kTimerIntervalMs);

    takeLocale();
    wireHandlers();
    m_pageShown = ui->PageControl1->currentWidget();
    qApp->installEventFilter(this);
    varnholt::installWindowAids(this); // keyboard path, screen-reader names, page menu
    m_timer->start();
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
    for (const Wire &wire : kWires) {
        QObject *source = findChild<QObject *>(QLatin1String(wire.objectName));
        Q_ASSERT(source || wire.trigger == Trigger::Activate);
        const Handler handler = wire.handler;
        const auto run = [this, handler] { runGuarded(handler); };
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
    for (const Wire &wire : kWires)
        if (wire.trigger == trigger && source->objectName() == QLatin1String(wire.objectName))
            runGuarded(wire.handler);
}

void TForm1::runGuarded(Handler handler)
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

void TForm1::apply(const varnholt::PageOutcome &outcome, const FieldMap &fields)
{
    for (const varnholt::PageEvent &event : outcome.events) {
        const QString text = QString::fromStdString(event.text);
        if (event.kind == varnholt::PageEvent::Kind::Notice)
            notice(text);
        else if (QLineEdit *field = fields[static_cast<std::size_t>(event.field)])
            field->setText(text);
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
    if (ui->Edit7_1->text() == localNumberText(kDefaultLocalLossRatio, previous))
        ui->Edit7_1->setText(localNumberText(kDefaultLocalLossRatio, m_locale));
    localiseEntries(ui->ComboBox5_3, m_locale);
}

bool TForm1::event(QEvent *event)
{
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
    const struct {
        QWidget *page;
        QAbstractButton *ok;
    } pages[] = { { ui->TabSheet1, ui->BitBtn1 },   { ui->TabSheet2, ui->BitBtn2 },
                  { ui->TabSheet3, ui->BitBtn3 },   { ui->TabSheet4, ui->BitBtn4 },
                  { ui->TabSheet5, ui->BitBtn5_2 }, { ui->TabSheet6, ui->BitBtn5 },
                  { ui->TabSheet7, ui->BitBtn6 } };
    const QWidget *shown = ui->PageControl1->currentWidget();
    for (const auto &p : pages)
        if (p.page == shown)
            return p.ok;
    return nullptr;
}

} // namespace varnholt
