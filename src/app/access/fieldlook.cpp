// SPDX-License-Identifier: MIT
#include "app/access/fieldlook.h"

#include "app/access/markcolours.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace varnholt::access {

namespace {

constexpr double kFrameContrast = 3.0;
// The text colour is chosen well above 4.5:1: the edges of small glyphs are blended into
// the ground, and even their darkest pixels fall short of the colour itself.
constexpr double kTextContrast = 7.0;
// How far a disabled ground stands from an editable one, at the least.
constexpr double kGroundDifference = 1.15;

QColor blend(const QColor &from, const QColor &to, double share)
{
    const QColor a = from.toRgb(), b = to.toRgb();
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * share),
                            float(a.greenF() + (b.greenF() - a.greenF()) * share),
                            float(a.blueF() + (b.blueF() - a.blueF()) * share));
}

// `ink` moved towards `ground` as far as keeps `least` contrast against each of `grounds`;
// `ink` itself where even that falls short.
QColor softened(const QColor &ink, const QColor &ground, std::initializer_list<QColor> grounds,
                double least)
{
    for (int step = 16; step > 0; --step) {
        const QColor candidate = blend(ink, ground, step / 20.0);
        if (std::all_of(grounds.begin(), grounds.end(),
                        [&](const QColor &g) { return contrastRatio(candidate, g) >= least; }))
            return candidate;
    }
    return ink;
}

class FieldLook : public QObject {
public:
    explicit FieldLook(QLineEdit *field) : QObject(field), m_field(field)
    {
        field->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_field)
            return false;
        if (event->type() == QEvent::PaletteChange && !m_following) {
            follow();
            return false;
        }
        if (event->type() != QEvent::Paint)
            return false;
        // The field's own painting first (QObject::event is the public entry to it).
        static_cast<QObject *>(m_field)->event(event);
        const QPalette &palette = m_field->palette();
        const QPalette::ColorGroup group
            = m_field->isEnabled() ? QPalette::Active : QPalette::Disabled;
        const QColor around = m_field->parentWidget()
            ? m_field->parentWidget()->palette().color(QPalette::Window)
            : palette.color(QPalette::Window);
        QPainter painter(m_field);
        painter.setPen(frameColour(palette.color(QPalette::Active, QPalette::Text),
                                   palette.color(group, QPalette::Base), around));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_field->rect().adjusted(0, 0, -1, -1));
        return true;
    }

private:
    void follow()
    {
        const QPalette wanted = fieldPalette(m_field->palette());
        if (wanted == m_field->palette())
            return;
        m_following = true;
        m_field->setPalette(wanted);
        m_following = false;
    }

    QLineEdit *m_field;
    bool m_following = false;
};

} // namespace

QPalette fieldPalette(const QPalette &palette)
{
    QPalette own = palette;
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    QColor ground = palette.color(QPalette::Disabled, QPalette::Base);
    if (contrastRatio(ground, base) < kGroundDifference) {
        const QColor window = palette.color(QPalette::Active, QPalette::Window);
        ground = contrastRatio(window, base) >= kGroundDifference ? window : base;
        // Shade the ground towards the text until it stands apart from an editable one.
        for (int step = 1; step <= 10 && contrastRatio(ground, base) < kGroundDifference; ++step)
            ground = blend(base, text, step * 0.03);
        own.setColor(QPalette::Disabled, QPalette::Base, ground);
        // Some styles (Adwaita) fill a disabled field with the window colour instead.
        own.setColor(QPalette::Disabled, QPalette::Window, ground);
    }
    if (contrastRatio(palette.color(QPalette::Disabled, QPalette::Text), ground) < kTextContrast)
        own.setColor(QPalette::Disabled, QPalette::Text,
                     softened(text, ground, { ground }, kTextContrast));
    return own;
}

QColor frameColour(const QColor &text, const QColor &ground, const QColor &around)
{
    return softened(text, ground, { ground, around }, kFrameContrast);
}

void installFieldLook(QWidget *form)
{
    for (QLineEdit *field : form->findChildren<QLineEdit *>())
        // The field of a drop-down list is inside the list's own frame.
        if (!qobject_cast<QComboBox *>(field->parentWidget()))
            new FieldLook(field);
}

} // namespace varnholt::access
