// SPDX-License-Identifier: MIT
// The right-click menu of a calculator page's background (the fields keep their own menu):
// "复制计算结果" puts the page's calculation on the clipboard as tab-separated text, and
// "导出计算书…" writes it as a PDF calculation sheet to a file that the user chooses. Both
// show what the page's last calculation read and wrote (recorded when its OK button's
// calculation ends), saying so when the page has been changed since. From the keyboard, the
// Menu key and Shift+F10 open it on any control of the page. On the gravity pages it also
// offers the service that the design checks assume: 污水, 雨水, 合流 or 不校核.
#pragma once

#include "app/report/pagereport.h"
#include "app/report/sheetfacts.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPoint;
class QTimer;

namespace varnholt::pages {
class FormFields;
} // namespace varnholt::pages

namespace varnholt::report {

class PageMenu : public QObject {
    Q_OBJECT

public:
    // Asks for the file of a calculation sheet; an empty name cancels.
    using PathChooser = std::function<QString(QWidget *parent, const QString &suggested)>;

    // How long the status bar confirms an export before it shows its own text again.
    static constexpr int kConfirmMs = 4000;

    static PageMenu *install(QWidget *form);

    QMenu *menu() const { return m_menu; }
    // The page whose background was clicked last.
    QWidget *page() const { return m_page; }
    // By default a file dialog asks (choosePdfPath).
    void setPathChooser(PathChooser chooser) { m_choosePath = std::move(chooser); }
    // Asks for the sheet's heading before the file; false cancels. By default a dialog asks.
    using HeadingAsker = std::function<bool(QWidget *parent, SheetHeading &heading)>;
    void setHeadingAsker(HeadingAsker asker) { m_askHeading = std::move(asker); }
    // The heading of the last sheet, kept while the program runs.
    const SheetHeading &heading() const { return m_heading; }

    // What the copy and the sheet of `page` print now.
    Report report(const QWidget *page) const;

signals:
    // The user chose another service for the checks of `page` (kept on the page); the window
    // checks its last calculation again, and the copy and sheet take the new checks.
    void serviceChosen(QWidget *page);
    // The calculation of `page` has ended and its lines are recorded: the lines that the
    // copy and the sheet print until its next calculation.
    void recorded(const QWidget *page, const QList<ReportLine> &lines);

public:
    // The save dialog of the sheet: PDF files, ".pdf" added to a name typed without a suffix
    // before the dialog checks whether the file exists.
    static QString choosePdfPath(QWidget *parent, const QString &suggested);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PageMenu(QWidget *form);

    QWidget *calculatorPageOf(const QWidget *control) const;
    void showFor(QWidget *page, const QPoint &position);
    void record(const QWidget *page);
    void copyResults();
    void exportReport();
    void confirm(const QString &text);
    void chooseService(int choice);
    // The file that the save dialog suggests: the page's sheet in the folder of the last
    // sheet while that folder exists, else in the first folder (documents, else home).
    QString suggestedPath(const QWidget *page) const;

    QWidget *m_form;
    const pages::FormFields *m_fields = nullptr; // the form's controls, found on first use
    QMenu *m_menu;
    QList<QAction *> m_services; // in the order of pages::kServiceChoices
    QPointer<QWidget> m_page;
    QList<QPointer<QWidget>> m_pages; // the calculator pages
    PathChooser m_choosePath;
    HeadingAsker m_askHeading;
    SheetHeading m_heading;
    QString m_lastFolder; // of the last chosen file, kept while the program runs
    QHash<const QWidget *, QList<ReportLine>> m_records;
    QPointer<QLabel> m_statusPanel;
    QString m_statusText; // the panel's own text while it confirms
    QTimer *m_restoreStatus;
};

} // namespace varnholt::report
