// SPDX-License-Identifier: MIT
// The real main window under test, driven as a user drives it: clicks at a control's centre,
// key-by-key typing, picks from an open list. Every message box that appears is recorded and
// answered with OK, so a test never hangs on a modal box. Every box must be taken by a check
// (takeBoxes, COMPARE_ONE_BOX, COMPARE_NO_BOX): a box still untaken when the fixture ends
// fails the test, so a stray notice or error never passes unseen.
//
// The fixture sets the default locale to C before it creates the window, so numbers are read
// and written with a point and a comma whatever the machine's regional settings are (the
// window takes its separators from the default locale, which is the system's unless a
// program sets one).
#pragma once

#include "app/window/tform1.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>

struct CapturedBox {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString details; // the box's detailed text, empty when it has none
};

class WindowFixture {
public:
    // The locale is the window's default locale (the C locale unless a test asks for one).
    explicit WindowFixture(const QLocale &locale = QLocale::c())
    {
        QLocale::setDefault(locale);
        QApplication::setApplicationName(QStringLiteral("Varnholt"));
        QApplication::setQuitOnLastWindowClosed(false);
        m_watch.setInterval(5);
        QObject::connect(&m_watch, &QTimer::timeout, &m_watch, [this] { answerBoxes(); });
        m_watch.start();

        m_form = std::make_unique<varnholt::TForm1>();
        m_form->show();
        if (!QTest::qWaitForWindowExposed(m_form.get()))
            qFatal("WindowFixture: the window was not exposed");
        activate();
        // The first activation copies the pick list's pattern into the display pattern.
        if (!QTest::qWaitFor([this] { return !m_form->displayPattern().isEmpty(); }))
            qFatal("WindowFixture: the first activation did not take the display pattern");
        // The window aids and the other pages' lists come once the first paint has ended.
        if (!QTest::qWaitFor([this] { return m_form->startFinished(); }))
            qFatal("WindowFixture: the window did not finish its start after its first paint");
    }

    ~WindowFixture()
    {
        if (m_form)
            settle();
        m_watch.stop();
        m_form.reset();
        failOnUntakenBoxes();
    }

    // Destroys the window now, as closing the program does; the fixture stays usable for its
    // box checks.
    void destroyForm()
    {
        m_form.reset();
        QCoreApplication::processEvents();
    }

    WindowFixture(const WindowFixture &) = delete;
    WindowFixture &operator=(const WindowFixture &) = delete;

    varnholt::TForm1 &form() { return *m_form; }

    template <class T = QWidget> T *w(const char *objectName)
    {
        T *found = m_form->findChild<T *>(QLatin1String(objectName));
        if (!found) {
            QObject *any = m_form->findChild<QObject *>(QLatin1String(objectName));
            qFatal("WindowFixture: %s %s", objectName,
                   any ? qPrintable(QStringLiteral("is a %1, not the type asked for")
                                        .arg(QLatin1String(any->metaObject()->className())))
                       : "does not exist");
        }
        return found;
    }

    QString text(const char *objectName)
    {
        QWidget *x = w(objectName);
        if (auto *e = qobject_cast<QLineEdit *>(x))
            return e->text();
        if (auto *c = qobject_cast<QComboBox *>(x))
            return c->currentText();
        if (auto *b = qobject_cast<QAbstractButton *>(x))
            return b->text();
        if (auto *l = qobject_cast<QLabel *>(x))
            return l->text();
        if (auto *p = qobject_cast<QPlainTextEdit *>(x))
            return p->toPlainText();
        if (auto *g = qobject_cast<QGroupBox *>(x))
            return g->title();
        if (auto *t = qobject_cast<QTabWidget *>(x))
            return t->tabText(t->currentIndex());
        if (QTabWidget *t = tabWidgetOf(x))
            return t->tabText(t->indexOf(x));
        qFatal("WindowFixture: %s has no text", objectName);
    }

