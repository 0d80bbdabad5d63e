// SPDX-License-Identifier: MIT
#include "app/access/appearance.h"

#include "app/access/compacttips.h"
#include "app/access/fieldlook.h"
#include "app/pages/pagepictures.h"

#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>

#include <algorithm>
#include <memory>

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

// The buttons' glyphs are drawn at 16 pixels times the device pixel ratio: at a ratio of 1
// that is the small image itself, and the double and in-between sizes are of use only on a
// scaled screen.
bool scaled(const QScreen *screen)
{
    return screen->devicePixelRatio() != 1.0;
}

// The glyphs with their double-size images and the size in between.
void fillButtonIcons(QWidget *form)
{
    setDoubleSizeGlyphs(form, withInBetweenSizes);
}

// Fills the buttons' icons now if a screen is scaled, or else once a scaled screen is added.
void fillButtonIconsForScaledScreens(QWidget *form)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (std::any_of(screens.begin(), screens.end(), scaled)) {
        fillButtonIcons(form);
        return;
    }
    auto added = std::make_shared<QMetaObject::Connection>();
    *added = QObject::connect(qApp, &QGuiApplication::screenAdded, form,
                              [form, added](const QScreen *screen) {
                                  if (!scaled(screen))
                                      return;
                                  QObject::disconnect(*added);
                                  fillButtonIcons(form);
                              });
}

} // namespace

void installAppearance(QWidget *form)
{
    for (const char *name : kFixedTips)
        if (auto *tip = form->findChild<QLabel *>(QLatin1String(name)))
            compactTip(tip);

    fillButtonIconsForScaledScreens(form);
    installFieldLook(form);
    // The program icon is handed to the desktop in all its sizes, whatever the screen.
    form->setWindowIcon(withInBetweenSizes(form->windowIcon()));

    for (auto *notice : form->findChildren<QPlainTextEdit *>()) {
        auto *ground = new NoticeGround(notice);
        notice->installEventFilter(ground);
        ground->follow();
    }
}

} // namespace varnholt::access
