// SPDX-License-Identifier: MIT
// A page procedure's outcome as lines of text, one per event and one for the end, so a test
// states the whole observable run in one string: "FlowM3h 36|...|Velocity 1.1549|end done".
#pragma once

#include "hydraulics/pages/pageoutcome.h"

#include <QString>
#include <QStringList>

inline QStringList linesOf(const varnholt::PageOutcome &outcome)
{
    QStringList lines;
    for (const varnholt::PageEvent &event : outcome.events) {
        const QString text = QString::fromStdString(event.text);
        if (event.kind == varnholt::PageEvent::Kind::Notice)
            lines << QStringLiteral("notice ") + text;
        else
            lines << QLatin1String(varnholt::pageFieldName(event.field)) + QLatin1Char(' ') + text;
    }
    const QString message = QString::fromStdString(outcome.message);
    switch (outcome.end) {
    case varnholt::PageEnd::Done:
        lines << QStringLiteral("end done");
        break;
    case varnholt::PageEnd::Notice:
        lines << QStringLiteral("end notice ") + message;
        break;
    case varnholt::PageEnd::Error:
        lines << QStringLiteral("end error ") + message;
        break;
    }
    return lines;
}

// The expected lines, written as one string separated by '|'.
inline QStringList expectedLines(const QString &joined)
{
    return joined.split(QLatin1Char('|'));
}
