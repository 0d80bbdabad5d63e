// SPDX-License-Identifier: MIT
// Copy and report from the real window: the right-click menu of a calculator page's
// background, the tab-separated text it puts on the clipboard and the PDF calculation
// sheet it writes (read back with pdftotext).
#include "windowchecks.h"

#include "app/report/pagemenu.h"
#include "app/report/pagereport.h"
#include "app/report/sheetdialog.h"
#include "app/report/sheetpages.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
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

// The text of a PDF through pdftotext (its pages separated by form feeds), with `-layout`
// when asked: lines as on the page.
QString pdfText(const QString &pdf, bool layout = false)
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

// Exports the shown page's sheet through the menu, to `path`.
void exportTo(WindowFixture &window, const char *background, const QString &path)
{
    answerHeading(window, {});
    pageMenu(window)->setPathChooser([path](QWidget *, const QString &) { return path; });
    rightClick(window.w(background));
    choose(pageMenu(window)->menu(), 1);
}

QString copied(WindowFixture &window, const char *background)
{
    QGuiApplication::clipboard()->clear();
    rightClick(window.w(background));
    choose(pageMenu(window)->menu(), 0);
    return QGuiApplication::clipboard()->text();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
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
    void copiesCaptionsChangedSinceTheLastCalculation();
    void exportsAPdfSheet();
    void exportWritesNothingElse();
    void failedExportIsReported();
    void exportIsConfirmedInTheStatusBar();
    void sheetFlowsOntoNumberedPages_data();
    void sheetFlowsOntoNumberedPages();
    void reportShowsTheLastCalculation();
    void copyKeepsOneValuePerLine();
    void nameWithoutSuffixAsksBeforeReplacing();
    void dialogAddsTheSuffixBeforeAsking();
    void headingDialogAsksAndKeeps();
    void cancelledHeadingWritesNothing();
    void sheetTellsHowItWasCalculated();
    void sheetChecksInChineseNotation();
    void sheetPagesKeepRowsWhole();
    void sheetTablesLineUpAcrossPages();
    void sheetGivesEachPressurePipesInnerDiameter_data();
    void sheetGivesEachPressurePipesInnerDiameter();
    void accessKeysChooseTheEntries();
    void dialogStartsInAFolderThatExists();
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
        if (action->isVisible() && !action->isSeparator())
            entries << action->text();
    // Each with its access key, as Chinese menus write it after the text. The gravity pages
    // offer the service of their checks besides.
    QStringList expected{ "复制计算结果(&C)", "导出计算书(&E)…" };
    if (page == QLatin1String("TabSheet4") || page == QLatin1String("TabSheet5"))
        expected << "校核：污水"
                 << "校核：雨水"
                 << "校核：合流"
                 << "校核：不校核";
    QCOMPARE(entries, expected);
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

// The record reads the captions from the controls found once; a caption changed between
// two calculations (a page's own, and the flow panel's that every flow caption starts with)
// is what the next record copies, not the text read before.
void PageReportTest::copiesCaptionsChangedSinceTheLastCalculation()
{
    WindowFixture window;
    runSteelExample(window);
    QLabel *length = nullptr;
    QLabel *flow = nullptr;
    for (QLabel *label : window.form().findChildren<QLabel *>()) {
        if (label->text().startsWith(QStringLiteral("管道长度")))
            length = label;
        else if (label->text() == QStringLiteral("流量："))
            flow = label;
    }
    QVERIFY(length && flow);
    length->setText(QStringLiteral("管段长度(m)："));
    flow->setText(QStringLiteral("设计流量："));
    window.click("BitBtn1");
    QGuiApplication::clipboard()->clear();
    rightClick(window.w("Panel1_1"));
    choose(pageMenu(window)->menu(), 0);
    QStringList expected = kSteelExample;
    expected.replaceInStrings(QStringLiteral("管道长度(m)"), QStringLiteral("管段长度(m)"));
    expected.replaceInStrings(QStringLiteral("流量 m3"), QStringLiteral("设计流量 m3"));
    expected.replaceInStrings(QStringLiteral("流量 l/s"), QStringLiteral("设计流量 l/s"));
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
    QVERIFY2(containsText(text, QStringLiteral("钢管水力计算")), qPrintable(text));
    QStringList missing;
    for (const QString &line : kSteelExample.mid(1)) {
        if (line.startsWith(QStringLiteral("精度\t"))) // how the window shows numbers
            continue;
        for (const QString &part : line.split(QLatin1Char('\t')))
            if (!containsText(text, part))
                missing << part;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(" | ")) + "\n" + text));
    // The given values, then the steps, then the results, each holding its own lines: a line
    // of each stands between its heading and the next one.
    const QString flat = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
    const qsizetype inputs = flat.indexOf(QStringLiteral("已知条件"));
    const qsizetype settings = flat.indexOf(QStringLiteral("代入计算"));
    const qsizetype results = flat.indexOf(QStringLiteral("计算结果"));
    QVERIFY2(inputs >= 0 && inputs < settings && settings < results, qPrintable(text));
    const struct {
        const char *caption;
        qsizetype from;
        qsizetype to;
    } lines[] = { { "管道长度(m)", inputs, settings },
                  { "过水断面面积", settings, results },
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

// A cancelled dialog writes nothing and shows nothing.
void PageReportTest::exportWritesNothingElse()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WindowFixture window;
    runSteelExample(window);
    exportTo(window, "Panel1_2", QString());
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    COMPARE_NO_BOX(window);
}

