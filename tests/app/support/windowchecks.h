// SPDX-License-Identifier: MIT
// Checks on the real window: groups of field texts, and the message boxes it showed.
#pragma once

#include "windowfixture.h"

#include <QList>
#include <QStringList>
#include <QTest>

#include <initializer_list>
#include <utility>

// A field and the text it should show.
using FieldText = std::pair<const char *, QString>;

// The texts of the named fields, in order.
inline QStringList textsOf(WindowFixture &window, const QList<const char *> &names)
{
    QStringList texts;
    for (const char *name : names)
        texts << window.text(name);
    return texts;
}

// Compares every field with its expected text and names the fields that differ.
inline bool showsTexts(WindowFixture &window, std::initializer_list<FieldText> expected,
                       QByteArray *mismatch)
{
    QStringList wrong;
    for (const auto &[name, text] : expected) {
        const QString actual = window.text(name);
        if (actual != text)
            wrong << QStringLiteral("%1 shows \"%2\", not \"%3\"").arg(name, actual, text);
    }
    *mismatch = wrong.join(QStringLiteral("; ")).toUtf8();
    return wrong.isEmpty();
}

#define COMPARE_FIELDS(window, ...)                                                                \
    do {                                                                                           \
        QByteArray mismatch_;                                                                      \
        QVERIFY2(showsTexts((window), __VA_ARGS__, &mismatch_), mismatch_.constData());            \
    } while (false)

// The one box shown since the last take: a notice has no icon, an error the stop icon; both
// carry the application's title and one OK button.
inline bool showedOneBox(WindowFixture &window, const QString &text, QMessageBox::Icon icon,
                         QByteArray *mismatch)
{
    const QList<CapturedBox> boxes = window.takeBoxes();
    QStringList shown;
    for (const CapturedBox &box : boxes)
        shown << box.text;
    if (boxes.size() != 1) {
        *mismatch = QStringLiteral("expected one box \"%1\", saw %2: [%3]")
                        .arg(text)
                        .arg(boxes.size())
                        .arg(shown.join(QStringLiteral(", ")))
                        .toUtf8();
        return false;
    }
    const CapturedBox &box = boxes.first();
    if (box.text != text || box.icon != icon || box.title != QLatin1String("Varnholt")
        || box.buttons != QStringList{ QStringLiteral("OK") }) {
        *mismatch = QStringLiteral("box \"%1\" (title \"%2\", icon %3, buttons %4), expected "
                                   "\"%5\" with icon %6")
                        .arg(box.text, box.title)
                        .arg(int(box.icon))
                        .arg(box.buttons.join(QLatin1Char('/')), text)
                        .arg(int(icon))
                        .toUtf8();
        return false;
    }
    return true;
}

#define COMPARE_ONE_BOX(window, text, icon)                                                        \
    do {                                                                                           \
        QByteArray mismatch_;                                                                      \
        QVERIFY2(showedOneBox((window), (text), (icon), &mismatch_), mismatch_.constData());       \
    } while (false)

#define COMPARE_NO_BOX(window)                                                                     \
    do {                                                                                           \
        const QList<CapturedBox> boxes_ = (window).takeBoxes();                                    \
        QVERIFY2(boxes_.isEmpty(),                                                                 \
                 qPrintable(QStringLiteral("unexpected box \"%1\"").arg(boxes_.value(0).text)));   \
    } while (false)
