// SPDX-License-Identifier: MIT
#include "app/pages/pagetable.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QWidget>

namespace varnholt::pages {

namespace {

// The five results of a pressure-pipe or full-flow page share one arrangement: gradient,
// velocity, friction loss, local loss, total loss, top to bottom.
QList<Row> pressureRows(const char *sizeLabel, const char *size, const char *lengthLabel,
                        const char *length, std::initializer_list<Row> results)
{
    QList<Row> rows{ { sizeLabel, size }, { lengthLabel, length } };
    for (Row row : results) {
        row.kind = RowKind::Result;
        rows << row;
    }
    return rows;
}

const Row kLocalLossRatio{ "Label7_1", "Edit7_1" };
const Row kFormula{ "GroupBox7_2", "GroupBox7_2" };
const Row kWallThickness{ "GroupBox7_3", "Edit7_2" };
const Row kPrecision{ "GroupBox7_4", "ComboBox7_1" };
const Row kUpvcRating{ "GroupBox7_5", "GroupBox7_5" };

// The steel, cast-iron, asbestos-cement and full-flow concrete pages.
QList<CalculatorPage> firstPages()
{
    return {
        { "TabSheet1",
          "BitBtn1",
          true,
          pressureRows("Label1_2", "ComboBox1_1", "Label1_3", "Edit1_3",
                       { { "Label1_4", "Edit1_4" },
                         { "Label1_8", "Edit1_8" },
                         { "Label1_5", "Edit1_5" },
                         { "Label1_6", "Edit1_6" },
                         { "Label1_7", "Edit1_7" } }),
          { kLocalLossRatio, kFormula, kWallThickness, kPrecision } },
        { "TabSheet2",
          "BitBtn2",
          true,
          pressureRows("Label2_5", "ComboBox2_1", "Label2_6", "Edit2_3",
                       { { "Label2_7", "Edit2_4" },
                         { "Label2_11", "Edit2_8" },
                         { "Label2_8", "Edit2_5" },
                         { "Label2_9", "Edit2_6" },
                         { "Label2_10", "Edit2_7" } }),
          { kLocalLossRatio, kFormula, kPrecision } },
        { "TabSheet3",
          "BitBtn3",
          true,
          pressureRows("Label3_1", "ComboBox3_1", "Label3_2", "Edit3_3",
                       { { "Label3_3", "Edit3_4" },
                         { "Label3_7", "Edit3_8" },
                         { "Label3_4", "Edit3_5" },
                         { "Label3_5", "Edit3_6" },
                         { "Label3_6", "Edit3_7" } }),
          { kLocalLossRatio, kPrecision } },
        { "TabSheet4",
          "BitBtn4",
          true,
          pressureRows("Label4_1", "ComboBox4_1", "Label4_2", "Edit4_2",
                       { { "Label4_3", "Edit4_3" },
                         { "Label4_4", "Edit4_4" },
                         { "Label4_5", "Edit4_5" },
                         { "Label4_6", "Edit4_6" },
                         { "Label4_7", "Edit4_7" } }),
          { kLocalLossRatio, kPrecision } },
    };
}

// The partial-flow concrete, plastic and UPVC pages.
QList<CalculatorPage> lastPages()
{
    return {
        { "TabSheet5",
          "BitBtn5_2",
          false,
          { { nullptr, "Panel5_1", RowKind::Input, "计算类型" },
            { "Label5_1", "Edit5_1", RowKind::ByMode },
            { "Label5_2", "ComboBox5_2", RowKind::ByMode },
            { "Label5_3", "ComboBox5_3", RowKind::ByMode },
            { "Label5_4", "Edit5_4", RowKind::ByMode },
            { "Label5_5", "Edit5_5", RowKind::ByMode },
            { "Label5_9", "Edit5_9" },
            { "Label5_6", "Edit5_6", RowKind::Result },
            { "Label5_7", "Edit5_7", RowKind::Result },
            { "Label5_8", "Edit5_8", RowKind::Result } },
          { kLocalLossRatio, kPrecision } },
        { "TabSheet6",
          "BitBtn5",
          true,
          pressureRows("Label6_1", "ComboBox6_1", "Label6_3", "Edit6_3",
                       { { "Label6_4", "Edit6_4" },
                         { "Label6_8", "Edit6_8" },
                         { "Label6_5", "Edit6_5" },
                         { "Label6_6", "Edit6_6" },
                         { "Label6_7", "Edit6_7" } }),
          { kLocalLossRatio, kPrecision } },
        { "TabSheet7",
          "BitBtn6",
          true,
          pressureRows("Label8_1", "ComboBox8_1", "Label8_2", "Edit8_1",
                       { { "Label8_3", "Edit8_2" },
                         { "Label8_7", "Edit8_6" },
                         { "Label8_4", "Edit8_3" },
                         { "Label8_5", "Edit8_4" },
                         { "Label8_6", "Edit8_5" } }),
          { kLocalLossRatio, kUpvcRating, kPrecision } },
    };
}

QWidget *named(const QWidget *form, const char *name)
{
    return name ? form->findChild<QWidget *>(QLatin1String(name)) : nullptr;
}

QString withoutTrailingColon(QString text)
{
    text = text.trimmed();
    while (text.endsWith(u'：') || text.endsWith(u':'))
        text.chop(1);
    return text.trimmed();
}

} // namespace

const QList<CalculatorPage> &calculatorPages()
{
    static const QList<CalculatorPage> pages = firstPages() + lastPages();
    return pages;
}

const QList<Row> &flowPanelRows()
{
    static const QList<Row> rows{ { "Label1_11", "Edit1_1" },
                                  { "Label1_12", "Edit1_12" },
                                  { "Label1_13", "Edit1_13" } };
    return rows;
}

const CalculatorPage *calculatorPage(const QWidget *page)
{
    if (!page)
        return nullptr;
    for (const CalculatorPage &p : calculatorPages())
        if (page->objectName() == QLatin1String(p.page))
            return &p;
    return nullptr;
}

QString pageCaption(const QWidget *page)
{
    for (const QWidget *p = page->parentWidget(); p; p = p->parentWidget())
        if (const auto *tabs = qobject_cast<const QTabWidget *>(p)) {
            const int index = tabs->indexOf(const_cast<QWidget *>(page));
            return index >= 0 ? tabs->tabText(index) : QString();
        }
    return {};
}

QString captionText(const QWidget *form, const Row &row)
{
    if (row.literalCaption)
        return QString::fromUtf8(row.literalCaption);
    const QWidget *caption = named(form, row.caption);
    if (const auto *label = qobject_cast<const QLabel *>(caption))
        return withoutTrailingColon(label->text());
    if (const auto *group = qobject_cast<const QGroupBox *>(caption))
        return withoutTrailingColon(group->title());
    return {};
}

QString valueText(const QWidget *form, const Row &row)
{
    const QWidget *value = named(form, row.value);
    if (const auto *edit = qobject_cast<const QLineEdit *>(value))
        return edit->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(value))
        return combo->currentText();
    if (!value)
        return {};
    const QList<QRadioButton *> options
        = value->findChildren<QRadioButton *>(QString(), Qt::FindDirectChildrenOnly);
    for (const QRadioButton *option : options)
        if (option->isChecked())
            return option->text().trimmed();
    return {};
}

QString flowCaption(const QWidget *form, const Row &row)
{
    const Row flow{ "Label1_1", nullptr };
    return captionText(form, flow) + QLatin1Char(' ') + captionText(form, row);
}

} // namespace varnholt::pages