// A sheet that cannot be written is reported in a box naming the file and the system's
// reason, and leaves nothing behind.
void PageReportTest::failedExportIsReported()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WindowFixture window;
    runSteelExample(window);
    const QString status = window.w<QLabel>("StatusPanel2")->text();
    const QString path = folder.filePath(QStringLiteral("missing/sheet.pdf"));
    exportTo(window, "Panel1_2", path);
    const QList<CapturedBox> boxes = window.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].icon, QMessageBox::Warning);
    QCOMPARE(boxes[0].text,
             QStringLiteral("无法写入计算书“%1”：\n文件夹不存在（No such file or directory）")
                 .arg(path));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(window.w<QLabel>("StatusPanel2")->text(), status);
}

// A written sheet is confirmed in the status bar for a few seconds; then the bar shows its
// own text again.
void PageReportTest::exportIsConfirmedInTheStatusBar()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WindowFixture window;
    runSteelExample(window);
    QLabel *panel = window.w<QLabel>("StatusPanel2");
    const QString own = panel->text();
    exportTo(window, "Panel1_2", folder.filePath(QStringLiteral("first.pdf")));
    exportTo(window, "Panel1_2", folder.filePath(QStringLiteral("second.pdf")));
    COMPARE_NO_BOX(window);
    QCOMPARE(panel->text(), QStringLiteral("已导出计算书：second.pdf"));
    QTest::qWait(PageMenu::kConfirmMs / 2);
    QCOMPARE(panel->text(), QStringLiteral("已导出计算书：second.pdf"));
    QTRY_COMPARE_WITH_TIMEOUT(panel->text(), own, PageMenu::kConfirmMs + 5000);
    QVERIFY(fileBytes(folder.filePath(QStringLiteral("first.pdf"))).startsWith("%PDF"));
}

void PageReportTest::sheetFlowsOntoNumberedPages_data()
{
    QTest::addColumn<QString>("length"); // m
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("pages");
    const QString sixty = QStringLiteral("1000.") + QString(55, QLatin1Char('0'));
    QTest::addRow("60-character length") << sixty << "0.####" << 1;
    QTest::addRow("30 decimals") << "1000" << QString("0.") + QString(30, QLatin1Char('0')) << 1;
    QTest::addRow("both") << sixty << QString("0.") + QString(30, QLatin1Char('0')) << 1;
    // A length of 4000 digits: the inputs alone fill more than a page.
    QTest::addRow("4000-character length")
        << QStringLiteral("1000.") + QString(3995, QLatin1Char('0')) << "0.####" << 2;
}

