// SPDX-License-Identifier: MIT
#include "app/access/appearance.h"

#include "app/access/compacttips.h"

#include <QAbstractButton>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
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

// Qt draws an icon from the image whose size is nearest the one it needs: at 1.5 times
// that is the small image blown up. Each pair of an image and its double gains the size in
// between, drawn down from the double.
QIcon withInBetweenSizes(const QIcon &icon)
{
    QIcon filled = icon;
    const QList<QSize> sizes = icon.availableSizes();
    for (const QSize &size : sizes) {
        const QSize between = size * 3 / 2;
        if (!sizes.contains(size * 2) || sizes.contains(between))
            continue;
        const QPixmap doubled = icon.pixmap(size * 2, 1.0);
        filled.addPixmap(doubled.scaled(between, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    return filled;
}

} // namespace

void installAppearance(QWidget *form)
{
    for (const char *name : kFixedTips)
        if (auto *tip = form->findChild<QLabel *>(QLatin1String(name)))
            compactTip(tip);

    for (auto *button : form->findChildren<QAbstractButton *>())
        if (!button->icon().isNull())
            button->setIcon(withInBetweenSizes(button->icon()));
    form->setWindowIcon(withInBetweenSizes(form->windowIcon()));

    for (auto *notice : form->findChildren<QPlainTextEdit *>()) {
        auto *ground = new NoticeGround(notice);
        notice->installEventFilter(ground);
        ground->follow();
    }
}

} // namespace varnholt::access
