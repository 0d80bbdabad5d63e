// SPDX-License-Identifier: MIT
#include "app/access/checkstatus.h"

#include "app/pages/designmarks.h"
#include "app/pages/pagetable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTabWidget>

namespace varnholt::access {

namespace {

class CheckStatus : public QObject {
public:
    CheckStatus(QWidget *form, QLabel *panel)
        : QObject(form), m_panel(panel), m_ownText(panel->text())
    {
    }

    // The checks of the calculation that `page` has just made.
    void calculated(const QWidget *page)
    {
        QStringList failed;
        for (const pages::CheckLine &check : pages::pageCheckLines(page))
            if (!check.passed)
                failed << pages::chineseCheckText(check.text);
        m_pageText = failed.isEmpty()
            ? QString()
            : QStringLiteral("未通过：") + failed.join(QStringLiteral("；"));
        show();
    }

    void pageChanged()
    {
        m_pageText.clear();
        show();
    }

    void focusMoved(QWidget *now)
    {
        m_fieldText.clear();
        if (now && pages::isMarked(now)) {
            QStringList lines = pages::markText(now).split(QLatin1Char('\n'));
            for (QString &line : lines)
                line = pages::chineseCheckText(line);
            m_fieldText = QStringLiteral("未通过：") + lines.join(QStringLiteral("；"));
        }
        show();
    }

private:
    void show()
    {
        if (!m_panel)
            return;
        const QString text = !m_fieldText.isEmpty() ? m_fieldText
            : !m_pageText.isEmpty()                 ? m_pageText
                                                    : m_ownText;
        // Only a change is shown: a focus move that changes nothing leaves the panel alone
        // (a confirmation of the page menu stays there for its seconds).
        if (text == m_shown)
            return;
        m_shown = text;
        m_panel->setToolTip(text == m_ownText ? QString() : text);
        m_panel->setText(m_panel->fontMetrics().elidedText(text, Qt::ElideRight,
                                                           m_panel->contentsRect().width() - 4));
    }

    QPointer<QLabel> m_panel;
    QString m_ownText;
    QString m_pageText; // the failed checks of the last OK
    QString m_fieldText; // those of the focused field
    QString m_shown = m_ownText; // what this last put in the panel
};

} // namespace

void installCheckStatus(QWidget *form)
{
    auto *panel = form->findChild<QLabel *>(QStringLiteral("StatusPanel2"));
    if (!panel)
        return;
    auto *status = new CheckStatus(form, panel);
    for (const pages::CalculatorPage &table : pages::calculatorPages()) {
        auto *ok = form->findChild<QAbstractButton *>(QLatin1String(table.okButton));
        const QWidget *page = form->findChild<QWidget *>(QLatin1String(table.page));
        if (ok && page)
            // Connected after the calculation's own handler, so it reads the new checks.
            QObject::connect(ok, &QAbstractButton::clicked, status,
                             [status, page] { status->calculated(page); });
    }
    if (auto *tabs = form->findChild<QTabWidget *>(QStringLiteral("PageControl1")))
        QObject::connect(tabs, &QTabWidget::currentChanged, status,
                         [status](int) { status->pageChanged(); });
    QObject::connect(qApp, &QApplication::focusChanged, status,
                     [status, form](QWidget *, QWidget *now) {
                         if (!now || now->window() == form)
                             status->focusMoved(now);
                     });
}

} // namespace varnholt::access