// However long the texts, every caption and value is on the sheet, which takes as many pages
// as it needs, each with its number.
void PageReportTest::sheetFlowsOntoNumberedPages()
{
    QFETCH(QString, length);
    QFETCH(QString, pattern);
    QFETCH(int, pages);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WindowFixture window;
    window.showPage("TabSheet8");
    window.type("ComboBox7_1", pattern);
    window.showPage("TabSheet1");
    window.type("Edit1_13", QStringLiteral("10"));
    window.pick("ComboBox1_1", QStringLiteral("100"));
    window.setText("Edit1_3", length);
    window.click("BitBtn1");
    COMPARE_NO_BOX(window);
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    exportTo(window, "Panel1_2", path);
    COMPARE_NO_BOX(window);
    const QString text = pdfText(path);
    const QStringList sheets = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY2(sheets.size() >= pages, qPrintable(text.left(2000)));
    const int count = int(sheets.size());
    const QRegularExpression numbered(QStringLiteral("第\\s*\\d+\\s*页\\s*共\\s*\\d+\\s*页"));
    QString joined;
    for (const QString &sheet : sheets)
        joined += QString(sheet).remove(numbered);
    joined.remove(QLatin1Char('\n'));
    // A value that wraps in its cell comes out with its unit (the next cell) between its
    // lines: the values are looked for among the digits and points of the sheet.
    const auto digits = [](const QString &text) {
        QString kept;
        for (QChar c : text)
            if (c.isDigit() || c == QLatin1Char('.'))
                kept += c;
        return kept;
    };
    const QString numbers = digits(joined);
    QVERIFY2(numbers.contains(digits(length)), qPrintable(joined.left(3000)));
    for (const char *caption :
         { "水力坡降(i)", "平均流速(m/s)", "沿程损失(m)", "局部阻力损失(m)", "水力损失(m)" })
        QVERIFY2(containsText(joined, QString::fromUtf8(caption)), caption);
    for (const char *result : { "Edit1_6", "Edit1_7", "Edit1_8" }) {
        const QString value = window.w<QLineEdit>(result)->text();
        QVERIFY(!value.isEmpty());
        QVERIFY2(numbers.contains(digits(value)),
                 qPrintable(QString::fromLatin1(result) + " " + value));
    }
    // The text map of the PDF leaves out the blanks between CJK characters.
    for (int k = 0; k < count; ++k)
        QVERIFY2(containsText(QString(sheets[k]).remove(QLatin1Char(' ')),
                              QStringLiteral("第%1页共%2页").arg(k + 1).arg(count)),
                 qPrintable(sheets[k].right(300)));
}

// The copy and the sheet show what the last calculation read and wrote. A field changed
// after OK makes them say that the results are stale, still beside the inputs they came
// from; OK again makes them current.
void PageReportTest::reportShowsTheLastCalculation()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WindowFixture window;
    runSteelExample(window);
    window.type("Edit1_3", QStringLiteral("5000"));
    QStringList stale = kSteelExample;
    stale.insert(1, QStringLiteral("结果已过期，请重新计算"));
    QCOMPARE(copied(window, "Panel1_1"), joinedLines(stale));
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    exportTo(window, "Panel1_1", path);
    const QString text = pdfText(path);
    QVERIFY2(containsText(text, QStringLiteral("结果已过期，请重新计算")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("5000")) && text.contains(QStringLiteral("26.945")),
             qPrintable(text));

    // A setting changed after OK makes the results stale as well.
    window.type("Edit1_3", QStringLiteral("1000"));
    QCOMPARE(copied(window, "Panel1_1"), joinedLines(kSteelExample));
    window.showPage("TabSheet8");
    window.type("ComboBox7_1", QStringLiteral("0.00"));
    window.showPage("TabSheet1");
    QVERIFY(
        copied(window, "Panel1_1").startsWith(QStringLiteral("钢管\n结果已过期，请重新计算\n")));

    window.type("Edit1_3", QStringLiteral("5000"));
    window.click("BitBtn1");
    COMPARE_NO_BOX(window);
    const QString fresh = copied(window, "Panel1_1");
    QVERIFY2(!fresh.contains(QStringLiteral("过期")), qPrintable(fresh));
    QVERIFY2(fresh.contains(QStringLiteral("管道长度(m)\t5000\n")), qPrintable(fresh));
    QVERIFY2(fresh.contains(QStringLiteral("沿程损失(m)\t134.73\n")), qPrintable(fresh));
    exportTo(window, "Panel1_1", path);
    QVERIFY(!containsText(pdfText(path), QStringLiteral("结果已过期")));
    COMPARE_NO_BOX(window);
}

