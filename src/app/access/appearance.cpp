// SPDX-License-Identifier: MIT
#include "app/access/appearance.h"

#include "app/access/compacttips.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>

namespace varnholt::access {

namespace {

// The tips whose last line does not fit their fixed box at the window's font.
const char *const kFixedTips[] = { "Label4_10", "Label5_10" };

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

void installAppearance(QWidget *form)
{
    for (const char *name : kFixedTips)
        if (auto *tip = form->findChild<QLabel *>(QLatin1String(name)))
            compactTip(tip);

    for (auto *notice : form->findChildren<QPlainTextEdit *>()) {
        auto *ground = new NoticeGround(notice);
        notice->installEventFilter(ground);
        ground->follow();
    }
}

} // namespace varnholt::access
