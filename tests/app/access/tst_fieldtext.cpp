// SPDX-License-Identifier: MIT
// The text of the fields as a screen reader reads it: every kind of piece (character, word,
// sentence, line, paragraph, the whole text) asked at, before and after every offset of the
// fields' texts, the end and the offsets outside the text included. Each answer must be a
// piece of the text that holds the offset, the pieces must tile the text, and no query may
// hang: a watchdog ends the test when the queries have not finished in time. The drop-down
// lists are named by their captions and tell their values.
#include "windowfixture.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

QAccessibleTextInterface *textOf(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->textInterface() : nullptr;
}

// Aborts the program when it is not dismissed within `seconds`: a query that loops never
// returns to the test.
class Watchdog {
public:
    explicit Watchdog(int seconds)
        : m_thread([this, seconds] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_over; }))
                  qFatal("the accessible text queries did not end within %d s", seconds);
          })
    {
    }
    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_over = true;
        }
        m_done.notify_one();
        m_thread.join();
    }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_over = false;
    std::thread m_thread;
};

const QAccessible::TextBoundaryType kAllKinds[]
    = { QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
        QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary };

// Checks the answers of every kind at every offset of the interface's text; the first fault
// is described in `fault`.
bool piecesHold(QAccessibleTextInterface *iface, QString *fault)
{
    const QString text = iface->text(0, iface->characterCount());
    const int length = int(text.size());
    auto fail = [&](QAccessible::TextBoundaryType kind, int offset, const char *what, int start,
                    int end) {
        *fault = QStringLiteral("\"%1\", kind %2, offset %3: %4 (%5, %6)")
                     .arg(text)
                     .arg(int(kind))
                     .arg(offset)
                     .arg(QLatin1String(what))
                     .arg(start)
                     .arg(end);
        return false;
    };
    for (QAccessible::TextBoundaryType kind : kAllKinds) {
        const bool whole = kind != QAccessible::CharBoundary && kind != QAccessible::WordBoundary
            && kind != QAccessible::SentenceBoundary;
        for (int offset = -1; offset <= length + 1; ++offset) {
            int start = -2, end = -2;
            const QString at = iface->textAtOffset(offset, kind, &start, &end);
            if (offset < 0 || offset > length) {
                if (!at.isEmpty())
                    return fail(kind, offset, "text outside the text", start, end);
                continue;
            }
            if (start < 0 || start > end || end > length || at != text.mid(start, end - start))
                return fail(kind, offset, "not a piece of the text", start, end);
            if (offset < length && !(start <= offset && offset < end))
                return fail(kind, offset, "piece does not hold the offset", start, end);
            if (offset == length) {
                const bool right = kind == QAccessible::CharBoundary
                    ? start == length && end == length
                    : whole ? start == 0 && end == length
                            : end == length && (length == 0 || start < length);
                if (!right)
                    return fail(kind, offset, "wrong piece at the end", start, end);
            }
            if (whole && (start != 0 || end != length))
                return fail(kind, offset, "a line that is not the whole field", start, end);
            int beforeStart = -2, beforeEnd = -2;
            const QString before = iface->textBeforeOffset(offset, kind, &beforeStart, &beforeEnd);
            if (before != text.mid(beforeStart, beforeEnd - beforeStart)
                || (start > 0 ? beforeEnd != start || beforeStart >= start : !before.isEmpty()))
                return fail(kind, offset, "piece before does not end where this begins",
                            beforeStart, beforeEnd);
            int afterStart = -2, afterEnd = -2;
            const QString after = iface->textAfterOffset(offset, kind, &afterStart, &afterEnd);
            if (after != text.mid(afterStart, afterEnd - afterStart)
                || (end < length ? afterStart != end || afterEnd <= end : !after.isEmpty()))
                return fail(kind, offset, "piece after does not begin where this ends", afterStart,
                            afterEnd);
        }
        // Walking from the start piece by piece covers the text once.
        int walked = 0;
        for (int steps = 0; walked < length; ++steps) {
            int start = 0, end = 0;
            iface->textAtOffset(walked, kind, &start, &end);
            if (start != walked || end <= walked || steps > length)
                return fail(kind, walked, "pieces do not tile the text", start, end);
            walked = end;
        }
    }
    return true;
}

