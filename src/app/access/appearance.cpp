// SPDX-License-Identifier: MIT
#include "app/access/appearance.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPlainTextEdit>

namespace varnholt::access {

namespace {

// The tips whose last line does not fit their fixed box at the window's font.
const char *const kFixedTips[] = { "Label4_10", "Label5_10" };

constexpr qreal kFontStep = 0.25; // points
constexpr qreal kSmallestFont = 6.0; // points; below this the tip would not be legible

bool fits(const QLabel *label, const QFont &font)
{
    const QRect box = label->contentsRect();
    const int flags = int(label->alignment()) | Qt::TextWordWrap;
    const QRect needed = QFontMetrics(font).boundingRect(box, flags, label->text());
    return needed.height() <= box.height() && needed.width() <= box.width();
}

// The notice texts keep their own text colour; their ground is the button face of the
// palette around them (the layout's fixed light grey is replaced), and follows it when
// the theme changes.
class NoticeGround : public QObject {
public:
    explicit NoticeGround(QPlainTextEdit *notice) : QObject(notice), m_notice(notice) { }

    void follow()
    {
        const QWidget *around = m_notice->parentWidget();
        if (!around)
            return;
        QPalette own;
        for (QPalette::ColorGroup group :
             { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
            own.setColor(group, QPalette::Text, m_notice->palette().color(group, QPalette::Text));
            own.setColor(group, QPalette::Base, around->palette().color(group, QPalette::Button));
        }
        if (own != m_notice->palette())
            m_notice->setPalette(own);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_notice && event->type() == QEvent::PaletteChange)
            follow();
        return false;
    }

private:
    QPlainTextEdit *m_notice;
};

} // namespace

bool fitWrappedText(QLabel *label)
{
    QFont font = label->font();
    while (!fits(label, font) && font.pointSizeF() - kFontStep >= kSmallestFont)
        font.setPointSizeF(font.pointSizeF() - kFontStep);
    if (font != label->font())
        label->setFont(font);
    return fits(label, font);
}

void installAppearance(QWidget *form)
{
    for (const char *name : kFixedTips)
        if (auto *tip = form->findChild<QLabel *>(QLatin1String(name)))
            fitWrappedText(tip);

    for (auto *notice : form->findChildren<QPlainTextEdit *>()) {
        auto *ground = new NoticeGround(notice);
        notice->installEventFilter(ground);
        ground->follow();
    }
}

} // namespace varnholt::access
