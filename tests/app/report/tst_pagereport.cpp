// SPDX-License-Identifier: MIT
// Copy and report from the real window: the right-click menu of a calculator page's
// background, the tab-separated text it puts on the clipboard and the PDF calculation
// sheet it writes (read back with pdftotext).
#include "windowchecks.h"

#include "app/report/pagemenu.h"
#include "app/report/sheetdialog.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using varnholt::report::PageMenu;

namespace {

PageMenu *pageMenu(WindowFixture &window)
{
    return window.form().findChild<PageMenu *>();
}

// Answers the heading dialog before the file dialog with `heading`.
void answerHeading(WindowFixture &window, const varnholt::report::SheetHeading &heading)
{
    pageMenu(window)->setHeadingAsker([heading](QWidget *, varnholt::report::SheetHeading &asked) {
        asked = heading;
        return true;
    });
}

// The text of a PDF through pdftotext, with `-layout` when asked: lines as on the page.
QString pdfText(const QString &pdf, bool layout)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return QString();
    QStringList arguments{ pdf, QStringLiteral("-") };
    if (layout)
        arguments.prepend(QStringLiteral("-layout"));
    QProcess reader;
    reader.start(pdftotext, arguments);
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0)
        return QString();
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// A right-click at the centre of the control, as the platform delivers it.
void rightClick(QWidget *target)
{
    const QPoint at = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
}