// Tabs and line breaks inside a field's text are copied as spaces: every line stays one
// caption, one tab and one value.
void PageReportTest::copyKeepsOneValuePerLine()
{
    WindowFixture window;
    window.setText("Edit1_3", QStringLiteral("10\t00\n0\r1"));
    const QString text = copied(window, "Panel1_1");
    QVERIFY2(text.contains(QStringLiteral("\n管道长度(m)\t10 00 0 1\n")), qPrintable(text));
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), kSteelExample.size());
    for (const QString &line : lines.mid(1))
        QCOMPARE(line.count(QLatin1Char('\t')), 1);
}

// A name given without a suffix gets ".pdf"; when that file exists, the user is asked before
// it is replaced.
void PageReportTest::nameWithoutSuffixAsksBeforeReplacing()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString existing = folder.filePath(QStringLiteral("report.pdf"));
    QVERIFY(writeFile(existing, "an older sheet"));
    WindowFixture window;
    runSteelExample(window);
    exportTo(window, "Panel1_2", folder.filePath(QStringLiteral("report")));
    const QList<CapturedBox> boxes = window.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("“%1”已存在。\n要替换它吗？").arg(existing));
    QCOMPARE(boxes[0].buttons.size(), 2);
    // The fixture answers with the first button: the file is replaced only on Yes.
    QMessageBox yesNo;
    yesNo.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    const bool yes = boxes[0].buttons[0] == yesNo.button(QMessageBox::Yes)->text().remove('&');
    QCOMPARE(fileBytes(existing).startsWith("%PDF"), yes);
    QCOMPARE(fileBytes(existing) == "an older sheet", !yes);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{ "report.pdf" });
}

// The save dialog itself: "report" typed while report.pdf exists brings the dialog's own
// question about report.pdf; answering No keeps the file.
void PageReportTest::dialogAddsTheSuffixBeforeAsking()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString existing = folder.filePath(QStringLiteral("report.pdf"));
    QVERIFY(writeFile(existing, "an older sheet"));
    QApplication::setQuitOnLastWindowClosed(false);
    QString question;
    bool typed = false;
    QTimer driver;
    driver.setInterval(10);
    connect(&driver, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            question = box->text();
            box->button(QMessageBox::No)->click();
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name)
                return dialog->reject();
            if (!typed) {
                typed = true;
                name->setText(QStringLiteral("report"));
                QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
            } else if (!question.isEmpty()) {
                dialog->reject();
            }
        }
    });
    driver.start();
    const QString chosen
        = PageMenu::choosePdfPath(nullptr, folder.filePath(QStringLiteral("计算书-钢管.pdf")));
    driver.stop();
    QVERIFY2(question.contains(QStringLiteral("report.pdf")), qPrintable(question));
    QCOMPARE(chosen, QString());
    QCOMPARE(fileBytes(existing), QByteArray("an older sheet"));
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
            const char *fields[]
                = { "SheetProject", "SheetDesigner",  "SheetChecker",  "SheetSubproject",
                    "SheetNumber",  "SheetInstitute", "SheetReviewer", "SheetApprover" };
            for (int i = 0; i < 8; ++i) {
                auto *edit = dialog->findChild<QLineEdit *>(QLatin1String(fields[i]));
                QVERIFY2(edit, fields[i]);
                shownNames << edit->text();
                edit->setText(names.value(i));
            }
            dialog->accept();
        });
    };
    answer({ QStringLiteral("Riverside"), QStringLiteral(" Zhang "), QStringLiteral("Li"),
             QStringLiteral("Pump main"), QStringLiteral("JS-1"), QStringLiteral("Institute"),
             QStringLiteral("Wang"), QStringLiteral("Zhao") });
    QVERIFY(varnholt::report::askSheetHeading(nullptr, heading));
    QCOMPARE(shownDate, QDate::currentDate());
    QCOMPARE(shownNames, QStringList(8, QString()));
    QCOMPARE(heading.subproject, QStringLiteral("Pump main"));
    QCOMPARE(heading.number, QStringLiteral("JS-1"));
    QCOMPARE(heading.institute, QStringLiteral("Institute"));
    QCOMPARE(heading.reviewer, QStringLiteral("Wang"));
    QCOMPARE(heading.approver, QStringLiteral("Zhao"));
    QCOMPARE(heading.project, QStringLiteral("Riverside"));
    QCOMPARE(heading.designer, QStringLiteral("Zhang"));
    QCOMPARE(heading.checker, QStringLiteral("Li"));
    QCOMPARE(heading.date, QDate::currentDate());

    answer({ QStringLiteral("Riverside"), QStringLiteral("Zhang"), QStringLiteral("Wang") });
    QVERIFY(varnholt::report::askSheetHeading(nullptr, heading));
    QCOMPARE(shownNames,
             QStringList(
                 { "Riverside", "Zhang", "Li", "Pump main", "JS-1", "Institute", "Wang", "Zhao" }));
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

