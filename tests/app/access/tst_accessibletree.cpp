// SPDX-License-Identifier: MIT
// The window as a screen reader walks it: one named top-level window; every control that
// takes the focus reachable from it, showing and focusable, inside named groupings and never
// inside a frame (which a screen reader takes for another window and whose fields' focus it
// then drops); the pictures named; after OK a notification that tells the results with their
// captions.
#include "windowchecks.h"

#include <QAccessible>
#include <QComboBox>
#include <QTest>

namespace {

QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The controls of the shown pages that Tab can reach.
QList<QWidget *> shownFocusableControls(QWidget *form)
{
    QList<QWidget *> controls;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (w->window() != form || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()
            || !w->isVisible() || qobject_cast<QComboBox *>(w->parentWidget()))
            continue;
        controls << w;
    }
    return controls;
}

// What is wrong with the way from the window down to the control; empty when nothing is.
QString pathFault(QAccessibleInterface *window, QAccessibleInterface *control)
{
    const QAccessible::State state = control->state();
    if (state.invisible || !state.focusable)
        return QStringLiteral("not showing and focusable");
    bool named = false;
    QAccessibleInterface *child = control;
    for (QAccessibleInterface *parent = child->parent(); parent; parent = parent->parent()) {
        // Reachable: the parent lists it among its children.
        if (parent->indexOfChild(child) < 0)
            return QStringLiteral("not a child of %1").arg(parent->text(QAccessible::Name));
        if (parent == window)
            return named ? QString() : QStringLiteral("in no named grouping");
        if (parent->role() == QAccessible::Border || parent->role() == QAccessible::Window)
            return QStringLiteral("inside a frame");
        named = named || !parent->text(QAccessible::Name).isEmpty();
        child = parent;
    }
    return QStringLiteral("not inside the window");
}

} // namespace

class AccessibleTreeTest : public QObject {
    Q_OBJECT

private slots:
    void theWindowIsNamed();
    void everyControlIsReachableInANamedGrouping_data();
    void everyControlIsReachableInANamedGrouping();
    void picturesAreNamedByTheirPage();
    void resultsAreToldAfterOk();
    void failedChecksAreToldWithTheirClause();
};

void AccessibleTreeTest::theWindowIsNamed()
{
    WindowFixture window;
    QAccessibleInterface *iface = accessible(&window.form());
    QCOMPARE(iface->role(), QAccessible::Window);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Varnholt"));
    // The caption on the title bar stays as it is.
    QCOMPARE(window.form().windowTitle(), QStringLiteral("V  a  r  n  h  o  l  t"));
}

void AccessibleTreeTest::everyControlIsReachableInANamedGrouping_data()
{
    QTest::addColumn<QString>("page");
    for (int i = 1; i <= 8; ++i)
        QTest::addRow("TabSheet%d", i) << QStringLiteral("TabSheet%1").arg(i);
}

