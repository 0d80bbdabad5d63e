// SPDX-License-Identifier: MIT
// Qt's own strings in the window are Chinese whatever the system locale: the edit fields'
// menus, the file dialog's buttons; the message boxes keep their "OK".
#include "windowchecks.h"

#include "app/window/platformstrings.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

bool hasCjk(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff)
            return true;
    return false;
}

} // namespace

class PlatformStringsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fieldMenusAreChinese_data();
    void fieldMenusAreChinese();
    void messageBoxesKeepTheirOk();
};

// An English system locale: the translation is chosen by the program, not by the locale.
void PlatformStringsTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY2(varnholt::installPlatformStrings(qApp),
             "Qt's Chinese translation (qt6-translations-l10n) is not installed");
}

void PlatformStringsTest::fieldMenusAreChinese_data()
{
    QTest::addColumn<QString>("field");
    QTest::addRow("flow field") << "Edit1_1";
    QTest::addRow("result field") << "Edit1_4";
    QTest::addRow("pattern list") << "ComboBox7_1";
}

// Every entry of a field's own right-click menu is Chinese: no "&Undo", "&Copy", "&Paste".
void PlatformStringsTest::fieldMenusAreChinese()
{
    QFETCH(QString, field);
    WindowFixture window;
    QWidget *control = window.w(qPrintable(field));
    auto *edit = qobject_cast<QLineEdit *>(control);
    if (!edit)
        edit = control->findChild<QLineEdit *>();
    QVERIFY(edit);
    std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    QStringList english;
    int entries = 0;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        ++entries;
        if (!hasCjk(action->text()))
            english << action->text();
    }
    QVERIFY(entries >= 6); // undo, redo, cut, copy, paste, delete, select all
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QStringLiteral(", "))));
}

void PlatformStringsTest::messageBoxesKeepTheirOk()
{
    WindowFixture window;
    window.click("BitBtn1"); // no flow: the notice
    COMPARE_ONE_BOX(window, QStringLiteral("请输入流量"), QMessageBox::NoIcon);

    // Other standard buttons, as in the file dialog, are translated.
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    QVERIFY(hasCjk(buttons.button(QDialogButtonBox::Save)->text()));
    QVERIFY(hasCjk(buttons.button(QDialogButtonBox::Cancel)->text()));
}

QTEST_MAIN(PlatformStringsTest)
#include "tst_platformstrings.moc"
