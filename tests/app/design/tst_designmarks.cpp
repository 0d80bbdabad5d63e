// SPDX-License-Identifier: MIT
// The design checks on the real window: the field that fails a check is framed in the
// palette's link colour and names the clause and the limit in its tooltip and accessible
// description, its text unchanged; a later passing or refused calculation clears the mark;
// the copy and the calculation sheet list every check with its result.
#include "windowchecks.h"

#include "app/pages/designmarks.h"
#include "app/report/pagemenu.h"
#include "app/widgets/markcolours.h"

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using varnholt::pages::isMarked;

namespace {

const QString kFillCheck = QStringLiteral("GB 50014-2021 5.2.4 应: h/D 0.85 > 0.55 (unconfirmed)");

// DN 300 at h/D 0.85 and i 0.003 on the partly-full page (mode 2): over 5.2.4.
void runOverfullSewer(WindowFixture &window, const QString &size, const QString &fill)
{
    window.showPage("TabSheet5");
    window.click("RadioButton5_2");
    window.pick("ComboBox5_2", size);
    window.pick("ComboBox5_3", fill);
    window.type("Edit5_5", QStringLiteral("0.003"));
    window.click("BitBtn5_2");
    COMPARE_NO_BOX(window);
}

void rightClick(QWidget *target)
{
    const QPoint at = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
}

void choose(QMenu *menu, int entry)
{
    for (int i = 0; i <= entry; ++i)
        QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QCoreApplication::processEvents();
}

varnholt::report::PageMenu *pageMenu(WindowFixture &window)
{
    return window.form().findChild<varnholt::report::PageMenu *>();
}

// Whether the field's border shows the mark's colour of `kind` (along the top edge's middle,
// where a dashed frame has its dashes too) and its inside does not; that colour is neither
// the focus frame's (the highlight) nor the link colour.
bool framed(QWidget *field, varnholt::access::MarkKind kind = varnholt::access::MarkKind::Failure)
{
    const QImage image = field->grab().toImage();
    const QColor mark = varnholt::access::markColour(field->palette(), kind);
    if (mark == field->palette().color(QPalette::Highlight)
        || mark == field->palette().color(QPalette::Link))
        return false;
    const qreal ratio = image.devicePixelRatio();
    const int top = int(ratio * 0.5);
    bool onEdge = false;
    for (int x = image.width() / 3; x < image.width() * 2 / 3 && !onEdge; ++x)
        onEdge = image.pixelColor(x, top) == mark;
    return onEdge && image.pixelColor(image.rect().center()) != mark;
}

} // namespace

class DesignMarksTest : public QObject {
    Q_OBJECT

private slots:
    void failedFillMarksTheFillList();
    void passingOrRefusedCalculationClearsTheMark();
    void fullPipeMarksVelocityAndSize();
    void copyAndSheetListEveryCheck();
    void serviceFromThePageMenu();
    void failureAndAdviceLookDifferent();
    void failedChecksStandInTheStatusBar();
};

void DesignMarksTest::failedFillMarksTheFillList()
{
    WindowFixture window;
    auto *fill = window.w<QComboBox>("ComboBox5_3");
    auto *velocity = window.w<QLineEdit>("Edit5_4");
    const QString ownTip = fill->toolTip();
    runOverfullSewer(window, QStringLiteral("300"), QStringLiteral("0.85"));
    QVERIFY(isMarked(fill));
    QCOMPARE(fill->currentText(), QStringLiteral("0.85"));
    QVERIFY(fill->toolTip().endsWith(kFillCheck));
    QVERIFY(fill->accessibleDescription().endsWith(kFillCheck));
    QVERIFY(framed(fill));
    // The velocity (0.7914 m/s, as the command line gives it) passes 5.2.7 and 5.2.5: no mark, its
    // text as computed.
    QVERIFY(!isMarked(velocity));
    QVERIFY(!framed(velocity));
    QCOMPARE(velocity->text(), QStringLiteral("0.7914"));
    QVERIFY(ownTip.isEmpty() || fill->toolTip().startsWith(ownTip));
}

void DesignMarksTest::passingOrRefusedCalculationClearsTheMark()
{
    WindowFixture window;
    auto *fill = window.w<QComboBox>("ComboBox5_3");
    const QString ownTip = fill->toolTip();
    const QString ownDescription = fill->accessibleDescription();
    runOverfullSewer(window, QStringLiteral("300"), QStringLiteral("0.85"));
    QVERIFY(isMarked(fill));
    runOverfullSewer(window, QStringLiteral("400"), QStringLiteral("0.55"));
    QVERIFY(!isMarked(fill));
    QCOMPARE(fill->toolTip(), ownTip);
    QCOMPARE(fill->accessibleDescription(), ownDescription);
    QVERIFY(!framed(fill));

    runOverfullSewer(window, QStringLiteral("300"), QStringLiteral("0.85"));
    QVERIFY(isMarked(fill));
    window.setText("Edit5_5", QString());
    window.click("BitBtn5_2"); // refused: no gradient
    COMPARE_ONE_BOX(window, QStringLiteral("请输入水力坡降!"), QMessageBox::NoIcon);
    QVERIFY(!isMarked(fill));
}