// A full title block; the institute's name has a pair of letters that a font may join.
varnholt::report::SheetHeading fullHeading()
{
    varnholt::report::SheetHeading heading;
    heading.project = QStringLiteral("Riverside");
    heading.subproject = QStringLiteral("Pump main");
    heading.number = QStringLiteral("JS-2026-017");
    heading.institute = QStringLiteral("Fifield Design Institute");
    heading.designer = QStringLiteral("Zhang");
    heading.checker = QStringLiteral("Li");
    heading.reviewer = QStringLiteral("Wang");
    heading.approver = QStringLiteral("Zhao");
    heading.date = QDate(2026, 12, 1);
    return heading;
}

const varnholt::report::SheetHeading kHeading = fullHeading();

} // namespace

// The steel sheet, line by line as pdftotext lays it out, in the order a reviewer reads it:
// the title block with the lines to sign, the basis, the formula with its symbols, the given
// values, the formula with the numbers substituted and the intermediate values, the
// results, the checks and the conclusion; the display pattern is not on it, no caption is
// twice, and the letters that a font may join come out as letters.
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
        "工程名称：Riverside +计算书编号：JS-2026-017 +第1页共\\d页",
        "计算书",
        "钢管水力计算",
        "工程名称 +Riverside",
        "子项名称 +Pump main",
        "计算书编号 +JS-2026-017",
        "设计单位 +Fifield Design Institute",
        "日期 +2026-12-01",
        "职责 +姓名 +签名 +日期",
        "设计 +Zhang",
        "校核 +Li",
        "审核 +Wang",
        "审定 +Zhao",
        "一、计算依据",
        "计算公式 +舍维列夫公式",
        "二、计算公式",
        "v < 1\\.2 m/s：i = 0\\.000912·v²·\\(1 \\+ 0\\.867/v\\)0\\.3 / d1\\.3",
        "符号 +含义 +单位",
        "d +计算内径 +m$",
        "三、计算过程",
        "（一）已知条件",
        "流量 m3/h +36 +m3/h",
        "管道公称直径\\(mm\\) +100 +mm",
        "管道长度\\(m\\) +1000 +m",
        "（二）代入计算",
        "计算内径 +d = 105 mm +0\\.105 +m",
        "过水断面面积 +A = π·d²/4 = 3\\.14159 × 0\\.105² / 4 +0\\.008659 +m²",
        "湿周 +χ = π·d = 3\\.14159 × 0\\.105 +0\\.329867 +m",
        "水力半径 +R = A / χ = d / 4 = 0\\.105 / 4 +0\\.02625 +m",
        "平均流速 +v = q / A = 0\\.01 / 0\\.008659 +1\\.1549 +m/s",
        "水力坡降 +i = 0\\.000912·v²·\\(1 \\+ 0\\.867/v\\)0\\.3 / d1\\.3 = +0\\.0269",
        "（三）计算结果",
        "水力损失\\(m\\) +35\\.0285 +m",
        "四、设计校核",
        "排水性质：不校核",
        "五、结论",
        "本计算未做设计校核。",
    };
    qsizetype at = 0;
    for (const QString &line : lines) {
        const QRegularExpression pattern(QStringLiteral("^ *") + line,
                                         QRegularExpression::MultilineOption);
        const QRegularExpressionMatch found = pattern.match(text, at);
        QVERIFY2(found.hasMatch(), qPrintable(line + "\n" + text.mid(at, 2000)));
        at = found.capturedEnd();
    }
    // The substituted formula goes on below its first line.
    QVERIFY2(text.contains(QStringLiteral("0.000912 × 1.1549² × (1 + 0.867/1.1549)0.3")),
             qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("精度")));
    QVERIFY(!text.contains(QStringLiteral("0.####")));
    for (const char *caption : { "管道长度(m)", "水力损失(m)", "管道公称直径(mm)" })
        QCOMPARE(text.count(QString::fromUtf8(caption)), 1);
}