// Where the reader's words put the caret's stops for a move by word from `offset`: back to the
// start of the word before the offset, blanks passed over; forward past the word at the
// offset and the blanks after it (QLineEdit's convention of the next word's start).
int readersStopBack(QAccessibleTextInterface *iface, int offset)
{
    int start = offset;
    while (start > 0) {
        int end = 0;
        const QString word
            = iface->textAtOffset(start - 1, QAccessible::WordBoundary, &start, &end);
        if (!word.trimmed().isEmpty())
            break;
    }
    return start;
}

int readersStopForward(QAccessibleTextInterface *iface, int offset)
{
    const int length = iface->characterCount();
    int end = offset;
    for (bool first = true; end < length; first = false) {
        int start = 0;
        const QString word = iface->textAtOffset(end, QAccessible::WordBoundary, &start, &end);
        if (!first && !word.trimmed().isEmpty())
            return start;
    }
    return length;
}

// A screen reader that listens while the window is built: the accessibility bridge is told of
// the fields' changes as the window sets them up (a text, a read-only or enabled state), and
// asks for their interfaces then; the interface it gets is the one kept for the field.
class ListeningReader : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        (void)event;
        if (qobject_cast<QLineEdit *>(watched) || qobject_cast<QComboBox *>(watched))
            QAccessible::queryAccessibleInterface(watched);
        return false;
    }
};

} // namespace

class FieldTextTest : public QObject {
    Q_OBJECT

private slots:
    void everyPieceAtEveryOffset_data();
    void everyPieceAtEveryOffset();
    void readersHearTheWholeValue_data();
    void readersHearTheWholeValue();
    void listsAreNamedAndTellTheirValue();
    void fieldsAreTheirOwnWhileAReaderListens();
    void wordKeysStopAtTheReadersWords_data();
    void wordKeysStopAtTheReadersWords();
};

void FieldTextTest::everyPieceAtEveryOffset_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("text");
    // Typed numbers, a pasted text with blanks and Chinese, letters with combining accents
    // (one character each) and an empty field.
    QTest::addRow("a flow") << QByteArray("Edit1_13") << "36.5";
    QTest::addRow("a gradient") << QByteArray("Edit1_13") << "0.0269";
    QTest::addRow("one digit") << QByteArray("Edit1_13") << "1";
    QTest::addRow("empty") << QByteArray("Edit1_13") << "";
    QTest::addRow("words and blanks") << QByteArray("Edit1_3") << "12.5 m  ok. 张三 李四";
    QTest::addRow("combining accents")
        << QByteArray("Edit1_3") << QString::fromUtf8("e\xcc\x81t\xc3\xa9 a\xcc\x8a");
    QTest::addRow("the precision list") << QByteArray("ComboBox7_1") << "0.####";
}

void FieldTextTest::everyPieceAtEveryOffset()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, text);
    WindowFixture window;
    QWidget *widget = window.w(field.constData());
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        combo->setCurrentText(text);
    else
        qobject_cast<QLineEdit *>(widget)->setText(text);
    const QList<QWidget *> targets = qobject_cast<QComboBox *>(widget)
        ? QList<QWidget *>{ widget, static_cast<QComboBox *>(widget)->lineEdit() }
        : QList<QWidget *>{ widget };
    for (QWidget *target : targets) {
        QAccessibleTextInterface *iface = textOf(target);
        QVERIFY2(iface, target->metaObject()->className());
        QCOMPARE(iface->characterCount(), int(text.size()));
        QString fault;
        const Watchdog watchdog(20);
        QVERIFY2(piecesHold(iface, &fault), qPrintable(fault));
    }
}

