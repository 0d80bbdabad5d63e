// SPDX-License-Identifier: MIT
// The settings page: the texts and options the procedures read from it, and the Default
// Value button's start values. The display pattern in force is the window's (it follows the
// pattern list only on the user's edits and picks).
#pragma once

#include "hydraulics/catalogue/catalogue.h"

#include <QString>

#include <array>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace varnholt::pages {

class SettingsPage {
public:
    // Finds the page's controls in the built form.
    explicit SettingsPage(const QWidget *form);

    // The settings as the procedures read them, with the pattern in force and the separators.
    PageSettings settings(const QString &pattern, const NumberLocale &locale) const;
    // Sets every setting to its start value; returns the start pattern.
    QString restoreDefaults(const NumberLocale &locale);
    // The local-loss ratio rewritten with the new separator, while it is still the default.
    void takeLocale(const NumberLocale &previous, const NumberLocale &locale);

    QComboBox *patternList() const { return m_pattern; }
    QLineEdit *wallThickness() const { return m_wall; }

private:
    QLineEdit *m_ratio = nullptr;
    QLineEdit *m_wall = nullptr;
    QComboBox *m_pattern = nullptr;
    std::array<QRadioButton *, kFormulaCount> m_formulas{};
    std::array<QRadioButton *, kRatingCount> m_ratings{};
};

} // namespace varnholt::pages
