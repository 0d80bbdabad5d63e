// SPDX-License-Identifier: MIT
#include "app/report/sheetdialog.h"

#include "app/window/windowfont.h"

#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace varnholt::report {

bool askSheetHeading(QWidget *parent, SheetHeading &heading)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("SheetHeadingDialog"));
    dialog.setWindowTitle(QStringLiteral("导出计算书"));
    auto *layout = new QFormLayout(&dialog);
    const auto field = [&](const char *name, const QString &caption, const QString &text) {
        auto *edit = new QLineEdit(text, &dialog);
        edit->setObjectName(QLatin1String(name));
        edit->setMinimumWidth(240);
        // A name may need the extra font's glyphs, from its first character on.
        ensureGlyphs(text);
        QObject::connect(edit, &QLineEdit::textChanged, edit,
                         [](const QString &typed) { ensureGlyphs(typed); });
        layout->addRow(caption, edit);
        return edit;
    };
    QLineEdit *project = field("SheetProject", QStringLiteral("项目名称："), heading.project);
    QLineEdit *designer = field("SheetDesigner", QStringLiteral("设计："), heading.designer);
    QLineEdit *checker = field("SheetChecker", QStringLiteral("校核："), heading.checker);
    auto *date
        = new QDateEdit(heading.date.isValid() ? heading.date : QDate::currentDate(), &dialog);
    date->setObjectName(QStringLiteral("SheetDate"));
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date->setCalendarPopup(true);
    layout->addRow(QStringLiteral("日期："), date);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    heading = { project->text().trimmed(), designer->text().trimmed(), checker->text().trimmed(),
                date->date() };
    return true;
}

} // namespace varnholt::report