// Picks the menu's entry by keyboard, as a user does: Down to it, then Return.
void choose(QMenu *menu, int entry)
{
    for (int i = 0; i <= entry; ++i)
        QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// The worked example of the steel page: 10 l/s, DN 100, 1000 m.
void runSteelExample(WindowFixture &window)
{
    window.type("Edit1_13", QStringLiteral("10"));
    window.pick("ComboBox1_1", QStringLiteral("100"));
    window.type("Edit1_3", QStringLiteral("1000"));
    window.click("BitBtn1");
    COMPARE_NO_BOX(window);
}

const QStringList kSteelExample{
    "钢管",
    "流量 m3/h\t36",
    "流量 m3/s\t0.01",
    "流量 l/s\t10",
    "管道公称直径(mm)\t100",
    "管道长度(m)\t1000",
    "局部阻力为沿程阻力的倍数\t0.3",
    "钢管、铸铁管公式\t舍维列夫",
    "中、大管径钢管壁厚(mm)\t10",
    "精度\t0.####",
    "水力坡降(i)\t0.0269",
    "平均流速(m/s)\t1.1549",
    "沿程损失(m)\t26.945",
    "局部阻力损失(m)\t8.0835",
    "水力损失(m)\t35.0285",
};

// Whether the text read from a PDF holds the words. For a glyph that the CJK font shares
// between an ideograph and a radical (入 and ⼊, 长 and ⻓), Qt's PDF text map names the
// radical, so a radical in the PDF's text stands for any ideograph; all else is compared
// exactly.
bool containsText(const QString &pdfText, const QString &words)
{
    const auto isRadical = [](QChar c) { return c.unicode() >= 0x2e80 && c.unicode() <= 0x2fdf; };
    for (qsizetype at = 0; at + words.size() <= pdfText.size(); ++at) {
        qsizetype i = 0;
        while (i < words.size()
               && (pdfText[at + i] == words[i]
                   || (isRadical(pdfText[at + i]) && words[i] >= QChar(0x4e00))))
            ++i;
        if (i == words.size())
            return true;
    }
    return false;
}

QString joinedLines(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

class PageReportTest : public QObject {
    Q_OBJECT

private slots:
    void menuOpensOnThePageBackground_data();
    void menuOpensOnThePageBackground();
    void fieldsKeepTheirOwnMenu();
    void keysOpenTheMenuOnThePagesControls_data();
    void keysOpenTheMenuOnThePagesControls();
    void copiesTheSteelExample();
    void copiesWhatTheModeMakesInputs();
    void exportsAPdfSheet();
    void exportWritesNothingElse_data();
    void exportWritesNothingElse();
    void headingDialogAsksAndKeeps();
    void cancelledHeadingWritesNothing();
    void sheetTellsHowItWasCalculated();
    void sheetTablesLineUpAcrossPages();
};

void PageReportTest::menuOpensOnThePageBackground_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("opens");

    QTest::addRow("steel size label") << "TabSheet1"
                                      << "Label1_2" << true;
    QTest::addRow("steel result panel") << "TabSheet1"
                                        << "Panel1_2" << true;
    QTest::addRow("steel picture") << "TabSheet1"
                                   << "Image1" << true;
    QTest::addRow("full-flow tip") << "TabSheet4"
                                   << "Label4_10" << true;
    QTest::addRow("partial-flow steps") << "TabSheet5"
                                        << "Label5_10" << true;
    QTest::addRow("UPVC bare page") << "TabSheet7"
                                    << "TabSheet7" << true;
    QTest::addRow("tools page") << "TabSheet8"
                                << "Label7_1" << false;
    QTest::addRow("flow panel") << "TabSheet1"
                                << "Label1_1" << false;
}

void PageReportTest::menuOpensOnThePageBackground()
{
    QFETCH(QString, page);
    QFETCH(QString, target);
    QFETCH(bool, opens);

    WindowFixture window;
    window.showPage(qPrintable(page));
    rightClick(window.w(qPrintable(target)));
    QMenu *menu = pageMenu(window)->menu();
    QCOMPARE(menu->isVisible(), opens);
    if (!opens)
        return;
    QCOMPARE(pageMenu(window)->page()->objectName(), page);
    QStringList entries;
    for (const QAction *action : menu->actions())
        entries << action->text();
    // No accelerator letter: nothing else in the window takes a key.
    QCOMPARE(entries, (QStringList{ "复制计算结果", "导出计算书…" }));
    menu->hide();
}

// A field's right-click opens the field's own menu, not the page's.
void PageReportTest::fieldsKeepTheirOwnMenu()
{
    WindowFixture window;
    rightClick(window.w("Edit1_4"));
    QWidget *opened = QApplication::activePopupWidget();
    QVERIFY(opened);
    QVERIFY(qobject_cast<QMenu *>(opened));
    QVERIFY(opened != pageMenu(window)->menu());
    QVERIFY(!pageMenu(window)->menu()->isVisible());
    opened->close();
}

void PageReportTest::keysOpenTheMenuOnThePagesControls_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("shiftF10"); // Shift+F10, else the Menu key
    QTest::addColumn<bool>("opens");

    QTest::addRow("steel size list, Menu") << "TabSheet1"
                                           << "ComboBox1_1" << false << true;
    QTest::addRow("steel length, Shift+F10") << "TabSheet1"
                                             << "Edit1_3" << true << true;
    QTest::addRow("steel result, Menu") << "TabSheet1"
                                        << "Edit1_7" << false << true;
    QTest::addRow("steel OK, Shift+F10") << "TabSheet1"
                                         << "BitBtn1" << true << true;
    QTest::addRow("partial-flow mode, Menu") << "TabSheet5"
                                             << "RadioButton5_1" << false << true;
    QTest::addRow("UPVC size list, Shift+F10") << "TabSheet7"
                                               << "ComboBox8_1" << true << true;
    QTest::addRow("tools page, Menu") << "TabSheet8"
                                      << "Edit7_1" << false << false;
    QTest::addRow("flow panel, Shift+F10") << "TabSheet1"
                                           << "Edit1_1" << true << false;
}

void PageReportTest::keysOpenTheMenuOnThePagesControls()
{
    QFETCH(QString, page);
    QFETCH(QString, control);
    QFETCH(bool, shiftF10);
    QFETCH(bool, opens);

    WindowFixture window;
    window.showPage(qPrintable(page));
    if (shiftF10)
        window.key(qPrintable(control), Qt::Key_F10, Qt::ShiftModifier);
    else
        window.key(qPrintable(control), Qt::Key_Menu);
    QMenu *menu = pageMenu(window)->menu();
    QCOMPARE(menu->isVisible(), opens);
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    if (!opens)
        return;
    QCOMPARE(pageMenu(window)->page()->objectName(), page);
    // Below the control it was opened on.
    QWidget *at = window.w(qPrintable(control));
    QCOMPARE(menu->pos(), at->mapToGlobal(QPoint(0, at->height())));
}

