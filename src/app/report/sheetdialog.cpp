// SPDX-License-Identifier: MIT
#include "app/report/sheetdialog.h"

#include "app/widgets/windowfont.h"

#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace varnholt::report {

namespace {

// The text fields of the title block, in the dialog's order (the sheet's order).
struct HeadingField {
    const char *name;
    const char *caption;
    QString SheetHeading::*text;
};

const HeadingField kFields[] = {
    { "SheetProject", "工程名称：", &SheetHeading::project },
    { "SheetSubproject", "子项名称：", &SheetHeading::subproject },
    { "SheetNumber", "计算书编号：", &SheetHeading::number },
    { "SheetInstitute", "设计单位：", &SheetHeading::institute },
    { "SheetDesigner", "设计：", &SheetHeading::designer },
    { "SheetChecker", "校核：", &SheetHeading::checker },
    { "SheetReviewer", "审核：", &SheetHeading::reviewer },
    { "SheetApprover", "审定：", &SheetHeading::approver },
};

QLineEdit *addField(QDialog &dialog, QFormLayout *layout, const HeadingField &field,
                    const QString &text)
{
    auto *edit = new QLineEdit(text, &dialog);
    edit->setObjectName(QLatin1String(field.name));
    edit->setMinimumWidth(240);
    // A name may need the extra font's glyphs, from its first character on.
    ensureGlyphs(text);
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [](const QString &typed) { ensureGlyphs(typed); });
    layout->addRow(QString::fromUtf8(field.caption), edit);
    return edit;
}

} // namespace

bool askSheetHeading(QWidget *parent, SheetHeading &heading)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("SheetHeadingDialog"));
    dialog.setWindowTitle(QStringLiteral("导出计算书"));
    auto *layout = new QFormLayout(&dialog);
    QList<QLineEdit *> edits;
    for (const HeadingField &field : kFields)
        edits << addField(dialog, layout, field, heading.*field.text);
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
    for (qsizetype k = 0; k < edits.size(); ++k)
        heading.*kFields[k].text = edits[k]->text().trimmed();
    heading.date = date->date();
    return true;
}

} // namespace varnholt::report