// The partly-full sheet: its mode once, the service its checks assume, every check in the
// Chinese notation with its clause, and a conclusion naming the failed clause.
void PageReportTest::sheetChecksInChineseNotation()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WindowFixture window;
    window.showPage("TabSheet5");
    window.click("RadioButton5_2");
    window.pick("ComboBox5_2", QStringLiteral("300"));
    window.pick("ComboBox5_3", QStringLiteral("0.85"));
    window.type("Edit5_5", QStringLiteral("0.003"));
    window.click("BitBtn5_2");
    COMPARE_NO_BOX(window);
    answerHeading(window, kHeading);
    const QString text = exportLaidOut(window, "Label5_6", folder.filePath("partial.pdf"));
    QVERIFY2(!text.isEmpty(), "no sheet, or no pdftotext (poppler-utils)");
    QCOMPARE(text.count(QStringLiteral("计算类型")), 1);
    const QStringList lines{
        "GB 50014-2021 +第 5\\.2\\.4 条 +应",
        "GB 50014-2021 +第 5\\.2\\.5 条 +宜",
        "排水性质：污水（按设计充满度校核）",
        "GB 50014-2021 5\\.2\\.4 +h/D 0\\.85 > 0\\.55（未确认） +应 +不满足",
        "GB 50014-2021 5\\.2\\.10 +DN 300 ≥ 300 +宜 +满足",
        "计算结果不满足 GB 50014-2021 第 5\\.2\\.4 条 的规定。",
    };
    for (const QString &line : lines)
        QVERIFY2(
            QRegularExpression(QStringLiteral("^ *") + line, QRegularExpression::MultilineOption)
                .match(text)
                .hasMatch(),
            qPrintable(line + "\n" + text));
    for (const char *english : { ">=", "<=", "unconfirmed" })
        QVERIFY2(!text.contains(QLatin1String(english)), english);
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
    } values[] = { { &steel, "2026-12-01" }, { &steel, "36" },         { &steel, "1000" },
                   { &steel, "35.0285" },    { &partly, "Riverside" }, { &partly, "0.50" },
                   { &partly, "1.0491" } };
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
    } rows[] = { { "m3/s", 0, "0.01" }, { "m3/h", 0, "36" } };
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

