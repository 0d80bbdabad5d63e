// SPDX-License-Identifier: MIT
#include "app/widgets/localnumbers.h"

#include <QComboBox>
#include <QVariant>

namespace varnholt {

namespace {

// Where an entry keeps its text as written with a point.
constexpr int kPointTextRole = Qt::UserRole + 1;

} // namespace

QString localNumberText(const QString &pointText, const NumberLocale &locale)
{
    const QString separator = locale.decimalSeparator.empty()
        ? QStringLiteral(".")
        : QString::fromStdString(locale.decimalSeparator);
    QString text = pointText;
    return text.replace(QLatin1Char('.'), separator);
}

void localiseEntries(QComboBox *list, const NumberLocale &locale)
{
    for (int i = 0; i < list->count(); ++i) {
        QVariant point = list->itemData(i, kPointTextRole);
        if (!point.isValid()) {
            point = list->itemText(i);
            list->setItemData(i, point, kPointTextRole);
        }
        list->setItemText(i, localNumberText(point.toString(), locale));
    }
}

} // namespace varnholt
