// SPDX-License-Identifier: MIT
// The program's own number texts (the default local-loss ratio, the fill-ratio entries),
// written with a point in the layout and the code, shown with the user's decimal separator so
// that they read back under any locale. Display patterns are not numbers: they keep their
// point.
#pragma once

#include "common/numbers/numberlocale.h"

#include <QString>

class QComboBox;

namespace varnholt {

// The local-loss ratio that the settings page starts with and that Default Value restores.
inline const QString kDefaultLocalLossRatio = QStringLiteral("0.3");

// The text with its "." written as the locale's decimal separator.
QString localNumberText(const QString &pointText, const NumberLocale &locale);

// Rewrites every entry of the list with the locale's separator; the current pick stays. The
// entries' point texts are kept with them, so a later change of locale rewrites them again.
void localiseEntries(QComboBox *list, const NumberLocale &locale);

} // namespace varnholt