void PageReportTest::copiesTheSteelExample()
{
    WindowFixture window;
    runSteelExample(window);
    QGuiApplication::clipboard()->clear();
    rightClick(window.w("Panel1_1"));
    choose(pageMenu(window)->menu(), 0);
    QCOMPARE(QGuiApplication::clipboard()->text(), joinedLines(kSteelExample));
    COMPARE_NO_BOX(window);
}

// On the partial-flow page the mode decides: the fields it enables are inputs, those it
// disables are results. Every text is copied as shown, empty ones too.
void PageReportTest::copiesWhatTheModeMakesInputs()
{
    WindowFixture window;
    window.showPage("TabSheet5");
    window.click("RadioButton5_3");
    window.pick("ComboBox5_2", QStringLiteral("500"));
    window.pick("ComboBox5_3", QStringLiteral("0.50"));
    window.type("Edit5_4", QStringLiteral(" 1.5"));
    rightClick(window.w("Label5_10"));
    choose(pageMenu(window)->menu(), 0);
    const QStringList expected{
        "钢筋混凝土圆管（非满流n=0.014）",
        "计算类型\tDN+h/D+v   ==>  Q+i",
        "管径 DN(mm)\t500",
        "充满度 (h/D)\t0.50",
        "流速 v(m/s)\t 1.5",
        "管路长度 (m)\t1",
        "局部阻力为沿程阻力的倍数\t0.3",
        "精度\t0.####",
        "流量 Q(m3/s)\t",
        "水力坡降 (i)\t",
        "沿程损失(m)\t",
        "局部阻力损失(m)\t",
        "水力损失(m)\t",
    };
    QCOMPARE(QGuiApplication::clipboard()->text(), joinedLines(expected));
}

// The sheet is written only to the file the user names (".pdf" added when the name has no
// suffix) and holds every caption and value of the page.
void PageReportTest::exportsAPdfSheet()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is needed to read the sheet");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());

    WindowFixture window;
    runSteelExample(window);
    answerHeading(window, {});
    QString suggested;
    pageMenu(window)->setPathChooser([&](QWidget *, const QString &name) {
        suggested = name;
        return folder.filePath(QStringLiteral("sheet"));
    });
    rightClick(window.w("Label1_3"));
    choose(pageMenu(window)->menu(), 1);
    QVERIFY(suggested.endsWith(QStringLiteral("计算书-钢管.pdf")));

    QProcess reader;
    reader.start(pdftotext, { folder.filePath(QStringLiteral("sheet.pdf")), QStringLiteral("-") });
    QVERIFY(reader.waitForFinished(30000));
    QCOMPARE(reader.exitCode(), 0);
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    QVERIFY2(containsText(text, QStringLiteral("计算书：钢管")), qPrintable(text));
    QStringList missing;
    for (const QString &line : kSteelExample.mid(1))
        for (const QString &part : line.split(QLatin1Char('\t')))
            if (!containsText(text, part))
                missing << part;
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(" | ")) + "\n" + text));
    // The sections in the order inputs, settings, results, each holding its own lines: a
    // line of each stands between its heading and the next one.
    const QString flat = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
    const qsizetype inputs = flat.indexOf(QStringLiteral("输入"));
    const qsizetype settings = flat.indexOf(QStringLiteral("设置"));
    const qsizetype results = flat.indexOf(QStringLiteral("结果"));
    QVERIFY2(inputs >= 0 && inputs < settings && settings < results, qPrintable(text));
    const struct {
        const char *caption;
        qsizetype from;
        qsizetype to;
    } lines[] = { { "管道长度(m)", inputs, settings },
                  { "精度", settings, results },
                  { "水力损失(m)", results, flat.size() } };
    for (const auto &line : lines) {
        const qsizetype at = flat.indexOf(QString::fromUtf8(line.caption), line.from);
        QVERIFY2(at > line.from && at < line.to, line.caption);
    }

    // Every font of the sheet is the window's own, embedded: no font of the machine is needed
    // to show it or to copy its text.
    const QString pdffonts = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
    QVERIFY2(!pdffonts.isEmpty(), "pdffonts (poppler-utils) is needed to list the sheet's fonts");
    QProcess fonts;
    fonts.start(pdffonts, { folder.filePath(QStringLiteral("sheet.pdf")) });
    QVERIFY(fonts.waitForFinished(30000));
    QCOMPARE(fonts.exitCode(), 0);
    // A header line, a rule, then "name type encoding emb sub uni object ID" per font.
    const QStringList rows = QString::fromUtf8(fonts.readAllStandardOutput())
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                 .mid(2);
    QVERIFY(!rows.isEmpty());
    for (const QString &row : rows) {
        const QStringList fields = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVERIFY2(fields.value(0).contains(QLatin1String("VarnholtUISans")), qPrintable(row));
        QVERIFY2(fields.contains(QLatin1String("yes")), qPrintable(row)); // embedded
    }
}

