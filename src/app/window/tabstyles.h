// SPDX-License-Identifier: MIT
// The styles of the window's two tab bars: the page tabs in a compact Fusion style and the
// window font at 7 points, so that the eight captions stand in full on the form's bar
// under any application style or theme; the notice tabs in plain Fusion.
#pragma once

class QObject;
class QTabWidget;

namespace varnholt {

// The page captions in the window font at 7 points with the compact tabs; the page control
// around them takes the same style, so that its pages keep the form's geometry. The style is
// owned by `styleOwner`.
void compactPageTabs(QTabWidget *pages, QObject *styleOwner);

// The two tabs of the notice pages keep Fusion's own margins, which fit their narrow control,
// under a Fusion style of their own for the same reasons as the page tabs.
void fusionNoticeTabs(QTabWidget *notices, QObject *styleOwner);

} // namespace varnholt
