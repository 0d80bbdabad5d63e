// SPDX-License-Identifier: MIT
#include "app/access/fieldlook.h"

#include "app/widgets/markcolours.h"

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

QPalette ownFieldPalette(const QPalette &palette)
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

// Draws the frame line over every line edit it watches, after the field's own painting.
class FrameLine : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto *field = static_cast<QWidget *>(watched);
        // The field's own painting first (QObject::event is the public entry to it).
        static_cast<QObject *>(field)->event(event);
        const QPalette &palette = field->palette();
        const QPalette::ColorGroup group
            = field->isEnabled() ? QPalette::Active : QPalette::Disabled;
        const QColor around = field->parentWidget()
            ? field->parentWidget()->palette().color(QPalette::Window)
            : palette.color(QPalette::Window);
        QPainter painter(field);
        painter.setPen(frameColour(palette.color(QPalette::Active, QPalette::Text),
                                   palette.color(group, QPalette::Base), around));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(field->rect().adjusted(0, 0, -1, -1));
        return true;
    }
};

// Gives the form's line edits the disabled look of fieldPalette, and again when a field's
// palette changes (a new theme). It comes with the window aids, after the first paint: the
// shown page's fields are editable ones.
class DisabledLook : public QObject {
public:
    DisabledLook(QWidget *form, const QList<QLineEdit *> &fields) : QObject(form)
    {
        for (QLineEdit *field : fields) {
            follow(field);
            field->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::PaletteChange && !m_following)
            follow(static_cast<QWidget *>(watched));
        return false;
    }

private:
    void follow(QWidget *field)
    {
        const QPalette wanted = fieldPalette(field->palette());
        if (wanted == field->palette())
            return;
        m_following = true;
        field->setPalette(wanted);
        m_following = false;
    }

    bool m_following = false;
};

} // namespace

QPalette fieldPalette(const QPalette &palette)
{
    // The fields of a window share their palette: the answer for the last one asked serves.
    static QPalette lastAsked, lastAnswer;
    static bool answered = false;
    if (answered && palette == lastAsked)
        return lastAnswer;
    lastAsked = palette;
    lastAnswer = ownFieldPalette(palette);
    answered = true;
    return lastAnswer;
}

QColor frameColour(const QColor &text, const QColor &ground, const QColor &around)
{
    static QColor lastText, lastGround, lastAround, lastAnswer;
    if (!lastAnswer.isValid() || text != lastText || ground != lastGround || around != lastAround) {
        lastText = text;
        lastGround = ground;
        lastAround = around;
        lastAnswer = softened(text, ground, { ground, around }, kFrameContrast);
    }
    return lastAnswer;
}

void installFieldFrames(QWidget *form)
{
    auto *frames = new FrameLine(form);
    for (QLineEdit *field : form->findChildren<QLineEdit *>())
        // The field of a drop-down list is inside the list's own frame.
        if (!qobject_cast<QComboBox *>(field->parentWidget()))
            field->installEventFilter(frames);
}

void installFieldLook(QWidget *form)
{
    QList<QLineEdit *> fields;
    for (QLineEdit *field : form->findChildren<QLineEdit *>())
        if (!qobject_cast<QComboBox *>(field->parentWidget()))
            fields << field;
    new DisabledLook(form, fields);
}

} // namespace varnholt::access
