// SPDX-License-Identifier: MIT
#include "app/widgets/updownbutton.h"

#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace varnholt {

namespace {

constexpr int kRepeatDelayMs = 400;
constexpr int kRepeatIntervalMs = 100;

} // namespace

UpDownButton::UpDownButton(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    connect(&m_repeat, &QTimer::timeout, this, [this] {
        m_repeat.setInterval(kRepeatIntervalMs);
        step();
    });
}

void UpDownButton::setBuddy(QLineEdit *buddy)
{
    m_buddy = buddy;
    if (m_buddy)
        m_position = steppedValue(m_buddy->text(), m_minimum, 0, m_minimum, m_maximum);
}

QLineEdit *UpDownButton::buddy() const
{
    return m_buddy;
}

void UpDownButton::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    if (m_buddy)
        m_position = steppedValue(m_buddy->text(), m_minimum, 0, m_minimum, m_maximum);
}

int UpDownButton::steppedValue(const QString &text, int fallback, int step, int minimum,
                               int maximum)
{
    bool ok = false;
    const double shown = QLocale::c().toDouble(text.trimmed(), &ok);
    const long long start = ok && std::isfinite(shown)
        ? std::llround(std::clamp(shown, double(minimum) - 1.0, double(maximum) + 1.0))
        : fallback;
    return int(std::clamp<long long>(start + step, minimum, maximum));
}

QSize UpDownButton::sizeHint() const
{
    return { 15, 21 };
}

UpDownButton::Arrow UpDownButton::arrowAt(QPoint position) const
{
    if (!rect().contains(position))
        return Arrow::None;
    return position.y() < height() / 2 ? Arrow::Up : Arrow::Down;
}

void UpDownButton::step()
{
    if (m_pressed != Arrow::None)
        stepBy(m_pressed == Arrow::Up ? 1 : -1);
}

void UpDownButton::stepBy(int direction)
{
    if (!m_buddy || !isEnabled())
        return;
    m_position = steppedValue(m_buddy->text(), m_position, direction, m_minimum, m_maximum);
    m_buddy->setText(QString::number(m_position));
}

void UpDownButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = arrowAt(event->position().toPoint());
    update();
    step();
    if (m_pressed != Arrow::None) {
        m_repeat.setInterval(kRepeatDelayMs);
        m_repeat.start();
    }
}

void UpDownButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_repeat.stop();
        m_pressed = Arrow::None;
        update();
    }
    QWidget::mouseReleaseEvent(event);
}

void UpDownButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int half = height() / 2;
    const struct {
        QRect area;
        Arrow arrow;
        QStyle::PrimitiveElement glyph;
    } halves[] = { { QRect(0, 0, width(), half), Arrow::Up, QStyle::PE_IndicatorArrowUp },
                   { QRect(0, half, width(), height() - half), Arrow::Down,
                     QStyle::PE_IndicatorArrowDown } };
    for (const auto &h : halves) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = h.area;
        option.state |= m_pressed == h.arrow ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
        option.rect = h.area.adjusted(3, 2, -3, -2);
        style()->drawPrimitive(h.glyph, &option, &painter, this);
    }
}

} // namespace varnholt