void FieldTextTest::readersHearTheWholeValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("heard");
    QTest::addRow("the line at the end")
        << "0.0269" << int(QAccessible::LineBoundary) << 6 << "0.0269";
    QTest::addRow("the line in the middle") << "36" << int(QAccessible::LineBoundary) << 1 << "36";
    QTest::addRow("one digit at the end") << "1" << int(QAccessible::LineBoundary) << 1 << "1";
    QTest::addRow("the word at the start")
        << "36.5" << int(QAccessible::WordBoundary) << 0 << "36.5";
    QTest::addRow("the word at the end") << "36.5" << int(QAccessible::WordBoundary) << 4 << "36.5";
    QTest::addRow("a blank between words")
        << "36.5 m" << int(QAccessible::WordBoundary) << 4 << " ";
    QTest::addRow("the last character") << "0.3" << int(QAccessible::CharBoundary) << 2 << "3";
    QTest::addRow("nothing after the end") << "0.3" << int(QAccessible::CharBoundary) << 3 << "";
}

void FieldTextTest::readersHearTheWholeValue()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(int, offset);
    QFETCH(QString, heard);
    WindowFixture window;
    window.w<QLineEdit>("Edit1_13")->setText(text);
    QAccessibleTextInterface *iface = textOf(window.w("Edit1_13"));
    QVERIFY(iface);
    int start = 0, end = 0;
    const Watchdog watchdog(20);
    QCOMPARE(iface->textAtOffset(offset, QAccessible::TextBoundaryType(kind), &start, &end), heard);
}

void FieldTextTest::listsAreNamedAndTellTheirValue()
{
    WindowFixture window;
    window.pick("ComboBox1_1", QStringLiteral("100"));
    const struct {
        const char *list;
        const char *caption;
    } lists[] = { { "ComboBox1_1", "管道公称直径(mm)" },
                  { "ComboBox5_3", "充满度 (h/D)" },
                  { "ComboBox7_1", "精度" } };
    for (const auto &l : lists) {
        auto *combo = window.w<QComboBox>(l.list);
        if (combo->currentIndex() < 0)
            combo->setCurrentIndex(0);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(combo);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::ComboBox);
        // The caption as its label shows it (with the label's colon), never the value.
        const QString name = iface->text(QAccessible::Name);
        QVERIFY2(name.startsWith(QString::fromUtf8(l.caption)), qPrintable(name));
        QVERIFY(!combo->currentText().isEmpty());
        QCOMPARE(iface->text(QAccessible::Value), combo->currentText());
        QAccessibleTextInterface *text = iface->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), combo->currentText());
        if (combo->isEditable())
            QCOMPARE(
                QAccessible::queryAccessibleInterface(combo->lineEdit())->text(QAccessible::Name),
                name);
    }
    QCOMPARE(
        QAccessible::queryAccessibleInterface(window.w("ComboBox1_1"))->text(QAccessible::Value),
        QStringLiteral("100"));
}

// Every field's interface, whenever a reader first asked for it, is the program's own: a line
// edit tells its whole text as one run of attributes (Orca builds the line it speaks from the
// runs, so Qt's empty run at each offset read "0.026" for 0.0269), and a drop-down list has a
// text over its value.
void FieldTextTest::fieldsAreTheirOwnWhileAReaderListens()
{
    ListeningReader reader;
    qApp->installEventFilter(&reader);
    WindowFixture window;
    qApp->removeEventFilter(&reader);
    const QString value = QStringLiteral("0.0269");
    for (QLineEdit *edit : window.form().findChildren<QLineEdit *>()) {
        edit->setText(value);
        QAccessibleTextInterface *iface = textOf(edit);
        QVERIFY(iface);
        int start = -1, end = -1;
        iface->attributes(0, &start, &end);
        QVERIFY2(start == 0 && end == int(value.size()),
                 qPrintable(QStringLiteral("%1: the attributes' run at 0 is (%2, %3)")
                                .arg(edit->objectName())
                                .arg(start)
                                .arg(end)));
        QCOMPARE(iface->textAtOffset(5, QAccessible::LineBoundary, &start, &end), value);
    }
    for (QComboBox *combo : window.form().findChildren<QComboBox *>())
        QVERIFY2(textOf(combo), qPrintable(combo->objectName()));
}

