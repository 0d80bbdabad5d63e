// SPDX-License-Identifier: MIT
#include "app/report/pagemenu.h"

#include "app/pages/designmarks.h"
#include "app/pages/pagetable.h"
#include "app/report/pagereport.h"
#include "app/report/sheetdialog.h"
#include "app/widgets/messagebox.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

namespace varnholt::report {

namespace {

// The folder that the save dialog opens first: the user's documents where that folder
// exists (a fresh account may have none), else the home folder.
QString firstFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

// The panel of the status bar that confirms an export (its wide middle panel).
const char *const kStatusPanel = "StatusPanel2";

} // namespace

QString PageMenu::choosePdfPath(QWidget *parent, const QString &suggested)
{
    QFileDialog dialog(parent, QStringLiteral("导出计算书"), suggested,
                       QStringLiteral("PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

PageMenu::PageMenu(QWidget *form)
    : QObject(form), m_form(form), m_menu(new QMenu(form)), m_choosePath(&PageMenu::choosePdfPath),
      m_askHeading(askSheetHeading),
      m_statusPanel(form->findChild<QLabel *>(QLatin1String(kStatusPanel))),
      m_restoreStatus(new QTimer(this))
{
    m_menu->setObjectName(QStringLiteral("PageMenu"));
    QAction *copy = m_menu->addAction(QStringLiteral("复制计算结果(&C)"));
    copy->setObjectName(QStringLiteral("CopyResults"));
    QAction *pdf = m_menu->addAction(QStringLiteral("导出计算书(&E)…"));
    pdf->setObjectName(QStringLiteral("ExportReport"));
    connect(copy, &QAction::triggered, this, &PageMenu::copyResults);
    connect(pdf, &QAction::triggered, this, &PageMenu::exportReport);
    // The service of the checks, one of four, on the gravity pages only.
    QAction *separator = m_menu->addSeparator();
    auto *services = new QActionGroup(m_menu);
    services->setExclusive(true);
    m_services << separator;
    for (const pages::ServiceChoice choice : pages::kServiceChoices) {
        QAction *action = m_menu->addAction(QStringLiteral("校核：") + pages::serviceText(choice));
        action->setObjectName(QStringLiteral("Service%1").arg(static_cast<int>(choice)));
        action->setCheckable(true);
        services->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, choice] { chooseService(static_cast<int>(choice)); });
        m_services << action;
    }
    m_restoreStatus->setSingleShot(true);
    m_restoreStatus->setInterval(kConfirmMs);
    connect(m_restoreStatus, &QTimer::timeout, this, [this] {
        if (m_statusPanel)
            m_statusPanel->setText(m_statusText);
    });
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
        // Connected after the window's own handlers, so this runs when the calculation (and
        // any box it showed) has ended.
        if (auto *ok = form->findChild<QAbstractButton *>(QLatin1String(table.okButton)))
            connect(ok, &QAbstractButton::clicked, menu, [menu, page] { menu->record(page); });
        menu->m_pages << page;
    }
    // The keys reach the focused control first.
    qApp->installEventFilter(menu);
    return menu;
}

void PageMenu::record(const QWidget *page)
{
    if (!m_fields)
        m_fields = &pages::FormFields::of(m_form);
    // The lines of the last calculation, read into the room of the one before.
    QList<ReportLine> &lines = m_records[page];
    readReportLines(*m_fields, page, lines);
    emit recorded(page, lines);
}

Report PageMenu::report(const QWidget *page) const
{
    const auto found = m_records.constFind(page);
    return pageReport(m_form, page, found == m_records.constEnd() ? nullptr : &found.value());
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
    const PageEntry *entry = findPageByTab(page->objectName().toStdString());
    const bool offers = entry && pages::offersService(*entry);
    for (QAction *action : m_services)
        action->setVisible(offers);
    if (offers) {
        const int chosen = static_cast<int>(pages::pageService(page, *entry));
        for (qsizetype k = 1; k < m_services.size(); ++k)
            m_services[k]->setChecked(k - 1 == chosen);
    }
    m_menu->popup(page->mapToGlobal(position));
}

void PageMenu::chooseService(int choice)
{
    if (!m_page)
        return;
    QWidget *page = m_page;
    pages::choosePageService(page, static_cast<pages::ServiceChoice>(choice));
    emit serviceChosen(page);
    // The recorded calculation keeps its inputs and results; its checks are the new ones.
    const auto found = m_records.find(page);
    if (found == m_records.end())
        return;
    QList<ReportLine> &lines = found.value();
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const ReportLine &l) { return l.section == Section::Checks; }),
                lines.end());
    lines << checkReportLines(page);
}

void PageMenu::copyResults()
{
    if (m_page)
        QGuiApplication::clipboard()->setText(reportText(report(m_page)));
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
    m_lastFolder = QFileInfo(path).absolutePath();
    if (QFileInfo(path).suffix().isEmpty()) {
        // A dialog that returned the name as typed has not asked about the name with ".pdf".
        path += QStringLiteral(".pdf");
        if (QFileInfo::exists(path)
            && QMessageBox::question(
                   m_form, QStringLiteral("导出计算书"),
                   QStringLiteral("“%1”已存在。\n要替换它吗？").arg(QDir::toNativeSeparators(path)),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                != QMessageBox::Yes)
            return;
    }
    QString reason;
    if (!writeReportPdf(report(page), m_form->font(), path, &reason, m_heading)) {
        showMessageBox(
            m_form, QMessageBox::Warning, QStringLiteral("导出计算书"),
            QStringLiteral("无法写入计算书“%1”：\n%2").arg(QDir::toNativeSeparators(path), reason));
        return;
    }
    confirm(QStringLiteral("已导出计算书：%1").arg(QFileInfo(path).fileName()));
}

QString PageMenu::suggestedPath(const QWidget *page) const
{
    const QString folder
        = !m_lastFolder.isEmpty() && QFileInfo(m_lastFolder).isDir() ? m_lastFolder : firstFolder();
    return QDir(folder).filePath(QStringLiteral("计算书-%1.pdf").arg(pages::pageCaption(page)));
}

// Shows `text` in the status bar for a few seconds, then the panel's own text again.
void PageMenu::confirm(const QString &text)
{
    if (!m_statusPanel)
        return;
    if (!m_restoreStatus->isActive())
        m_statusText = m_statusPanel->text();
    m_statusPanel->setText(m_statusPanel->fontMetrics().elidedText(
        text, Qt::ElideMiddle, m_statusPanel->contentsRect().width() - 4));
    m_restoreStatus->start();
}

} // namespace varnholt::report
