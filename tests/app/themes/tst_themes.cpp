// SPDX-License-Identifier: MIT
// The window keeps its layout under any style and platform theme: every control where the
// form puts it, and the page tabs in their compact form, each caption whole inside its tab
// and every tab on the bar. Run once as it is, with a table of styles set in the program
// (those that are installed), and once under the qt6ct platform theme (QT_QPA_PLATFORMTHEME,
// its configuration from tests/app/themes/qt6ct), where the table is the theme's own style.
#include "windowfixture.h"

#include "app/widgets/markcolours.h"
#include "app/widgets/windowfont.h"

#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionTab>
#include <QToolButton>

#include <algorithm>
#include <cmath>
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

// The contrast ratio of two colours, from their relative luminance (sRGB), 1 to 21.
double contrast(const QColor &a, const QColor &b)
{
    auto linear
        = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    auto luminance = [&](const QColor &c) {
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How a line edit is drawn: its ground (inside, right of any text), the best contrast of the
// frame (the outer pixels of its middle row) against both that ground and the window around
// it, and the best contrast of its text's pixels against the ground.
struct FieldLook {
    QColor ground;
    double frame = 1.0;
    double text = 1.0;
};

FieldLook lookOf(QLineEdit *field)
{
    const QImage image = field->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    FieldLook look;
    const int middle = int(image.height() / 2);
    look.ground = image.pixelColor(image.width() - int(6 * ratio), middle);
    const QColor around = field->parentWidget()->palette().color(QPalette::Window);
    for (int x = 0; x < int(3 * ratio); ++x) {
        const QColor edge = image.pixelColor(x, middle);
        look.frame
            = std::max(look.frame, std::min(contrast(edge, look.ground), contrast(edge, around)));
    }
    for (int y = int(3 * ratio); y < image.height() - int(3 * ratio); ++y)
        for (int x = int(3 * ratio); x < image.width() / 2; ++x)
            look.text = std::max(look.text, contrast(image.pixelColor(x, y), look.ground));
    return look;
}

// The frame of tab control pages as style draws it, by itself, onto an unclipped image.
QImage tabFrame(const QTabWidget *pages, const QStyle *style)
{
    QStyleOptionTabWidgetFrame option;
    option.initFrom(pages);
    option.rect = pages->rect();
    option.shape = pages->tabBar()->shape();
    option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, pages);
    option.tabBarSize = pages->tabBar()->sizeHint();
    option.tabBarRect = pages->tabBar()->geometry();
    option.selectedTabRect = pages->tabBar()->tabRect(pages->currentIndex());
    QImage image(pages->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    style->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, pages);
    return image;
}

} // namespace

class ThemesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void layoutHolds_data();
    void layoutHolds();
    void fieldsAndMarksCanBeSeen_data() { layoutHolds_data(); }
    void fieldsAndMarksCanBeSeen();
    void tabFramesAreFusions();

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

// Every empty field shows its frame at 3:1 against its ground and the window; a disabled
// field (a result of the partly-full page) has a ground of its own, unlike an editable
// one, with its text at 4.5:1; the marks of the design checks stand out at 3:1 and are not
// the focus frame's colour.
void ThemesTest::fieldsAndMarksCanBeSeen()
{
    QFETCH(QString, style);
    QVERIFY(QApplication::setStyle(style));
    WindowFixture window;
    window.showPage("TabSheet5");
    QLineEdit *editable = nullptr;
    QLineEdit *disabled = nullptr;
    for (QLineEdit *field : window.w("TabSheet5")->findChildren<QLineEdit *>()) {
        if (qobject_cast<QComboBox *>(field->parentWidget()) || !field->isVisible())
            continue;
        if (field->isEnabled() && !editable)
            editable = field;
        if (!field->isEnabled() && !disabled)
            disabled = field;
    }
    QVERIFY(editable && disabled);
    editable->clear();
    const FieldLook open = lookOf(editable);
    QVERIFY2(open.frame >= 3.0,
             qPrintable(QStringLiteral("%1: frame at %2:1")
                            .arg(editable->objectName())
                            .arg(open.frame, 0, 'f', 2)));
    disabled->setText(QStringLiteral("0.0269"));
    const FieldLook shut = lookOf(disabled);
    QVERIFY2(contrast(shut.ground, open.ground) >= 1.1,
             qPrintable(QStringLiteral("%1: ground %2 as an editable field's %3")
                            .arg(disabled->objectName(), shut.ground.name(), open.ground.name())));
    QVERIFY2(shut.text >= 4.5,
             qPrintable(QStringLiteral("%1: text at %2:1")
                            .arg(disabled->objectName())
                            .arg(shut.text, 0, 'f', 2)));
    QVERIFY2(shut.frame >= 3.0,
             qPrintable(QStringLiteral("%1: frame at %2:1")
                            .arg(disabled->objectName())
                            .arg(shut.frame, 0, 'f', 2)));
    using varnholt::access::MarkKind;
    for (MarkKind kind : { MarkKind::Failure, MarkKind::Advice }) {
        const QPalette palette = editable->palette();
        const QColor mark = varnholt::access::markColour(palette, kind);
        QVERIFY(mark != palette.color(QPalette::Highlight));
        QVERIFY2(contrast(mark, palette.color(QPalette::Base)) >= 3.0
                     && contrast(mark, palette.color(QPalette::Window)) >= 3.0,
                 qPrintable(mark.name()));
    }
}

// The two tab controls draw their frames through styles of their own that clip them to their
// rectangle (so that Fusion's translucent lines are blended on the painting thread, not split
// over Qt's thread pool): every pixel of Fusion's own frame is still there.
void ThemesTest::tabFramesAreFusions()
{
    WindowFixture window;
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const char *name : { "PageControl1", "PageControl2" }) {
        const auto *pages = window.w<QTabWidget>(name);
        const QImage plain = tabFrame(pages, fusion.get());
        QImage untouched(plain.size(), plain.format());
        untouched.fill(Qt::magenta);
        QVERIFY2(plain != untouched, "Fusion drew no frame");
        QVERIFY2(tabFrame(pages, pages->style()) == plain, name);
    }
}

QTEST_MAIN(ThemesTest)
#include "tst_themes.moc"
