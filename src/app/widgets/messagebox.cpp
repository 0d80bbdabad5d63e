// SPDX-License-Identifier: MIT
#include "app/widgets/messagebox.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace varnholt {

namespace {

// A box's text wraps at half the screen's width, at most 500 pixels, less its icon; the
// text may fill half the screen's height, which leaves room for the caption, the buttons
// and the window frame.
constexpr int kWidestText = 500;
constexpr int kIconRoom = 64;
constexpr int kSmallestRoom = 120;

// The kept characters on either side of the "…", tried from the most to the fewest until
// the text fits; line breaks among them each take a row.
constexpr int kKeptChars[] = { 64, 16, 4, 1 };

const QChar kEllipsis(0x2026);

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(QChar::LineSeparator)
        || c == QChar(QChar::ParagraphSeparator);
}

QString shortenedMiddle(const QString &text, int kept)
{
    if (text.size() <= 2 * kept + 1)
        return text;
    return text.left(kept) + kEllipsis + text.right(kept);
}

} // namespace

TextRoom textRoomOnScreen(const QWidget *near, const QFontMetrics &metrics)
{
    const QScreen *screen = near ? near->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
    const int width = std::min(area.width() / 2, kWidestText) - kIconRoom;
    const int height = area.height() / 2;
    return { std::max(width, kSmallestRoom), std::max(height, 2 * metrics.lineSpacing()) };
}

int wrappedHeight(const QString &text, const QFontMetrics &metrics, int width)
{
    long long rows = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text[i]))
            continue;
        const long long advance = metrics.horizontalAdvance(text.mid(start, i - start));
        const long long room = std::max(width, 1);
        rows += std::max(1LL, (advance + room - 1) / room);
        // CR LF is one line break.
        if (i + 1 < text.size() && text[i] == QLatin1Char('\r') && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    return static_cast<int>(std::min(rows * metrics.lineSpacing(), 1LL << 30));
}

BoxText fitText(const QString &message, const QFontMetrics &metrics, TextRoom room)
{
    if (wrappedHeight(message, metrics, room.width) <= room.height)
        return { message, QString() };
    const qsizetype open = message.indexOf(QLatin1Char('\''));
    const qsizetype close = message.lastIndexOf(QLatin1Char('\''));
    const bool quoted = open >= 0 && close > open;
    const QString before = quoted ? message.left(open + 1) : QString();
    const QString input = quoted ? message.mid(open + 1, close - open - 1) : message;
    const QString after = quoted ? message.mid(close) : QString();
    QString text;
    for (const int kept : kKeptChars) {
        text = before + shortenedMiddle(input, kept) + after;
        if (wrappedHeight(text, metrics, room.width) <= room.height)
            break;
    }
    return { text, message };
}

void showMessageBox(const QWidget *near, QMessageBox::Icon icon, const QString &title,
                    const QString &message)
{
    QMessageBox box(icon, title, QString(), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    const QFontMetrics metrics = box.fontMetrics();
    const BoxText shown = fitText(message, metrics, textRoomOnScreen(near, metrics));
    box.setText(shown.text);
    if (!shown.details.isEmpty()) {
        box.setDetailedText(shown.details);
        // An unbroken run of thousands of characters is laid out in linear time only when
        // it may break anywhere.
        if (auto *details = box.findChild<QTextEdit *>())
            details->setWordWrapMode(QTextOption::WrapAnywhere);
    }
    box.exec();
}

} // namespace varnholt