void PageReportTest::exportWritesNothingElse_data()
{
    QTest::addColumn<QString>("answer"); // the file name given, in the scratch folder
    QTest::addRow("the user cancels") << "";
    QTest::addRow("a folder that does not exist") << "missing/sheet.pdf";
}

// A cancelled dialog writes nothing; a file that cannot be written leaves nothing behind;
// neither shows a message.
void PageReportTest::exportWritesNothingElse()
{
    QFETCH(QString, answer);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());

    WindowFixture window;
    runSteelExample(window);
    answerHeading(window, {});
    pageMenu(window)->setPathChooser([&](QWidget *, const QString &) {
        return answer.isEmpty() ? QString() : folder.filePath(answer);
    });
    rightClick(window.w("Panel1_2"));
    choose(pageMenu(window)->menu(), 1);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    COMPARE_NO_BOX(window);
}

// The heading dialog starts with today's date and empty names; it gives its answers, and
// opens with them the next time.
void PageReportTest::headingDialogAsksAndKeeps()
{
    varnholt::report::SheetHeading heading;
    QDate shownDate;
    QStringList shownNames;
    const auto answer = [&](const QStringList &names) {
        QTimer::singleShot(0, [&, names] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->objectName(), QStringLiteral("SheetHeadingDialog"));
            shownDate = dialog->findChild<QDateEdit *>(QStringLiteral("SheetDate"))->date();
            shownNames.clear();
            const char *fields[] = { "SheetProject", "SheetDesigner", "SheetChecker" };
            for (int i = 0; i < 3; ++i) {
                auto *edit = dialog->findChild<QLineEdit *>(QLatin1String(fields[i]));
                shownNames << edit->text();
                edit->setText(names[i]);
            }
            dialog->accept();
        });
    };
    answer({ QStringLiteral("Riverside"), QStringLiteral(" Zhang "), QStringLiteral("Li") });
    QVERIFY(varnholt::report::askSheetHeading(nullptr, heading));
    QCOMPARE(shownDate, QDate::currentDate());
    QCOMPARE(shownNames, QStringList({ "", "", "" }));
    QCOMPARE(heading.project, QStringLiteral("Riverside"));
    QCOMPARE(heading.designer, QStringLiteral("Zhang"));
    QCOMPARE(heading.checker, QStringLiteral("Li"));
    QCOMPARE(heading.date, QDate::currentDate());

    answer({ QStringLiteral("Riverside"), QStringLiteral("Zhang"), QStringLiteral("Wang") });
    QVERIFY(varnholt::report::askSheetHeading(nullptr, heading));
    QCOMPARE(shownNames, QStringList({ "Riverside", "Zhang", "Li" }));
    QCOMPARE(heading.checker, QStringLiteral("Wang"));
}

