// SPDX-License-Identifier: MIT
#include "app/window/tabstyles.h"

#include "app/widgets/windowfont.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>

namespace varnholt {

namespace {

// Fusion draws the frame of a tab control with a translucent shadow line and inner highlight.
// Without a clip, Qt's raster engine blends such long lines in batches of spans that it splits
// over the thread pool and waits for: at the first paint it starts four threads for a few
// hundred pixels, and a frame takes a millisecond. Inside a clip of the frame's own rectangle,
// which holds every pixel of it, the same lines are blended on the painting thread, to the
// same pixels.
class FrameClipStyle : public QProxyStyle {
public:
    explicit FrameClipStyle(QStyle *base) : QProxyStyle(base) { }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element != PE_FrameTabWidget || !option || !painter) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        painter->save();
        painter->setClipRect(option->rect, Qt::IntersectClip);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        painter->restore();
    }
};

// The eight page captions stand side by side on the 536-pixel bar of the page control, in
// full: narrower tab margins than the platform style's. The bar is drawn by a Fusion style
// of its own, whatever the application's style: Fusion sizes a tab and places its caption
// by these margins alone, where other styles add their own padding (Adwaita) or, proxies
// themselves (the qt6ct style), place the caption by their own wider margins inside the
// narrow tab and elide it. The colours stay the application's palette.
class CompactTabStyle : public FrameClipStyle {
public:
    CompactTabStyle() : FrameClipStyle(QStyleFactory::create(QStringLiteral("Fusion"))) { }

    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        if (metric == PM_TabBarTabHSpace)
            return kTabHorizontalSpace;
        if (metric == PM_TabBarTabVSpace)
            return kTabVerticalSpace;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    static constexpr int kTabHorizontalSpace = 6;
    static constexpr int kTabVerticalSpace = 8;
};

} // namespace

// The page captions in the window font at 7 points with the compact tabs; the page control
// around them takes the same style, so that its pages keep the form's geometry. Every property
// of the font is the bar's own, so that neither a platform theme's font for tab bars nor a
// later change of the application font reaches it (the form keeps them from eliding).
void compactPageTabs(QTabWidget *pages, QObject *styleOwner)
{
    QTabBar *tabBar = pages->tabBar();
    QFont font = tabBar->font();
    font.setFamilies({ kWindowFontFamily });
    font.setPointSize(7);
    font.setResolveMask(QFont::AllPropertiesResolved);
    tabBar->setFont(font);
    auto *style = new CompactTabStyle;
    style->setParent(styleOwner); // outlives the tab bar, which is created before it
    tabBar->setStyle(style);
    pages->setStyle(style);
    // The form's page control has no scroll buttons, and in this font and style its captions
    // fit the bar; should they not (a font that is not there), the bar scrolls rather than
    // putting tabs out of reach.
    if (tabBar->sizeHint().width() > pages->width())
        tabBar->setUsesScrollButtons(true);
}

// The two tabs of the notice pages keep Fusion's own margins, which fit their narrow control,
// under a Fusion style of their own for the same reasons as the page tabs.
void fusionNoticeTabs(QTabWidget *notices, QObject *styleOwner)
{
    auto *style = new FrameClipStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    style->setParent(styleOwner);
    notices->tabBar()->setStyle(style);
    notices->setStyle(style);
}

} // namespace varnholt
