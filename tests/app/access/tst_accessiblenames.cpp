// SPDX-License-Identifier: MIT
// What a screen reader hears from the real window: a name for every control that takes the
// focus, the label of each field as its name and label relation, the OK buttons described
// by their page, and the up-down arrows as a spin control.
#include "windowchecks.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QComboBox>
#include <QTest>

namespace {

QAccessibleInterface *accessible(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// The controls of the window that Tab can reach: taking the focus, not handing it to a
// proxy, and not the inner parts of a pick list.
QList<QWidget *> focusableControls(QWidget *form)
{
    QList<QWidget *> controls;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (w->window() != form || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        if (qobject_cast<QComboBox *>(w->parentWidget()))
            continue;
        controls << w;
    }
    return controls;
}

} // namespace

class AccessibleNamesTest : public QObject {
    Q_OBJECT

private slots:
    void everyFocusableControlHasAName();
    void fieldsAreNamedByTheirCaptions_data();
    void fieldsAreNamedByTheirCaptions();
    void okButtonsAreDescribedByTheirPage_data();
    void okButtonsAreDescribedByTheirPage();
    void upDownIsASpinControl();
};

void AccessibleNamesTest::everyFocusableControlHasAName()
{
    WindowFixture window;
    const QList<QWidget *> controls = focusableControls(&window.form());
    QVERIFY(controls.size() > 60); // every page's fields, not an empty search
    QStringList unnamed;
    for (QWidget *control : controls) {
        QAccessibleInterface *iface = accessible(control);
        if (!iface || iface->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 (%2)").arg(
                control->objectName(), QLatin1String(control->metaObject()->className()));
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
}

void AccessibleNamesTest::fieldsAreNamedByTheirCaptions_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label"); // the label that names it; none for a group box title
    QTest::addRow("steel size list") << "ComboBox1_1"
                                     << "管道公称直径(mm)："
                                     << "Label1_2";
    QTest::addRow("steel length") << "Edit1_3"
                                  << "管道长度(m)："
                                  << "Label1_3";
    QTest::addRow("steel velocity") << "Edit1_8"
                                    << "平均流速(m/s):"
                                    << "Label1_8";
    QTest::addRow("cast-iron total loss") << "Edit2_7"
                                          << "水力损失(m)："
                                          << "Label2_10";
    QTest::addRow("asbestos-cement size") << "ComboBox3_1"
                                          << "管道计算内径(mm)："
                                          << "Label3_1";
    QTest::addRow("full-flow gradient") << "Edit4_3"
                                        << "水力坡降(i)："
                                        << "Label4_3";
    QTest::addRow("partial-flow flow") << "Edit5_1"
                                       << "流量 Q(m3/s)"
                                       << "Label5_1";
    QTest::addRow("partial-flow fill ratio") << "ComboBox5_3"
                                             << "充满度 (h/D)"
                                             << "Label5_3";
    QTest::addRow("partial-flow total loss") << "Edit5_8"
                                             << "水力损失(m):"
                                             << "Label5_8";
    QTest::addRow("plastic local loss") << "Edit6_6"
                                        << "局部阻力损失(m)："
                                        << "Label6_6";
    QTest::addRow("UPVC size") << "ComboBox8_1"
                               << "UPVC管外径(mm)："
                               << "Label8_1";
    QTest::addRow("UPVC velocity") << "Edit8_6"
                                   << "平均流速(m/s):"
                                   << "Label8_7";
    QTest::addRow("local-loss ratio") << "Edit7_1"
                                      << "局部阻力为沿程阻力的倍数："
                                      << "Label7_1";
    QTest::addRow("wall thickness") << "Edit7_2"
                                    << "中、大管径钢管壁厚(mm)"
                                    << "";
    QTest::addRow("flow m3/h") << "Edit1_1"
                               << "流量 m3/h"
                               << "Label1_11";
    QTest::addRow("flow m3/s") << "Edit1_12"
                               << "流量 m3/s"
                               << "Label1_12";
    QTest::addRow("flow l/s") << "Edit1_13"
                              << "流量 l/s"
                              << "Label1_13";
    QTest::addRow("notice text") << "Memo1"
                                 << "说明"
                                 << "";
}

void AccessibleNamesTest::fieldsAreNamedByTheirCaptions()
{
    QFETCH(QString, field);
    QFETCH(QString, name);
    QFETCH(QString, label);

    WindowFixture window;
    QAccessibleInterface *iface = accessible(window.w(qPrintable(field)));
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    if (label.isEmpty())
        return;
    // The label relation tells assistive tools which label reads for the field.
    QAccessibleInterface *labelIface = accessible(window.w(qPrintable(label)));
    const auto relations = iface->relations(QAccessible::Label);
    bool labelled = false;
    for (const auto &relation : relations)
        labelled = labelled || relation.first == labelIface;
    QVERIFY2(labelled, qPrintable(QStringLiteral("%1 is not labelled by %2").arg(field, label)));
}

void AccessibleNamesTest::okButtonsAreDescribedByTheirPage_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("description");

    QTest::addRow("steel") << "BitBtn1"
                           << "钢管页的计算";
    QTest::addRow("cast iron") << "BitBtn2"
                               << "铸铁管页的计算";
    QTest::addRow("asbestos-cement") << "BitBtn3"
                                     << "石棉水泥管页的计算";
    QTest::addRow("full flow") << "BitBtn4"
                               << "钢筋混凝土圆管（满流n=0.013）页的计算";
    QTest::addRow("partial flow") << "BitBtn5_2"
                                  << "钢筋混凝土圆管（非满流n=0.014）页的计算";
    QTest::addRow("plastic") << "BitBtn5"
                             << "塑料给水管页的计算";
    QTest::addRow("UPVC") << "BitBtn6"
                          << "UPVC管页的计算";
}

// The caption stays "OK"; the description tells the seven buttons apart.
void AccessibleNamesTest::okButtonsAreDescribedByTheirPage()
{
    QFETCH(QString, button);
    QFETCH(QString, description);

    WindowFixture window;
    QAccessibleInterface *iface = accessible(window.w(qPrintable(button)));
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("OK"));
    QCOMPARE(iface->text(QAccessible::Description), description);
    QCOMPARE(window.text(qPrintable(button)), QStringLiteral("OK"));
}

void AccessibleNamesTest::upDownIsASpinControl()
{
    WindowFixture window;
    window.showPage("TabSheet8");
    QAccessibleInterface *iface = accessible(window.w("UpDown1"));
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::SpinBox);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("中、大管径钢管壁厚(mm)"));
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("10"));

    QAccessibleValueInterface *value = iface->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->minimumValue().toInt(), 4);
    QCOMPARE(value->maximumValue().toInt(), 14);
    QCOMPARE(value->currentValue().toDouble(), 10.0);

    QAccessibleActionInterface *actions = iface->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::increaseAction()));
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::decreaseAction()));
    for (int i = 0; i < 6; ++i)
        actions->doAction(QAccessibleActionInterface::increaseAction());
    QCOMPARE(window.text("Edit7_2"), QStringLiteral("14")); // stops at the top, as the arrows
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    QCOMPARE(window.text("Edit7_2"), QStringLiteral("13"));
    QCOMPARE(value->currentValue().toDouble(), 13.0);

    value->setCurrentValue(2);
    QCOMPARE(window.text("Edit7_2"), QStringLiteral("4"));
}

QTEST_MAIN(AccessibleNamesTest)
#include "tst_accessiblenames.moc"