// One sheet line per pressure pipe: the inner diameter that its calculation took for the
// picked size, from the pipe's table (cast iron DN 100 is 99 mm, not its nominal size; UPVC
// by its rating), with the page's formula.
void PageReportTest::sheetGivesEachPressurePipesInnerDiameter_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("rating"); // the UPVC rating's option; empty: the default
    QTest::addColumn<QString>("inner");
    QTest::addColumn<QString>("formula");
    QTest::newRow("steel") << "TabSheet1"
                           << "ComboBox1_1"
                           << "100"
                           << "BitBtn1"
                           << ""
                           << "105"
                           << "舍维列夫公式";
    QTest::newRow("cast iron") << "TabSheet2"
                               << "ComboBox2_1"
                               << "100"
                               << "BitBtn2"
                               << ""
                               << "99"
                               << "舍维列夫公式";
    QTest::newRow("asbestos-cement") << "TabSheet3"
                                     << "ComboBox3_1"
                                     << "100"
                                     << "BitBtn3"
                                     << ""
                                     << "100"
                                     << "石棉水泥管公式";
    QTest::newRow("plastic") << "TabSheet6"
                             << "ComboBox6_1"
                             << "100"
                             << "BitBtn5"
                             << ""
                             << "103"
                             << "塑料给水管公式";
    QTest::newRow("UPVC 0.63 MPa") << "TabSheet7"
                                   << "ComboBox8_1"
                                   << "110"
                                   << "BitBtn6"
                                   << ""
                                   << "103.2"
                                   << "UPVC管公式";
    QTest::newRow("UPVC 1.00 MPa") << "TabSheet7"
                                   << "ComboBox8_1"
                                   << "110"
                                   << "BitBtn6"
                                   << "RadioButton7_4"
                                   << "99.4"
                                   << "UPVC管公式";
}

void PageReportTest::sheetGivesEachPressurePipesInnerDiameter()
{
    QFETCH(QString, tab);
    QFETCH(QString, list);
    QFETCH(QString, size);
    QFETCH(QString, ok);
    QFETCH(QString, rating);
    QFETCH(QString, inner);
    QFETCH(QString, formula);
    WindowFixture window;
    if (!rating.isEmpty()) {
        // The rating buttons are disabled in the layout; enabled here to reach the other table.
        window.w<QRadioButton>("RadioButton7_3")->setEnabled(true);
        window.w<QRadioButton>(rating.toLatin1().constData())->setEnabled(true);
        window.showPage("TabSheet8");
        window.click(rating.toLatin1().constData());
        QVERIFY(window.w<QRadioButton>(rating.toLatin1().constData())->isChecked());
    }
    window.showPage(tab.toLatin1().constData());
    window.type("Edit1_13", QStringLiteral("10"));
    window.pick(list.toLatin1().constData(), size);
    window.click(ok.toLatin1().constData());
    COMPARE_NO_BOX(window);
    const QWidget *page = window.w<QWidget>(tab.toLatin1().constData());
    const varnholt::report::Report report
        = varnholt::report::pageReport(&window.form(), page, nullptr);
    // What the sheet prints as the inner diameter and the formula.
    QCOMPARE(report.facts.innerDiameterMm, inner);
    QCOMPARE(report.facts.formulaName, formula);
}

// The letters of the entries choose them in the open menu.
void PageReportTest::accessKeysChooseTheEntries()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WindowFixture window;
    runSteelExample(window);
    QGuiApplication::clipboard()->clear();
    rightClick(window.w("Panel1_2"));
    QTest::keyClick(pageMenu(window)->menu(), Qt::Key_C);
    QCoreApplication::processEvents();
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("钢管\n")));

    const QString path = folder.filePath(QStringLiteral("keyed.pdf"));
    answerHeading(window, {});
    pageMenu(window)->setPathChooser([path](QWidget *, const QString &) { return path; });
    rightClick(window.w("Panel1_2"));
    QTest::keyClick(pageMenu(window)->menu(), Qt::Key_E);
    QCoreApplication::processEvents();
    COMPARE_NO_BOX(window);
    QVERIFY(fileBytes(path).startsWith("%PDF-"));
}