// Cancelling the heading cancels the export before any file is asked for.
void PageReportTest::cancelledHeadingWritesNothing()
{
    WindowFixture window;
    runSteelExample(window);
    pageMenu(window)->setHeadingAsker(
        [](QWidget *, varnholt::report::SheetHeading &) { return false; });
    bool askedForFile = false;
    pageMenu(window)->setPathChooser([&](QWidget *, const QString &) {
        askedForFile = true;
        return QString();
    });
    rightClick(window.w("Panel1_2"));
    choose(pageMenu(window)->menu(), 1);
    QVERIFY(!askedForFile);
    COMPARE_NO_BOX(window);
}

namespace {

// Writes the sheet of the page shown and returns its text laid out as on the page.
QString exportLaidOut(WindowFixture &window, const char *background, const QString &pdf)
{
    pageMenu(window)->setPathChooser([pdf](QWidget *, const QString &) { return pdf; });
    rightClick(window.w(background));
    choose(pageMenu(window)->menu(), 1);
    return pdfText(pdf, true);
}

// The words of a PDF with their boxes, through pdftotext -bbox.
struct Word {
    QString text;
    QRectF box;
};

QList<Word> pdfWords(const QString &pdf)
{
    QList<Word> words;
    QProcess reader;
    reader.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                 { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
    if (!reader.waitForFinished(30000))
        return words;
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">"
        "([^<]*)</word>"));
    const QString xml = QString::fromUtf8(reader.readAllStandardOutput());
    for (auto m = word.globalMatch(xml); m.hasNext();) {
        const QRegularExpressionMatch w = m.next();
        words << Word{ w.captured(5),
                       QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                              QPointF(w.captured(3).toDouble(), w.captured(4).toDouble())) };
    }
    return words;
}

// The first word that is `text` (the n-th, counting from 0); a null box when there is none.
QRectF boxOf(const QList<Word> &words, const QString &text, int n = 0)
{
    for (const Word &w : words)
        if (w.text == text && n-- == 0)
            return w.box;
    return {};
}

const varnholt::report::SheetHeading kHeading{ QStringLiteral("Riverside"), QStringLiteral("Zhang"),
                                               QStringLiteral("Li"), QDate(2026, 12, 1) };

} // namespace

// The steel sheet, line by line as pdftotext lays it out: the heading, the inner diameter
// that DN 100 stands for, the formula with its equation, every value with its unit, the
// display pattern as the display precision among the settings.
void PageReportTest::sheetTellsHowItWasCalculated()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WindowFixture window;
    runSteelExample(window);
    answerHeading(window, kHeading);
    const QString text = exportLaidOut(window, "Label1_3", folder.filePath("steel.pdf"));
    QVERIFY2(!text.isEmpty(), "no sheet, or no pdftotext (poppler-utils)");

    const QStringList lines{
        "项目名称 +Riverside",
        "设计 +Zhang",
        "校核 +Li",
        "日期 +2026-12-01",
        "计算内径 d +105 +mm",
        "公式 +舍维列夫公式",
        "v < 1\\.2 m/s：i = 0\\.000912·v²·\\(1 \\+ 0\\.867/v\\)\\^0\\.3 / d\\^1\\.3",
        "流量 m3/h +36 +m3/h",
        "管道公称直径\\(mm\\) +100 +mm",
        "管道长度\\(m\\) +1000 +m",
        "局部阻力为沿程阻力的倍数 +0\\.3$",
        "中、大管径钢管壁厚\\(mm\\) +10 +mm",
        "显示精度 +0\\.####$",
        "水力坡降\\(i\\) +0\\.0269$",
        "平均流速\\(m/s\\) +1\\.1549 +m/s",
        "水力损失\\(m\\) +35\\.0285 +m",
    };
    QStringList missing;
    for (const QString &line : lines) {
        const QRegularExpression pattern(QStringLiteral("^ *") + line,
                                         QRegularExpression::MultilineOption);
        if (!pattern.match(text).hasMatch())
            missing << line;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(" | ") + "\n" + text));
    // The display precision among the settings, not the results.
    const qsizetype settings
        = text.indexOf(QRegularExpression("^ *设置 *$", QRegularExpression::MultilineOption));
    const qsizetype results
        = text.indexOf(QRegularExpression("^ *结果 *$", QRegularExpression::MultilineOption));
    const qsizetype precision = text.indexOf(QStringLiteral("显示精度"));
    QVERIFY2(settings >= 0 && settings < precision && precision < results, qPrintable(text));
    QVERIFY(!text.contains(QRegularExpression("^ *精度", QRegularExpression::MultilineOption)));
}