    // Empties the field as a user does (select all, Delete) and types the text key by key.
    void type(const char *objectName, const QString &text)
    {
        QWidget *target = textTarget(objectName);
        focus(target);
        auto *edit = qobject_cast<QLineEdit *>(target);
        edit->selectAll();
        if (!edit->text().isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        if (!edit->text().isEmpty())
            QTest::qFail(qPrintable(QStringLiteral("could not empty %1").arg(objectName)), __FILE__,
                         __LINE__);
        for (int i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c >= 0x20 && c < 0x7f) {
                QTest::keyClick(edit, char(c));
            } else { // as from an input method
                QString chunk(text[i]);
                if (text[i].isHighSurrogate() && i + 1 < text.size())
                    chunk += text[++i];
                QInputMethodEvent ev;
                ev.setCommitString(chunk);
                QCoreApplication::sendEvent(edit, &ev);
            }
            QCoreApplication::processEvents();
        }
    }

    // Sets the text as the program would: no user-edit signals.
    void setText(const char *objectName, const QString &text)
    {
        QWidget *x = w(objectName);
        if (auto *e = qobject_cast<QLineEdit *>(x)) {
            e->setText(text);
        } else if (auto *c = qobject_cast<QComboBox *>(x)) {
            if (c->isEditable())
                c->setEditText(text);
            else
                c->setCurrentIndex(c->findText(text, Qt::MatchExactly));
        } else if (auto *p = qobject_cast<QPlainTextEdit *>(x)) {
            p->setPlainText(text);
        } else {
            qFatal("WindowFixture: cannot set the text of %s", objectName);
        }
    }

    // Opens the list, moves to the item and takes it with Return, as a user picks by keyboard:
    // the box emits activated/textActivated (and currentIndexChanged if the index changed).
    void pick(const char *comboName, const QString &itemText)
    {
        auto *combo = w<QComboBox>(comboName);
        const int index = combo->findText(itemText, Qt::MatchExactly);
        if (index < 0) {
            QTest::qFail(
                qPrintable(QStringLiteral("%1 has no item \"%2\"").arg(comboName, itemText)),
                __FILE__, __LINE__);
            return;
        }
        activate();
        combo->showPopup();
        QAbstractItemView *view = combo->view();
        if (!QTest::qWaitFor([view] { return view->isVisible(); }, 1000)) {
            QTest::qFail(qPrintable(QStringLiteral("the list of %1 did not open").arg(comboName)),
                         __FILE__, __LINE__);
            return;
        }
        const QModelIndex item
            = combo->model()->index(index, combo->modelColumn(), combo->rootModelIndex());
        view->setCurrentIndex(item);
        QTest::keyClick(view, Qt::Key_Return);
        settle();
        if (view->isVisible()) {
            combo->hidePopup();
            QTest::qFail(qPrintable(QStringLiteral("the list of %1 stayed open").arg(comboName)),
                         __FILE__, __LINE__);
        }
    }

