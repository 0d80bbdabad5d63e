// SPDX-License-Identifier: MIT
#include "app/widgets/messagebox.h"

#include "app/widgets/windowfont.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBoundaryFinder>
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
constexpr int kTitleBarRoom = 160;

// The kept characters on either side of the "…", tried from the most to the fewest until
// the text fits; line breaks among them each take a row.
constexpr int kKeptChars[] = { 64, 16, 4, 1 };

const QChar kEllipsis(0x2026);

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(QChar::LineSeparator)
        || c == QChar(QChar::ParagraphSeparator);
}

// The widest run of the text that a box cannot break (a line of digits without a blank), in
// pixels: a box grows up to its widest run and cuts what is wider than the screen, with no
// ellipsis.
int widestUnbrokenRun(const QString &text, const QFontMetrics &metrics)
{
    int widest = 0;
    // A box breaks a line at blanks and where the line-breaking rules allow (between CJK
    // characters, after a hyphen); the finder alone keeps digits and the blanks between them
    // together.
    for (const QString &word :
         text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, word);
        qsizetype start = 0;
        while (start < word.size()) {
            qsizetype end = breaks.toNextBoundary();
            if (end <= start)
                end = word.size();
            widest = std::max(widest, metrics.horizontalAdvance(word.mid(start, end - start)));
            start = end;
        }
    }
    return widest;
}

// Whether the text fits the room: its height wrapped at the room's width, and no run wider.
bool fits(const QString &text, const QFontMetrics &metrics, TextRoom room)
{
    return wrappedHeight(text, metrics, room.width) <= room.height
        && widestUnbrokenRun(text, metrics) <= room.width;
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
    if (fits(message, metrics, room))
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
        if (fits(text, metrics, room))
            break;
    }
    return { text, message };
}

void showMessageBox(const QWidget *near, QMessageBox::Icon icon, const QString &title,
                    const QString &message)
{
    // A reason from the system or a name the user typed may need the extra font's glyphs.
    ensureGlyphs(title + message);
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
    // A box of a short notice is narrower than its title bar needs: room for the title.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(minimumBoxWidth(title, metrics), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
}

int minimumBoxWidth(const QString &title, const QFontMetrics &metrics)
{
    // The title bar's font is often larger and bold, and its buttons and the window menu
    // take room beside the title.
    return metrics.horizontalAdvance(title) * 3 / 2 + kTitleBarRoom;
}

} // namespace varnholt