// The values of every table start at one column, on the steel sheet and on the partial-flow
// sheet alike, and each stands on its caption's line, not above it.
void PageReportTest::sheetTablesLineUpAcrossPages()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WindowFixture window;
    runSteelExample(window);
    answerHeading(window, kHeading);
    const QString steelPdf = folder.filePath("steel.pdf");
    QVERIFY(!exportLaidOut(window, "Label1_3", steelPdf).isEmpty());

    window.showPage("TabSheet5");
    window.type("Edit5_1", QStringLiteral("1"));
    window.type("Edit5_9", QStringLiteral("100"));
    window.pick("ComboBox5_2", QStringLiteral("1000"));
    window.pick("ComboBox5_3", QStringLiteral("0.50"));
    window.click("BitBtn5_2");
    COMPARE_NO_BOX(window);
    const QString partialPdf = folder.filePath("partial.pdf");
    const QString partial = exportLaidOut(window, "Label5_6", partialPdf);
    QVERIFY2(partial.contains(QRegularExpression("计算类型 +Q\\+DN\\+h/D +==> +v\\+i")),
             qPrintable(partial));

    const QList<Word> steel = pdfWords(steelPdf);
    const QList<Word> partly = pdfWords(partialPdf);
    const qreal column = boxOf(steel, QStringLiteral("Riverside")).left();
    QVERIFY(column > 0);
    const struct {
        const QList<Word> *words;
        const char *value;
    } values[] = { { &steel, "2026-12-01" }, { &steel, "105" },     { &steel, "1000" },
                   { &steel, "35.0285" },    { &steel, "1.1549" },  { &partly, "Riverside" },
                   { &partly, "0.50" },      { &partly, "2.5465" }, { &partly, "1.0491" } };
    for (const auto &v : values) {
        const QRectF value = boxOf(*v.words, QString::fromUtf8(v.value));
        QVERIFY2(!value.isNull(), v.value);
        QVERIFY2(qAbs(value.left() - column) < 0.5,
                 qPrintable(QStringLiteral("%1 starts at %2, not %3")
                                .arg(QString::fromUtf8(v.value))
                                .arg(value.left())
                                .arg(column)));
    }
    // A value on its caption's line: the Latin word that ends a caption and the value beside
    // it have boxes whose bottoms lie within half a point (a value in a Latin font of its own
    // stood 2.6 points above its caption in the taller CJK font).
    const struct {
        const char *captionWord;
        int occurrence; // of the caption word in the sheet
        const char *value;
    } rows[] = { { "d", 0, "105" }, { "m3/h", 0, "36" } };
    for (const auto &r : rows) {
        const QRectF caption = boxOf(steel, QString::fromUtf8(r.captionWord), r.occurrence);
        const QRectF value = boxOf(steel, QString::fromUtf8(r.value));
        QVERIFY2(!caption.isNull() && !value.isNull(), r.value);
        QVERIFY2(qAbs(value.bottom() - caption.bottom()) < 0.5,
                 qPrintable(QStringLiteral("%1 at %2, its caption at %3")
                                .arg(QString::fromUtf8(r.value))
                                .arg(value.bottom())
                                .arg(caption.bottom())));
    }
}

QTEST_MAIN(PageReportTest)
#include "tst_pagereport.moc"
