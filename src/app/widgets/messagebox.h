// SPDX-License-Identifier: MIT
// The program's message boxes: a caption, the text as plain text and one OK button, always
// small enough for the screen. A text too long for it (a pasted page of digits quoted in a
// conversion error) is shown shortened, with the whole text under the box's details.
#pragma once

#include <QMessageBox>
#include <QString>

class QFontMetrics;
class QWidget;

namespace varnholt {

// What a box shows: its text, and the whole message under the details when the text had to
// be shortened (empty otherwise).
struct BoxText {
    QString text;
    QString details;
};

// The room a box's text has: its wrapping width and the height it may fill, in pixels.
struct TextRoom {
    int width = 0;
    int height = 0;
};

// The room on the screen that the widget lies on (or the primary screen).
TextRoom textRoomOnScreen(const QWidget *near, const QFontMetrics &metrics);

// The height in pixels that the text takes, wrapped at room.width: every line break starts a
// line, and a line wider than the room takes as many rows as it needs.
int wrappedHeight(const QString &text, const QFontMetrics &metrics, int width);

// The message unchanged when it fits the room (its height, and no run that cannot be broken
// wider than the room); otherwise the quoted input (the text between
// the first and the last "'", or the whole message without quotes) shortened in the middle
// with "…", and the whole message as the details.
BoxText fitText(const QString &message, const QFontMetrics &metrics, TextRoom room);

// The narrowest a box may be so that its title bar shows the title in full.
int minimumBoxWidth(const QString &title, const QFontMetrics &metrics);

// Shows a modal box with one OK button, on the screen of `near`, and waits for it to close.
void showMessageBox(const QWidget *near, QMessageBox::Icon icon, const QString &title,
                    const QString &message);

} // namespace varnholt
