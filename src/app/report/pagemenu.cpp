// SPDX-License-Identifier: MIT
#include "app/report/pagemenu.h"

#include "app/pages/pagetable.h"
#include "app/report/pagereport.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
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
    : QObject(form), m_form(form), m_menu(new QMenu(form)), m_choosePath(askForPdf)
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
    }
    return menu;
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
    QString path = m_choosePath(m_form, suggestedPath(page));
    if (path.isEmpty() || !page)
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    writeReportPdf(m_form, page, path);
}

} // namespace varnholt::report