    // Clicks the page's tab on its tab widget's tab bar.
    void showPage(const char *tabSheetName)
    {
        QWidget *page = w(tabSheetName);
        QTabWidget *tabs = tabWidgetOf(page);
        if (!tabs)
            qFatal("WindowFixture: %s is not a page of a tab widget", tabSheetName);
        QTabBar *bar = tabs->tabBar();
        activate();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          bar->tabRect(tabs->indexOf(page)).center());
        settle();
        if (tabs->currentWidget() != page)
            QTest::qFail(qPrintable(QStringLiteral("clicking the tab of %1 left %2 in front")
                                        .arg(tabSheetName, tabs->currentWidget()->objectName())),
                         __FILE__, __LINE__);
    }

    // A mouse click at the centre of the control (a radio button on its mark), delivered to
    // the child that lies there (the line edit of an editable combo box).
    void click(const char *objectName)
    {
        QWidget *x = w(objectName);
        QPoint at = x->rect().center();
        if (auto *radio = qobject_cast<QRadioButton *>(x)) {
            QStyleOptionButton option;
            option.initFrom(radio);
            at = radio->style()
                     ->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio)
                     .center();
        }
        clickAt(x, at);
    }

    // A mouse click at a point of the control, in its coordinates.
    void clickAt(QWidget *x, QPoint at)
    {
        activate();
        QWidget *hit = x->childAt(at);
        if (!hit)
            hit = x;
        QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(x, at));
        settle();
    }

    // Gives the control the focus (a tab widget: its tab bar) and presses the key there.
    void key(const char *objectName, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *x = w(objectName);
        focus(x);
        QWidget *target = QApplication::focusWidget();
        if (!target || !(target == x || x->isAncestorOf(target) || target == x->focusProxy()))
            target = x;
        QTest::keyClick(target, key, mods);
        settle();
    }

    QList<CapturedBox> takeBoxes()
    {
        settle();
        QList<CapturedBox> boxes;
        boxes.swap(m_boxes);
        return boxes;
    }

    // Lets deferred work run and every box be answered, then gives the activation back to the
    // window, as a window manager does when a box closes.
    void settle()
    {
        QTest::qWait(10);
        (void)QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000);
        if (m_form && m_form->isVisible() && !QApplication::activePopupWidget())
            activate();
    }

private:
    void failOnUntakenBoxes()
    {
        if (m_boxes.isEmpty() || QTest::currentTestFailed())
            return;
        QStringList texts;
        for (const CapturedBox &box : std::as_const(m_boxes))
            texts << QStringLiteral("\"%1\"").arg(box.text);
        QTest::qFail(qPrintable(QStringLiteral("message boxes that no check took: %1")
                                    .arg(texts.join(QStringLiteral(", ")))),
                     __FILE__, __LINE__);
    }

    static QTabWidget *tabWidgetOf(QWidget *page)
    {
        for (QWidget *p = page->parentWidget(); p; p = p->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(p))
                return tabs->indexOf(page) >= 0 ? tabs : nullptr;
        return nullptr;
    }

    QWidget *textTarget(const char *objectName)
    {
        QWidget *x = w(objectName);
        if (auto *combo = qobject_cast<QComboBox *>(x)) {
            if (!combo->lineEdit())
                qFatal("WindowFixture: %s has no edit field", objectName);
            return combo->lineEdit();
        }
        if (!qobject_cast<QLineEdit *>(x))
            qFatal("WindowFixture: %s is not a text field", objectName);
        return x;
    }

    void activate()
    {
        if (!m_form || m_form->isActiveWindow())
            return;
        m_form->activateWindow();
        (void)QTest::qWaitForWindowActive(m_form.get(), 1000);
    }

    void focus(QWidget *x)
    {
        activate();
        x->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }

    // Runs every few milliseconds, also inside a box's own event loop.
    void answerBoxes()
    {
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            auto *box = qobject_cast<QMessageBox *>(window);
            if (!box || !box->isVisible() || m_answered.contains(box))
                continue;
            CapturedBox captured{
                box->text(), box->windowTitle(), box->icon(), {}, box->detailedText()
            };
            const QList<QAbstractButton *> buttons = box->buttons();
            for (QAbstractButton *b : buttons)
                captured.buttons << QString(b->text()).remove(QLatin1Char('&'));
            m_boxes << captured;
            m_answered << box;
            QAbstractButton *ok = box->button(QMessageBox::Ok);
            if (!ok && !buttons.isEmpty())
                ok = buttons.first();
            if (ok)
                ok->click();
            else
                box->reject();
        }
        m_answered.removeIf([](const QPointer<QMessageBox> &b) { return !b || !b->isVisible(); });
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != m_form.get() && !qobject_cast<QMessageBox *>(modal)) {
            m_boxes << CapturedBox{ QString(), modal->windowTitle(), QMessageBox::NoIcon, {}, {} };
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        }
    }

    QTimer m_watch;
    std::unique_ptr<varnholt::TForm1> m_form;
    QList<CapturedBox> m_boxes;
    QList<QPointer<QMessageBox>> m_answered;
};
