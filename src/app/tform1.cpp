// SPDX-License-Identifier: MIT
// The main window: start-up, the wiring of every event to its handler through one guarded
// boundary, the error box and the notices, the keyboard (default buttons and the Close
// accelerator) and the number services that the pages share.
#include "app/tform1.h"

#include "ui_tform1.h"

#include "app/locale/localnumbers.h"
#include "app/messages/messagebox.h"
#include "app/notices/longtextguard.h"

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

QString errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}

TForm1::TForm1(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TForm1>())
{
    registerResources();
    ui->setupUi(this);
    compactPageTabs(ui->PageControl1->tabBar(), this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kClientWidth, kClientHeight);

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
    m_pageShown = ui->PageControl1->currentIndex();
    qApp->installEventFilter(this);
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
    struct Click {
        QAbstractButton *button;
        Handler handler;
    };
    const Click clicks[] = {
        { ui->BitBtn1, &TForm1::Button1_1Click },
        { ui->BitBtn2, &TForm1::Button2_1Click },
        { ui->BitBtn3, &TForm1::Button3_1Click },
        { ui->BitBtn4, &TForm1::Button4_1Click },
        { ui->BitBtn5_2, &TForm1::Button5_1Click },
        { ui->RadioButton5_1, &TForm1::RadioButton5_1Click },
        { ui->RadioButton5_2, &TForm1::RadioButton5_2Click },
        { ui->RadioButton5_3, &TForm1::RadioButton5_3Click },
        { ui->RadioButton5_4, &TForm1::RadioButton5_4Click },
        { ui->RadioButton5_5, &TForm1::RadioButton5_5Click },
        { ui->BitBtn5, &TForm1::Button6_1Click },
        { ui->BitBtn6, &TForm1::Button8_3Click },
        { ui->Button7_1, &TForm1::Button7_2Click },
        { ui->Button1, &TForm1::Button1Click },
        { ui->Button2, &TForm1::Button2Click },
    };
    for (const Click &click : clicks) {
        const Handler handler = click.handler;
        connect(click.button, &QAbstractButton::clicked, this,
                [this, handler] { runGuarded(handler); });
    }

    // The Close button closes the window by itself; its own click handler never runs.
    connect(ui->BitBtn0, &QAbstractButton::clicked, this, &QWidget::close);

    // The pattern list's change event: the user's edits and picks, not the program's setText.
    connect(ui->ComboBox7_1->lineEdit(), &QLineEdit::textEdited, this,
            [this] { runGuarded(&TForm1::ComboBox7_1Change); });
    connect(ui->ComboBox7_1, &QComboBox::activated, this,
            [this] { runGuarded(&TForm1::ComboBox7_1Change); });

    // Only the partial-flow page has show and hide handlers.
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        const int partialFlow = ui->PageControl1->indexOf(ui->TabSheet5);
        const int previous = m_pageShown;
        m_pageShown = index;
        if (previous == partialFlow && index != partialFlow)
            runGuarded(&TForm1::TabSheet5Exit);
        if (index == partialFlow && previous != partialFlow)
            runGuarded(&TForm1::TabSheet5Show);
    });

    connect(m_timer, &QTimer::timeout, this, [this] { runGuarded(&TForm1::Timer1Timer); });
}

void TForm1::BitBtn0Click() { }

void TForm1::runGuarded(Handler handler)
{
    try {
        (this->*handler)();
    } catch (const varnholt::CalcError &error) {
        showError(QString::fromStdString(error.message()));
    } catch (const std::exception &error) {
        // Anything else as a last resort.
        showError(QString::fromUtf8(error.what()));
    }
}

void TForm1::showError(const QString &message)
{
    showMessageBox(this, QMessageBox::Critical, kTitle, errorBoxText(message));
}

void TForm1::notice(const QString &text)
{
    showMessageBox(this, QMessageBox::NoIcon, kTitle, text);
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
            runGuarded(&TForm1::FormActivate);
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
        const struct {
            QLineEdit *field;
            Handler handler;
        } fields[] = { { ui->Edit1_1, &TForm1::Edit1_1Click },
                       { ui->Edit1_12, &TForm1::Edit1_12Click },
                       { ui->Edit1_13, &TForm1::Edit1_13Click } };
        if (mouse->button() == Qt::LeftButton)
            for (const auto &f : fields)
                if (watched == f.field && f.field->rect().contains(mouse->position().toPoint()))
                    runGuarded(f.handler);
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

double TForm1::readNumber(const QString &text) const
{
    return varnholt::readFloat(text.toStdString(), m_locale);
}

int TForm1::readInteger(const QString &text) const
{
    return varnholt::readInteger(text.toStdString());
}

QString TForm1::formatNumber(varnholt::Extended value) const
{
    return QString::fromStdString(
        varnholt::formatFloat(m_values.displayFormat.toStdString(), value, m_locale));
}

void TForm1::writeNumber(QLineEdit *field, varnholt::Extended value) const
{
    field->setText(formatNumber(value));
}
