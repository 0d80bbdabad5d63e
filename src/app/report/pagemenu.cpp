// SPDX-License-Identifier: MIT
#include "app/report/pagemenu.h"

#include "app/pages/pagetable.h"
#include "app/report/pagereport.h"
#include "app/report/sheetdialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QStandardPaths>

namespace varnholt::report {

namespace {

QString askForPdf(QWidget *parent, const QString &suggested)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("导出计算书"), suggested,
                                        QStringLiteral("PDF (*.pdf)"));
}

QString suggestedPath(const QWidget *page)
{
    const QString caption = pages::pageCaption(page);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(folder).filePath(QStringLiteral("计算书-%1.pdf").arg(caption));
}

} // namespace

PageMenu::PageMenu(QWidget *form)
    : QObject(form), m_form(form), m_menu(new QMenu(form)), m_choosePath(askForPdf),
      m_askHeading(askSheetHeading)
{
    m_menu->setObjectName(QStringLiteral("PageMenu"));
    QAction *copy = m_menu->addAction(QStringLiteral("复制计算结果"));
    copy->setObjectName(QStringLiteral("CopyResults"));
    QAction *pdf = m_menu->addAction(QStringLiteral("导出计算书…"));
    pdf->setObjectName(QStringLiteral("ExportReport"));
    connect(copy, &QAction::triggered, this, &PageMenu::copyResults);
    connect(pdf, &QAction::triggered, this, &PageMenu::exportReport);
}

PageMenu *PageMenu::install(QWidget *form)
{
    auto *menu = new PageMenu(form);
    for (const pages::CalculatorPage &table : pages::calculatorPages()) {
        QWidget *page = form->findChild<QWidget *>(QLatin1String(table.page));
        if (!page)
            continue;
        // A right-click that no control of the page takes (a label, a panel, a picture, the
        // bare page) reaches the page itself.
        page->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(page, &QWidget::customContextMenuRequested, menu,
                [menu, page](const QPoint &position) { menu->showFor(page, position); });
        menu->m_pages << page;
    }
    // The keys reach the focused control first.
    qApp->installEventFilter(menu);
    return menu;
}

QWidget *PageMenu::calculatorPageOf(const QWidget *control) const
{
    for (QWidget *page : m_pages)
        if (page && page->isVisible() && page->isAncestorOf(control))
            return page;
    return nullptr;
}

// The Menu key and Shift+F10 on a control of a calculator page, or the keyboard's context
// menu request that the platform makes of them, open the page's menu below the control.
bool PageMenu::eventFilter(QObject *watched, QEvent *event)
{
    bool fromKeyboard = false;
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        fromKeyboard = (key->key() == Qt::Key_Menu && mods == Qt::NoModifier)
            || (key->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
    } else if (event->type() == QEvent::ContextMenu) {
        fromKeyboard
            = static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard;
    }
    if (!fromKeyboard || QApplication::activePopupWidget())
        return false;
    auto *control = qobject_cast<QWidget *>(watched);
    if (!control || control != QApplication::focusWidget() || control->window() != m_form)
        return false;
    QWidget *page = calculatorPageOf(control);
    if (!page)
        return false;
    showFor(page, control->mapTo(page, QPoint(0, control->height())));
    event->accept();
    return true;
}

void PageMenu::showFor(QWidget *page, const QPoint &position)
{
    m_page = page;
    m_menu->popup(page->mapToGlobal(position));
}

void PageMenu::copyResults()
{
    if (m_page)
        QGuiApplication::clipboard()->setText(reportText(m_form, m_page));
}

void PageMenu::exportReport()
{
    if (!m_page)
        return;
    const QPointer<QWidget> page = m_page;
    SheetHeading heading = m_heading;
    if (!m_askHeading(m_form, heading) || !page)
        return;
    m_heading = heading;
    QString path = m_choosePath(m_form, suggestedPath(page));
    if (path.isEmpty() || !page)
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    writeReportPdf(m_form, page, path, m_heading);
}

} // namespace varnholt::report
