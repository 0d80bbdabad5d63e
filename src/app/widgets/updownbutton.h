// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

class QLineEdit;

namespace varnholt {

// A pair of arrows bound to an edit field: the upper half steps the field's number up, the
// lower half down, between a minimum and a maximum, without wrapping. A press steps once;
// holding the arrow repeats the step.
//
// The field takes any typed text. The arrows start from the number the field shows, rounded
// to the nearest whole number (a point as decimal separator, blanks around it allowed), and
// the result is kept between the limits: "3" steps up to 4, "20" steps down to 14, "10.6"
// up to 12. A text that is not a number (letters, an empty field) leaves the arrows to
// continue from the last value that they wrote, or from the field's first value.
class UpDownButton : public QWidget {
    Q_OBJECT

public:
    explicit UpDownButton(QWidget *parent = nullptr);

    void setBuddy(QLineEdit *buddy);
    void setRange(int minimum, int maximum);

    // Steps the field one up (+1) or down (-1), as a press on that arrow does: the arrow keys
    // of the field and assistive tools step it through here.
    void stepBy(int direction);

    QLineEdit *buddy() const;
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

    // The value one step up (+1) or down (-1) from a field's text.
    static int steppedValue(const QString &text, int fallback, int step, int minimum, int maximum);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Arrow { None, Up, Down };

    Arrow arrowAt(QPoint position) const;
    void step();

    QPointer<QLineEdit> m_buddy;
    QTimer m_repeat;
    Arrow m_pressed = Arrow::None;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_position = 0; // the last value written
};

} // namespace varnholt
