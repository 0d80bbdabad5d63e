// SPDX-License-Identifier: MIT
#include "app/pages/settingspage.h"

#include "app/pages/pagetable.h"
#include "app/widgets/localnumbers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace varnholt::pages {

namespace {

// The option of the first checked row, or `none`.
template <class Entry, std::size_t N, class Id>
Id checkedOption(Rows<Entry> rows, const std::array<QRadioButton *, N> &options, Id none)
{
    for (std::size_t k = 0; k < N; ++k)
        if (options[k]->isChecked())
            return rows[k].id;
    return none;
}

template <class Entry, std::size_t N, class Id>
void checkOption(Rows<Entry> rows, const std::array<QRadioButton *, N> &options, Id id)
{
    for (std::size_t k = 0; k < N; ++k)
        options[k]->setChecked(rows[k].id == id);
}

} // namespace

SettingsPage::SettingsPage(const QWidget *form)
    : m_ratio(control<QLineEdit>(form, settingEntry(SettingId::LocalLossRatio).control)),
      m_wall(control<QLineEdit>(form, settingEntry(SettingId::WallThickness).control)),
      m_pattern(control<QComboBox>(form, settingEntry(SettingId::Precision).control))
{
    for (std::size_t k = 0; k < kFormulaCount; ++k)
        m_formulas[k] = control<QRadioButton>(form, formulas()[k].control);
    for (std::size_t k = 0; k < kRatingCount; ++k)
        m_ratings[k] = control<QRadioButton>(form, upvcRatings()[k].control);
}

PageSettings SettingsPage::settings(const QString &pattern, const NumberLocale &locale) const
{
    PageSettings settings;
    settings.localLossRatio = utf8Text(m_ratio->text());
    settings.wallThickness = utf8Text(m_wall->text());
    settings.formula = checkedOption(formulas(), m_formulas, FrictionFormula::None);
    settings.upvcRating = checkedOption(upvcRatings(), m_ratings, UpvcRating::None);
    settings.displayPattern = utf8Text(pattern);
    settings.locale = locale;
    return settings;
}

// Setting the pick list's text raises no change event, so the caller takes the pattern.
QString SettingsPage::restoreDefaults(const NumberLocale &locale)
{
    const PageSettings defaults;
    m_ratio->setText(localNumberText(kDefaultLocalLossRatio, locale));
    m_wall->setText(QString::fromStdString(defaults.wallThickness));
    checkOption(formulas(), m_formulas, defaults.formula);
    checkOption(upvcRatings(), m_ratings, defaults.upvcRating);
    const QString pattern = QString::fromStdString(defaults.displayPattern);
    m_pattern->setEditText(pattern);
    return pattern;
}

void SettingsPage::takeLocale(const NumberLocale &previous, const NumberLocale &locale)
{
    if (m_ratio->text() == localNumberText(kDefaultLocalLossRatio, previous))
        m_ratio->setText(localNumberText(kDefaultLocalLossRatio, locale));
}

} // namespace varnholt::pages
