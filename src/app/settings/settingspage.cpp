// SPDX-License-Identifier: MIT
// The settings page: the display pattern that follows the pick list, the Default Value
// button, the local-loss ratio and the scrolling notices.
#include "app/tform1.h"

#include "ui_tform1.h"

#include "app/locale/localnumbers.h"

#include <QComboBox>
#include <QLineEdit>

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

void TForm1::FormActivate()
{
    m_values.displayFormat = ui->ComboBox7_1->currentText();
}

void TForm1::ComboBox7_1Change()
{
    m_values.displayFormat = ui->ComboBox7_1->currentText();
}

// Setting the pick list's text raises no change event, so the pattern is taken here.
void TForm1::Button7_2Click()
{
    ui->Edit7_1->setText(localNumberText(kDefaultLocalLossRatio, m_locale));
    ui->Edit7_2->setText(QStringLiteral("10"));
    ui->RadioButton7_1->setChecked(true);
    ui->RadioButton7_2->setChecked(false);
    ui->RadioButton7_3->setChecked(true);
    ui->RadioButton7_4->setChecked(false);
    ui->ComboBox7_1->setEditText(QStringLiteral("0.####"));
    m_values.displayFormat = QStringLiteral("0.####");
}

double TForm1::readLocalLossRatio()
{
    m_values.localLossRatio = readNumber(ui->Edit7_1->text());
    return m_values.localLossRatio;
}

void TForm1::Timer1Timer()
{
    scrollNotice(ui->Memo1);
    scrollNotice(ui->Memo2);
    restartNoticeIfGone(ui->Memo1);
    restartNoticeIfGone(ui->Memo2);
}