// The save dialog first opens in the documents folder, or in the home folder of an account
// that has none; then in the folder of the last sheet, while the program runs.
void PageReportTest::dialogStartsInAFolderThatExists()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QByteArray ownHome = qgetenv("HOME");
    const QByteArray ownConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", ownHome);
        if (ownConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", ownConfig);
    });
    WindowFixture window;
    runSteelExample(window);
    answerHeading(window, {});
    QStringList suggested;
    QString answer;
    pageMenu(window)->setPathChooser([&](QWidget *, const QString &name) {
        suggested << name;
        return answer;
    });
    const QString sheetName = QStringLiteral("计算书-钢管.pdf");
    rightClick(window.w("Panel1_2"));
    choose(pageMenu(window)->menu(), 1);
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    rightClick(window.w("Panel1_2"));
    choose(pageMenu(window)->menu(), 1);
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("sheets")));
    answer = home.filePath(QStringLiteral("sheets/first.pdf"));
    rightClick(window.w("Panel1_2"));
    choose(pageMenu(window)->menu(), 1);
    answer.clear();
    rightClick(window.w("Panel1_2"));
    choose(pageMenu(window)->menu(), 1);
    COMPARE_NO_BOX(window);
    QCOMPARE(suggested,
             (QStringList{ QDir(home.path()).filePath(sheetName),
                           home.filePath(QStringLiteral("Documents/")) + sheetName,
                           home.filePath(QStringLiteral("Documents/")) + sheetName,
                           home.filePath(QStringLiteral("sheets/")) + sheetName }));
}

// A table longer than a page: every page after the first starts with its heading row, each
// row's cells stand on one page, and a heading is never the last line of a page.
void PageReportTest::sheetPagesKeepRowsWhole()
{
    using varnholt::report::SheetBlock;
    varnholt::report::SheetContent content;
    content.project = QStringLiteral("Riverside");
    content.number = QStringLiteral("JS-9");
    varnholt::report::SheetTable table{ { QStringLiteral("Name"), QStringLiteral("Value") },
                                        { 50, 50 },
                                        {} };
    for (int k = 0; k < 120; ++k) {
        // Some rows of two lines, so that rows of different heights meet the page's end.
        const QString second = k % 7 == 3 ? QStringLiteral("<br>more%1").arg(k) : QString();
        table.rows << QStringList{ QStringLiteral("row%1").arg(k),
                                   QStringLiteral("value%1").arg(k) + second };
    }
    content.blocks << SheetBlock{ SheetBlock::Kind::Heading, QStringLiteral("Head"), {} };
    content.blocks << SheetBlock{ SheetBlock::Kind::Table, QString(), table };
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("rows.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A5));
        QPainter painter(&writer);
        const QRect area = writer.pageLayout().paintRectPixels(writer.resolution());
        const qreal scale = writer.resolution() / 96.0;
        const int pages = varnholt::report::drawSheetPages(
            painter, writer, content, QApplication::font(),
            QSizeF(area.width() / scale, area.height() / scale), scale);
        QVERIFY(pages >= 3);
    }
    const QStringList sheets = pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY(sheets.size() >= 3);
    QSet<int> seen;
    for (qsizetype p = 0; p < sheets.size(); ++p) {
        const QStringList words = sheets[p].simplified().split(QLatin1Char(' '));
        QVERIFY2(words.contains(QStringLiteral("Name")) && words.contains(QStringLiteral("Value")),
                 qPrintable(sheets[p]));
        QVERIFY(words.last() != QStringLiteral("Head"));
        for (int k = 0; k < 120; ++k) {
            const bool name = words.contains(QStringLiteral("row%1").arg(k));
            const bool value = words.contains(QStringLiteral("value%1").arg(k));
            const bool more = k % 7 != 3 || words.contains(QStringLiteral("more%1").arg(k));
            QVERIFY2(name == value && (!name || more),
                     qPrintable(QStringLiteral("row %1 split on page %2").arg(k).arg(p + 1)));
            if (name)
                seen.insert(k);
        }
    }
    QCOMPARE(seen.size(), 120);
}

QTEST_MAIN(PageReportTest)
#include "tst_pagereport.moc"
