// SPDX-License-Identifier: MIT
// The settings page: the display pattern that follows the pick list, the Default Value
// button, the texts the procedures read from it, and the scrolling notices.
#include "app/window/tform1.h"

#include "ui_tform1.h"

#include "app/widgets/localnumbers.h"

#include <QComboBox>
#include <QLineEdit>

namespace varnholt {

namespace {

constexpr int kNoticeLowestTop = -450; // a top below this starts the notice again
constexpr int kNoticeRestartTop = 140;

void scrollNotice(QWidget *notice)
{
    notice->move(notice->x(), notice->y() - 1);
}

void restartNoticeIfGone(QWidget *notice)
{
    if (notice->y() < kNoticeLowestTop)
        notice->move(notice->x(), kNoticeRestartTop);
}

} // namespace

void TForm1::takeDisplayPattern()
{
    m_displayPattern = ui->ComboBox7_1->currentText();
}

// Setting the pick list's text raises no change event, so the pattern is taken here.
void TForm1::restoreDefaultSettings()
{
    ui->Edit7_1->setText(localNumberText(kDefaultLocalLossRatio, m_locale));
    ui->Edit7_2->setText(QStringLiteral("10"));
    ui->RadioButton7_1->setChecked(true);
    ui->RadioButton7_2->setChecked(false);
    ui->RadioButton7_3->setChecked(true);
    ui->RadioButton7_4->setChecked(false);
    ui->ComboBox7_1->setEditText(QStringLiteral("0.####"));
    m_displayPattern = QStringLiteral("0.####");
}

varnholt::PageSettings TForm1::pageSettings() const
{
    using varnholt::FrictionFormula;
    using varnholt::UpvcRating;
    varnholt::PageSettings settings;
    settings.localLossRatio = ui->Edit7_1->text().toStdString();
    settings.wallThickness = ui->Edit7_2->text().toStdString();
    settings.formula = ui->RadioButton7_1->isChecked() ? FrictionFormula::Shevelev
        : ui->RadioButton7_2->isChecked()              ? FrictionFormula::HazenWilliams
                                                       : FrictionFormula::None;
    settings.upvcRating = ui->RadioButton7_3->isChecked() ? UpvcRating::Mpa063
        : ui->RadioButton7_4->isChecked()                 ? UpvcRating::Mpa100
                                                          : UpvcRating::None;
    settings.displayPattern = m_displayPattern.toStdString();
    settings.locale = m_locale;
    return settings;
}

void TForm1::scrollNotices()
{
    scrollNotice(ui->Memo1);
    scrollNotice(ui->Memo2);
    restartNoticeIfGone(ui->Memo1);
    restartNoticeIfGone(ui->Memo2);
}

} // namespace varnholt