void AccessibleTreeTest::everyControlIsReachableInANamedGrouping()
{
    QFETCH(QString, page);
    WindowFixture window;
    window.showPage(qPrintable(page));
    QAccessibleInterface *root = accessible(&window.form());
    const QList<QWidget *> controls = shownFocusableControls(&window.form());
    // The page's own fields and the flow panel's, not an empty search.
    QVERIFY(controls.size() >= 10);
    QStringList faults;
    for (QWidget *control : controls) {
        QAccessibleInterface *iface = accessible(control);
        const QString fault = iface ? pathFault(root, iface) : QStringLiteral("no interface");
        if (!fault.isEmpty())
            faults << QStringLiteral("%1: %2").arg(control->objectName(), fault);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    // The page itself is a grouping named by its tab.
    QAccessibleInterface *sheet = accessible(window.w(qPrintable(page)));
    QCOMPARE(sheet->role(), QAccessible::Grouping);
    QCOMPARE(sheet->text(QAccessible::Name),
             window.form()
                 .findChild<QTabWidget *>(QStringLiteral("PageControl1"))
                 ->tabText(page.mid(8).toInt() - 1));
}

void AccessibleTreeTest::picturesAreNamedByTheirPage()
{
    WindowFixture window;
    const struct {
        const char *picture;
        const char *name;
    } pictures[] = { { "Image1", "钢管图片" },
                     { "Image5", "钢筋混凝土圆管（非满流n=0.014）图片" },
                     { "Image7", "UPVC管图片" } };
    for (const auto &p : pictures)
        QCOMPARE(accessible(window.w(p.picture))->text(QAccessible::Name),
                 QString::fromUtf8(p.name));
}

void AccessibleTreeTest::resultsAreToldAfterOk()
{
    WindowFixture window;
    auto *notice = window.form().findChild<QWidget *>(QStringLiteral("ResultNotice"));
    QVERIFY(notice);
    QAccessibleInterface *iface = accessible(notice);
    QCOMPARE(iface->role(), QAccessible::Notification);
    QVERIFY(iface->state().invisible);

    window.type("Edit1_1", QStringLiteral("36"));
    window.pick("ComboBox1_1", QStringLiteral("100"));
    window.type("Edit1_3", QStringLiteral("1000"));
    window.click("BitBtn1");
    COMPARE_NO_BOX(window);
    QVERIFY(!iface->state().invisible);
    const QString told = iface->text(QAccessible::Name);
    const struct {
        const char *caption;
        const char *field;
    } results[] = { { "水力坡降(i)", "Edit1_4" },
                    { "平均流速(m/s)", "Edit1_8" },
                    { "沿程损失(m)", "Edit1_5" },
                    { "局部阻力损失(m)", "Edit1_6" },
                    { "水力损失(m)", "Edit1_7" } };
    QVERIFY2(told.startsWith(QStringLiteral("结果：")), qPrintable(told));
    for (const auto &r : results) {
        const QString value = window.text(r.field);
        QVERIFY(!value.isEmpty());
        QVERIFY2(told.contains(QString::fromUtf8(r.caption) + QLatin1Char(' ') + value),
                 qPrintable(told));
    }
    // In the page's order, each result with its caption.
    QCOMPARE(told,
             QStringLiteral("结果：水力坡降(i) 0.0269，平均流速(m/s) 1.1549，沿程损失(m) 26.945，"
                            "局部阻力损失(m) 8.0835，水力损失(m) 35.0285"));
}

// A failed design check is told after the results, with its clause, in the sheet's notation;
// a calculation whose checks pass tells none.
void AccessibleTreeTest::failedChecksAreToldWithTheirClause()
{
    WindowFixture window;
    auto *notice = window.form().findChild<QWidget *>(QStringLiteral("ResultNotice"));
    QVERIFY(notice);
    window.type("Edit1_12", QStringLiteral("0.43"));
    window.pick("ComboBox4_1", QStringLiteral("200"));
    window.click("BitBtn4");
    COMPARE_NO_BOX(window);
    const QString told = accessible(notice)->text(QAccessible::Name);
    QVERIFY2(told.startsWith(QStringLiteral("结果：")), qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral(
                 "。未通过的设计检查：提示：GB 50014-2021 5.2.5 宜: 满流 v 13.6873 > 5.0")),
             qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("GB 50014-2021 5.2.10 宜: DN 200 < 300")),
             qPrintable(told));
    QVERIFY2(!told.contains(QLatin1String("<=")) && !told.contains(QLatin1String(">=")),
             qPrintable(told));

    window.type("Edit1_12", QStringLiteral("0.05"));
    window.pick("ComboBox4_1", QStringLiteral("400"));
    window.click("BitBtn4");
    COMPARE_NO_BOX(window);
    const QString passed = accessible(notice)->text(QAccessible::Name);
    QVERIFY2(passed.startsWith(QStringLiteral("结果：")), qPrintable(passed));
    QVERIFY2(!passed.contains(QStringLiteral("未通过")), qPrintable(passed));
}

QTEST_MAIN(AccessibleTreeTest)
#include "tst_accessibletree.moc"