// DN 200 carrying 0.43 m3/s flowing full: 13.69 m/s over 5.2.5, and below DN 300 (5.2.10);
// both limits advisory, so both marks are told as warnings.
void DesignMarksTest::fullPipeMarksVelocityAndSize()
{
    WindowFixture window;
    window.showPage("TabSheet4");
    window.type("Edit1_12", QStringLiteral("0.43"));
    window.pick("ComboBox4_1", QStringLiteral("200"));
    window.click("BitBtn4");
    COMPARE_NO_BOX(window);
    auto *velocity = window.w<QLineEdit>("Edit4_4");
    QCOMPARE(velocity->text(), QStringLiteral("13.6873"));
    QVERIFY(isMarked(velocity));
    // The page's pipe flows full: the tooltip names the service that the checks assumed (the
    // full-flow page's own: storm), then the capacity beside the velocity.
    QCOMPARE(velocity->toolTip(),
             QStringLiteral("校核管道类别：雨水\nwarning: GB 50014-2021 5.2.5 宜: v full 13.6873 > "
                            "5.0 (Q full 0.43 m3/s)"));
    QCOMPARE(velocity->accessibleDescription(), velocity->toolTip());
    QVERIFY(framed(velocity, varnholt::access::MarkKind::Advice)); // 5.2.5 is advisory
    auto *size = window.w<QComboBox>("ComboBox4_1");
    QVERIFY(
        size->toolTip().endsWith(QStringLiteral("warning: GB 50014-2021 5.2.10 宜: DN 200 < 300")));
    QVERIFY(!isMarked(window.w<QLineEdit>("Edit4_3"))); // the gradient has no check here

    // Combined pipes have the storm pipes' limits: the same checks fail, and the marks name
    // the new service.
    rightClick(window.w("Label4_1"));
    choose(pageMenu(window)->menu(), 4);
    QCOMPARE(velocity->toolTip(),
             QStringLiteral("校核管道类别：合流\nwarning: GB 50014-2021 5.2.5 宜: v full 13.6873 > "
                            "5.0 (Q full 0.43 m3/s)"));
    QCOMPARE(velocity->accessibleDescription(), velocity->toolTip());
    QVERIFY(size->toolTip().startsWith(QStringLiteral("校核管道类别：合流\n")));
}

void DesignMarksTest::copyAndSheetListEveryCheck()
{
    WindowFixture window;
    runOverfullSewer(window, QStringLiteral("300"), QStringLiteral("0.85"));
    rightClick(window.w("Label5_10"));
    choose(pageMenu(window)->menu(), 0);
    const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    QVERIFY(lines.contains(kFillCheck + QStringLiteral("\t未通过")));
    QVERIFY(lines.contains(QStringLiteral("GB 50014-2021 5.2.7 应: v 0.7914 >= 0.6\t通过")));
    QVERIFY(lines.contains(QStringLiteral("GB 50014-2021 5.2.10 宜: DN 300 >= 300\t通过")));
    // The results come before the checks.
    const auto at = [&](const QString &start) {
        for (int k = 0; k < lines.size(); ++k)
            if (lines[k].startsWith(start))
                return k;
        return -1;
    };
    QVERIFY(at(QStringLiteral("水力损失(m)")) < at(kFillCheck));

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is needed to read the sheet");
    QTemporaryDir folder;
    pageMenu(window)->setHeadingAsker(
        [](QWidget *, varnholt::report::SheetHeading &) { return true; });
    pageMenu(window)->setPathChooser(
        [&](QWidget *, const QString &) { return folder.filePath(QStringLiteral("sheet.pdf")); });
    rightClick(window.w("Label5_10"));
    choose(pageMenu(window)->menu(), 1);
    QProcess reader;
    reader.start(pdftotext, { folder.filePath(QStringLiteral("sheet.pdf")), QStringLiteral("-") });
    QVERIFY(reader.waitForFinished(30000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    QVERIFY2(text.contains(QStringLiteral("h/D 0.85 > 0.55")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("5.2.7")), qPrintable(text));
}

// The page menu's service changes the checks of the last calculation at once, and of the
// next ones: as storm pipes the overfull sewer has no fill limit; without checks nothing is
// marked; the copy names the service. The pressure pages offer none.
void DesignMarksTest::serviceFromThePageMenu()
{
    WindowFixture window;
    auto *fill = window.w<QComboBox>("ComboBox5_3");
    runOverfullSewer(window, QStringLiteral("300"), QStringLiteral("0.85"));
    QVERIFY(fill->toolTip().contains(QStringLiteral("校核管道类别：污水\n") + kFillCheck));
    const auto copied = [&] {
        rightClick(window.w("Label5_10"));
        choose(pageMenu(window)->menu(), 0);
        return QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    };
    QVERIFY(copied().contains(QStringLiteral("校核管道类别\t污水")));
    // Entries: copy, export, then 污水, 雨水, 合流, 不校核 (the separator is passed over).
    rightClick(window.w("Label5_10"));
    choose(pageMenu(window)->menu(), 3);
    QVERIFY(!fill->toolTip().contains(kFillCheck));
    QStringList lines = copied();
    QVERIFY(lines.contains(QStringLiteral("校核管道类别\t雨水")));
    // A storm pipe is checked flowing full, the sewage fill limit not at all.
    QVERIFY(lines.contains(
        QStringLiteral("GB 50014-2021 5.2.5 宜: v full 0.6958 <= 5.0 (Q full 0.0492 m3/s)\t通过")));
    QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("h/D 0.85")));

    rightClick(window.w("Label5_10"));
    choose(pageMenu(window)->menu(), 5);
    lines = copied();
    QVERIFY(lines.contains(QStringLiteral("校核管道类别\t不校核")));
    QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("GB 50014")));
    // The choice stays with the page for its next calculation.
    runOverfullSewer(window, QStringLiteral("300"), QStringLiteral("0.85"));
    QVERIFY(!isMarked(fill));
    rightClick(window.w("Label5_10"));
    choose(pageMenu(window)->menu(), 2);
    QVERIFY(isMarked(fill));
    QVERIFY(fill->toolTip().endsWith(kFillCheck));

    window.showPage("TabSheet1");
    rightClick(window.w("Label1_2"));
    int visible = 0;
    for (const QAction *action : pageMenu(window)->menu()->actions())
        visible += action->isVisible() && !action->isSeparator();
    QCOMPARE(visible, 2);
    pageMenu(window)->menu()->hide();
}