void FieldTextTest::wordKeysStopAtTheReadersWords_data()
{
    QTest::addColumn<QByteArray>("page"); // empty for the flow panel beside the pages
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("text");
    QTest::addRow("a flow") << QByteArray() << QByteArray("Edit1_13") << "36.5";
    QTest::addRow("a gradient") << QByteArray() << QByteArray("Edit1_13") << "0.0269";
    QTest::addRow("a signed number") << QByteArray() << QByteArray("Edit1_13") << "-1,000.25";
    QTest::addRow("words and blanks")
        << QByteArray("TabSheet1") << QByteArray("Edit1_3") << "12.5 m  ok. 张三";
    QTest::addRow("the precision list")
        << QByteArray("TabSheet8") << QByteArray("ComboBox7_1") << "0.####";
}

// The keys go to the focused field of the shown window, as a user's do, at every offset:
// Ctrl+Left and Ctrl+Right land where the reader's words begin; with Shift they select from
// the offset to there; Ctrl+Backspace and Ctrl+Delete delete that stretch; and walking the
// text by word passes over exactly one reader's word (and its blanks) at a time.
void FieldTextTest::wordKeysStopAtTheReadersWords()
{
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, field);
    QFETCH(QString, text);
    WindowFixture window;
    if (!page.isEmpty())
        window.showPage(page.constData());
    QWidget *widget = window.w(field.constData());
    auto *combo = qobject_cast<QComboBox *>(widget);
    QLineEdit *edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(widget);
    widget->setFocus();
    QTRY_VERIFY(widget->hasFocus());
    QAccessibleTextInterface *iface = textOf(edit);
    QVERIFY(iface);
    const int length = int(text.size());
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = ctrl | Qt::ShiftModifier;
    for (int offset = 0; offset <= length; ++offset) {
        for (const bool forward : { false, true }) {
            const QString where = QStringLiteral("%1 at %2 in \"%3\"")
                                      .arg(forward ? "forward" : "back")
                                      .arg(offset)
                                      .arg(text);
            edit->setText(text);
            const int stop
                = forward ? readersStopForward(iface, offset) : readersStopBack(iface, offset);
            const Qt::Key arrow = forward ? Qt::Key_Right : Qt::Key_Left;
            edit->setCursorPosition(offset);
            QTest::keyClick(QApplication::focusWidget(), arrow, ctrl);
            QVERIFY2(edit->cursorPosition() == stop && !edit->hasSelectedText(),
                     qPrintable(where
                                + QStringLiteral(": caret at %1, the reader's word stop is %2")
                                      .arg(edit->cursorPosition())
                                      .arg(stop)));
            edit->setCursorPosition(offset);
            QTest::keyClick(QApplication::focusWidget(), arrow, shift);
            QCOMPARE(edit->cursorPosition(), stop);
            QCOMPARE(edit->selectedText(), text.mid(qMin(offset, stop), qAbs(stop - offset)));
            edit->setCursorPosition(offset);
            QTest::keyClick(QApplication::focusWidget(),
                            forward ? Qt::Key_Delete : Qt::Key_Backspace, ctrl);
            QString left = text;
            left.remove(qMin(offset, stop), qAbs(stop - offset));
            QVERIFY2(edit->text() == left, qPrintable(where + ": left " + edit->text()));
        }
    }
    // Word by word from the start, each stretch passed over is the reader's word there.
    edit->setText(text);
    edit->setCursorPosition(0);
    for (int from = 0, steps = 0; from < length; ++steps) {
        QVERIFY(steps <= length);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, ctrl);
        const int to = edit->cursorPosition();
        QVERIFY2(to > from,
                 qPrintable(QStringLiteral("stuck at %1 in \"%2\"").arg(from).arg(text)));
        int start = 0, end = 0;
        QCOMPARE(text.mid(from, to - from).trimmed(),
                 iface->textAtOffset(from, QAccessible::WordBoundary, &start, &end));
        from = to;
    }
}

QTEST_MAIN(FieldTextTest)
#include "tst_fieldtext.moc"
