// SPDX-License-Identifier: MIT
// Every text field that a calculation reads, given each kind of text a user can paste: the box
// that OK shows and the field texts after it. A refused text is quoted whole in its error
// (NUL, tab, line breaks and direction marks included); a text too long for the screen is
// quoted shortened with "…" and shown whole under the box's details; a notice or an error
// leaves every field as it was.
#include "windowchecks.h"
#include "windowfixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include <utility>

namespace {

// A field a calculation reads, with what the rest of its page needs to calculate.
struct ReadField {
    const char *tag;
    const char *field;
    const char *tab; // the page whose OK button reads it
    const char *ok;
    QList<std::pair<const char *, QString>> others; // typed before the field
    QList<std::pair<const char *, int>> picks; // list and item index
    const char *mode; // a radio button of the partial-flow page, or null
    QString whenEmpty; // the box for an empty field, or empty for none
};

const QString kNotFloat = QStringLiteral("' is not a valid floating point value.");
const QString kOverflow = QStringLiteral("Floating point overflow.");

const QList<ReadField> &readFields()
{
    static const QList<ReadField> fields{
        { "steel flow",
          "Edit1_1",
          "TabSheet1",
          "BitBtn1",
          { { "Edit1_3", "100" } },
          { { "ComboBox1_1", 10 } },
          nullptr,
          QStringLiteral("请输入流量") },
        { "steel length",
          "Edit1_3",
          "TabSheet1",
          "BitBtn1",
          { { "Edit1_1", "100" } },
          { { "ComboBox1_1", 10 } },
          nullptr,
          QStringLiteral("请输入管路长度") },
        { "cast-iron length",
          "Edit2_3",
          "TabSheet2",
          "BitBtn2",
          { { "Edit1_1", "100" } },
          { { "ComboBox2_1", 3 } },
          nullptr,
          QStringLiteral("请输入管路长度") },
        { "asbestos-cement length",
          "Edit3_3",
          "TabSheet3",
          "BitBtn3",
          { { "Edit1_1", "100" } },
          { { "ComboBox3_1", 3 } },
          nullptr,
          QStringLiteral("请输入管路长度") },
        { "plastic length",
          "Edit6_3",
          "TabSheet6",
          "BitBtn5",
          { { "Edit1_1", "100" } },
          { { "ComboBox6_1", 3 } },
          nullptr,
          QStringLiteral("请输入管路长度") },
        { "UPVC length",
          "Edit8_1",
          "TabSheet7",
          "BitBtn6",
          { { "Edit1_1", "100" } },
          { { "ComboBox8_1", 3 } },
          nullptr,
          QStringLiteral("请输入管路长度") },
        { "local-loss ratio",
          "Edit7_1",
          "TabSheet1",
          "BitBtn1",
          { { "Edit1_1", "100" }, { "Edit1_3", "100" } },
          { { "ComboBox1_1", 10 } },
          nullptr,
          QLatin1Char('\'') + kNotFloat },
        { "full-flow length",
          "Edit4_2",
          "TabSheet4",
          "BitBtn4",
          { { "Edit1_1", "100" } },
          { { "ComboBox4_1", 3 } },
          nullptr,
          QStringLiteral("请输入管路长度") },
        { "full-flow gradient",
          "Edit4_3",
          "TabSheet4",
          "BitBtn4",
          { { "Edit4_2", "100" } },
          { { "ComboBox4_1", 3 } },
          nullptr,
          QStringLiteral("参数不够流量或坡度须输入一项") },
        { "partial-flow length",
          "Edit5_9",
          "TabSheet5",
          "BitBtn5_2",
          { { "Edit5_1", "0.1" } },
          { { "ComboBox5_2", 3 }, { "ComboBox5_3", 8 } },
          "RadioButton5_1",
          QStringLiteral("请输入管路长度!") },
        { "partial-flow flow",
          "Edit5_1",
          "TabSheet5",
          "BitBtn5_2",
          { { "Edit5_9", "100" } },
          { { "ComboBox5_2", 3 }, { "ComboBox5_3", 8 } },
          "RadioButton5_1",
          QStringLiteral("请输入流量!") },
        { "partial-flow gradient",
          "Edit5_5",
          "TabSheet5",
          "BitBtn5_2",
          { { "Edit5_9", "100" } },
          { { "ComboBox5_2", 3 }, { "ComboBox5_3", 8 } },
          "RadioButton5_2",
          QStringLiteral("请输入水力坡降!") },
        { "partial-flow velocity",
          "Edit5_4",
          "TabSheet5",
          "BitBtn5_2",
          { { "Edit5_9", "100" } },
          { { "ComboBox5_2", 3 }, { "ComboBox5_3", 8 } },
          "RadioButton5_3",
          QStringLiteral("请输入要求流速!") },
        { "flow conversion", "Edit1_12", "TabSheet1", "Button2", {}, {}, nullptr, QString() },
    };
    return fields;
}

// The verdict on a text: refused (quoted in the error), too large, or a number the
// calculation goes on with.
enum class Verdict { Refused, Overflow, Number };

struct BadText {
    const char *tag;
    QString text;
    Verdict verdict;
};

const QList<BadText> &badTexts()
{
    static const QList<BadText> texts{
        { "blank", QStringLiteral(" "), Verdict::Refused },
        { "nan", QStringLiteral("nan"), Verdict::Refused },
        { "inf", QStringLiteral("inf"), Verdict::Refused },
        { "hex", QStringLiteral("0x10"), Verdict::Refused },
        { "comma", QStringLiteral("1,5"), Verdict::Refused },
        { "two points", QStringLiteral("1.5.5"), Verdict::Refused },
        { "full-width digits", QStringLiteral("１２"), Verdict::Refused },
        { "Arabic-Indic digit", QStringLiteral("٣"), Verdict::Refused },
        { "NUL inside", QStringLiteral("1") + QChar(0) + QStringLiteral("2"), Verdict::Refused },
        { "tab inside", QStringLiteral("1\t2"), Verdict::Refused },
        { "CR LF inside", QStringLiteral("1\r\n2"), Verdict::Refused },
        { "right-to-left marks", QStringLiteral("\u200F1\u200E2\u202B"), Verdict::Refused },
        { "32767 characters", QString(32766, QLatin1Char('7')) + QLatin1Char('x'),
          Verdict::Refused },
        { "32767 characters in words", QStringLiteral("77 ").repeated(10922) + QLatin1Char('x'),
          Verdict::Refused },
        { "1e400", QStringLiteral("1e400"), Verdict::Overflow },
        { "1e500", QStringLiteral("1e500"), Verdict::Refused },
        { "1e-400", QStringLiteral("1e-400"), Verdict::Number },
        { "300 digits", QLatin1Char('9') + QString(299, QLatin1Char('0')), Verdict::Number },
    };
    return texts;
}

// The texts of every line edit of the window, by name.
QList<std::pair<QString, QString>> allFieldTexts(varnholt::TForm1 &form)
{
    QList<std::pair<QString, QString>> texts;
    const QList<QLineEdit *> edits = form.findChildren<QLineEdit *>();
    for (const QLineEdit *edit : edits)
        if (!edit->objectName().isEmpty())
            texts.append({ edit->objectName(), edit->text() });
    return texts;
}

// Puts the text into the field as a paste does: select all, Ctrl+V.
void paste(WindowFixture &window, const char *field, const QString &text)
{
    auto *edit = window.w<QLineEdit>(field);
    edit->setFocus(Qt::OtherFocusReason);
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

class BadInputTest : public QObject {
    Q_OBJECT

private slots:
    void everyReadField_data();
    void everyReadField();
    void patternTextWrittenBack_data();
    void patternTextWrittenBack();
};

void BadInputTest::everyReadField_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("text");
    for (int f = 0; f < readFields().size(); ++f) {
        QTest::addRow("%s: empty", readFields()[f].tag) << f << -1;
        for (int t = 0; t < badTexts().size(); ++t)
            QTest::addRow("%s: %s", readFields()[f].tag, badTexts()[t].tag) << f << t;
    }
}

void BadInputTest::everyReadField()
{
    QFETCH(int, field);
    QFETCH(int, text);
    const ReadField &f = readFields()[field];
    const BadText bad
        = text < 0 ? BadText{ "empty", QString(), Verdict::Refused } : badTexts()[text];

    WindowFixture window;
    for (const auto &[name, value] : f.others)
        window.setText(name, value);
    window.showPage(f.tab);
    for (const auto &[list, index] : f.picks)
        window.setText(list, window.w<QComboBox>(list)->itemText(index));
    if (f.mode)
        window.click(f.mode);
    if (QWidget *page = window.w(f.field)->parentWidget(); !page->isVisible())
        window.showPage("TabSheet8");
    paste(window, f.field, bad.text);
    QCOMPARE(window.text(f.field), bad.text);
    window.showPage(f.tab);
    const auto before = allFieldTexts(window.form());

    window.click(f.ok);
    const QList<CapturedBox> boxes = window.takeBoxes();

    if (bad.text.isEmpty()) {
        QCOMPARE(boxes.size(), f.whenEmpty.isEmpty() ? 0 : 1);
        if (!f.whenEmpty.isEmpty())
            QCOMPARE(boxes.first().text, f.whenEmpty);
        QCOMPARE(allFieldTexts(window.form()), before);
        return;
    }
    if (bad.verdict == Verdict::Number) {
        // The calculation goes on: a box, if any, is a floating-point error or a notice, and
        // the pasted field is read, not cut.
        QVERIFY(boxes.size() <= 1);
        if (!boxes.isEmpty())
            QVERIFY2(!boxes.first().text.contains(kNotFloat), qPrintable(boxes.first().text));
        return;
    }
    QCOMPARE(boxes.size(), 1);
    const CapturedBox &box = boxes.first();
    QCOMPARE(box.icon, QMessageBox::Critical);
    const QString message
        = bad.verdict == Verdict::Overflow ? kOverflow : QLatin1Char('\'') + bad.text + kNotFloat;
    if (bad.text.size() < 1000) {
        QCOMPARE(box.text, message);
        QCOMPARE(box.details, QString());
        QCOMPARE(box.buttons, QStringList{ QStringLiteral("OK") });
    } else {
        // Shortened in the middle, whole under the details.
        QCOMPARE(box.details, message);
        const qsizetype cut = box.text.indexOf(QChar(0x2026));
        QVERIFY2(cut > 1 && box.text.size() < 200, qPrintable(box.text));
        QVERIFY(message.startsWith(box.text.left(cut)));
        QVERIFY(message.endsWith(box.text.mid(cut + 1)));
    }
    QCOMPARE(allFieldTexts(window.form()), before);
}

// The literal text of a display pattern reaches the written fields with every character.
void BadInputTest::patternTextWrittenBack_data()
{
    QTest::addColumn<QString>("literal");
    QTest::addRow("NUL") << (QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    QTest::addRow("tab") << QStringLiteral("a\tb");
    QTest::addRow("CR LF") << QStringLiteral("a\r\nb");
    QTest::addRow("right-to-left marks") << QStringLiteral("\u200Fm\u00B3/h\u202B\u200E");
    QTest::addRow("CJK") << QStringLiteral(" 立方米");
}

void BadInputTest::patternTextWrittenBack()
{
    QFETCH(QString, literal);
    WindowFixture window;
    window.type("Edit1_1", QStringLiteral("100"));
    window.showPage("TabSheet8");
    window.type("ComboBox7_1", QStringLiteral("0.00\"") + literal + QLatin1Char('"'));
    window.showPage("TabSheet1");
    window.click("Button2");
    COMPARE_NO_BOX(window);
    QCOMPARE(window.text("Edit1_1"), QStringLiteral("100.00") + literal);
}

QTEST_MAIN(BadInputTest)
#include "tst_badinput.moc"
