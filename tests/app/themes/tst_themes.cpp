// SPDX-License-Identifier: MIT
// The window keeps its layout under any style and platform theme: every control where the
// form puts it, and the page tabs in their compact form, each caption whole inside its tab
// and every tab on the bar. Run once as it is, with a table of styles set in the program
// (those that are installed), and once under the qt6ct platform theme (QT_QPA_PLATFORMTHEME,
// its configuration from tests/app/themes/qt6ct), where the table is the theme's own style.
#include "windowfixture.h"

#include "app/window/windowfont.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QStyleFactory>
#include <QStyleOptionTab>
#include <QToolButton>

#include <memory>

namespace {

bool underQt6ct()
{
    return qEnvironmentVariable("QT_QPA_PLATFORMTHEME") == QLatin1String("qt6ct");
}

bool installed(const QString &style)
{
    return QStyleFactory::keys().contains(style, Qt::CaseInsensitive);
}

// The geometry of every named control, relative to its parent.
QHash<QString, QRect> geometries(QWidget &form)
{
    QHash<QString, QRect> found;
    for (QWidget *w : form.findChildren<QWidget *>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            found.insert(w->objectName(), w->geometry());
    return found;
}

} // namespace

class ThemesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void layoutHolds_data();
    void layoutHolds();

private:
    void checkTabsFit(QTabBar *bar);
    QHash<QString, QRect> m_fusionLayout; // the form's own geometry, under Fusion
    QString m_defaultStyle;
};

void ThemesTest::initTestCase()
{
    m_defaultStyle = QApplication::style()->name();
    if (underQt6ct()) {
        if (!installed(QStringLiteral("qt6ct-style")))
            QSKIP("the qt6ct platform theme is not installed");
        // The theme's dark colour scheme is in force, or the run would prove nothing.
        QVERIFY2(QApplication::palette().color(QPalette::Window).lightness() < 96,
                 qPrintable(QApplication::palette().color(QPalette::Window).name()));
    }
    QApplication::setStyle(QStringLiteral("Fusion"));
    {
        WindowFixture window;
        m_fusionLayout = geometries(window.form());
    }
    QVERIFY(m_fusionLayout.size() > 100);
}

void ThemesTest::layoutHolds_data()
{
    QTest::addColumn<QString>("style");
    if (underQt6ct()) {
        QTest::addRow("qt6ct dark (%s)", qPrintable(m_defaultStyle)) << m_defaultStyle;
        return;
    }
    QTest::addRow("Fusion") << QStringLiteral("Fusion");
    QTest::addRow("Windows") << QStringLiteral("Windows");
    QTest::addRow("platform default (%s)", qPrintable(m_defaultStyle)) << m_defaultStyle;
    for (const char *name : { "Adwaita", "Adwaita-Dark" })
        if (installed(QLatin1String(name)))
            QTest::addRow("%s", name) << QString::fromLatin1(name);
}

void ThemesTest::layoutHolds()
{
    QFETCH(QString, style);
    QVERIFY(QApplication::setStyle(style));
    WindowFixture window;
    QCOMPARE(window.form().size(), QSize(536, 348));
    const QHash<QString, QRect> layout = geometries(window.form());
    for (auto it = m_fusionLayout.cbegin(); it != m_fusionLayout.cend(); ++it)
        QVERIFY2(layout.value(it.key()) == it.value(), qPrintable(it.key()));

    auto *bar = window.w<QTabWidget>("PageControl1")->tabBar();
    QCOMPARE(bar->count(), 8);
    QCOMPARE(QFontInfo(bar->font()).family(), varnholt::kWindowFontFamily);
    QCOMPARE(bar->font().pointSize(), 7);
    checkTabsFit(bar);
    checkTabsFit(window.w<QTabWidget>("PageControl2")->tabBar()); // the notice pages
}

// Each tab of bar is on it, none scrolled off, and the caption is whole where the bar's
// style places it across the tab.
void ThemesTest::checkTabsFit(QTabBar *bar)
{
    const QFontMetrics metrics(bar->font());
    for (int i = 0; i < bar->count(); ++i) {
        const QString caption = bar->tabText(i);
        const QRect tab = bar->tabRect(i);
        QVERIFY2(bar->rect().contains(tab), qPrintable(caption));
        QStyleOptionTab option;
        option.initFrom(bar);
        option.rect = tab;
        option.text = caption;
        option.shape = bar->shape();
        const QRect text = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
        QVERIFY2(text.left() >= tab.left() && text.right() <= tab.right(), qPrintable(caption));
        QVERIFY2(metrics.horizontalAdvance(caption) <= text.width(),
                 qPrintable(QStringLiteral("%1: %2 px in %3")
                                .arg(caption)
                                .arg(metrics.horizontalAdvance(caption))
                                .arg(text.width())));
    }
    for (auto *arrow : bar->findChildren<QToolButton *>())
        QVERIFY2(!arrow->isVisible(), "the bar scrolls: a tab is off it");
}

QTEST_MAIN(ThemesTest)
#include "tst_themes.moc"