// A failure and an advice differ in colour, in the frame's line (solid or dashed) and in the
// corner sign (filled or open), so neither colour nor shape alone tells them apart.
void DesignMarksTest::failureAndAdviceLookDifferent()
{
    using varnholt::access::MarkKind;
    const QPalette palette = QApplication::palette();
    const QSize size(80, 20);
    auto painted = [&](MarkKind kind) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(palette.color(QPalette::Base));
        QPainter painter(&image);
        varnholt::pages::paintMark(painter, image.rect(), palette, kind);
        return image;
    };
    const QImage failure = painted(MarkKind::Failure);
    const QImage advice = painted(MarkKind::Advice);
    const QColor red = varnholt::access::markColour(palette, MarkKind::Failure);
    const QColor amber = varnholt::access::markColour(palette, MarkKind::Advice);
    QVERIFY(red != amber);
    // The frame along the bottom edge: solid, or broken by gaps.
    int failureGaps = 0, adviceGaps = 0;
    for (int x = 10; x < size.width() - 10; ++x) {
        failureGaps += failure.pixelColor(x, size.height() - 1) != red;
        adviceGaps += advice.pixelColor(x, size.height() - 1) != amber;
    }
    QCOMPARE(failureGaps, 0);
    QVERIFY(adviceGaps > 0);
    // Inside the corner triangle, off its edges.
    const QPoint inSign(size.width() - 3, 2 + 1);
    QCOMPARE(failure.pixelColor(inSign), red);
    QCOMPARE(advice.pixelColor(inSign), palette.color(QPalette::Base));
}

// The failed checks are in the status bar after OK, those of a marked field while it has the
// focus; another page brings the panel's own text back.
void DesignMarksTest::failedChecksStandInTheStatusBar()
{
    WindowFixture window;
    auto *panel = window.w<QLabel>("StatusPanel2");
    const QString own = panel->text();
    runOverfullSewer(window, QStringLiteral("300"), QStringLiteral("0.85"));
    const QString told
        = QStringLiteral("未通过：GB 50014-2021 5.2.4 应: h/D 0.85 > 0.55（未确认）");
    QCOMPARE(panel->toolTip(), told);
    QVERIFY2(told.startsWith(panel->text().chopped(1)), qPrintable(panel->text()));
    QCOMPARE(QFontMetrics(panel->font()).horizontalAdvance(panel->text())
                 <= panel->contentsRect().width(),
             true);
    QWidget *fill = window.w("ComboBox5_3");
    fill->setFocus();
    QCOMPARE(panel->toolTip(), told);
    window.w("Edit5_5")->setFocus();
    QCOMPARE(panel->toolTip(), told); // still the page's
    window.showPage("TabSheet1");
    QCOMPARE(panel->text(), own);
    QCOMPARE(panel->toolTip(), QString());
}

QTEST_MAIN(DesignMarksTest)
#include "tst_designmarks.moc"
