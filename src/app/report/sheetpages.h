// SPDX-License-Identifier: MIT
// A calculation sheet's content on pages: each page has a running header (工程名称,
// 计算书编号, "第 N 页 共 M 页") and as many blocks as fit below it. A section's heading stays
// on the page of what follows it, no table row is split across pages (only a row taller
// than a page flows onto the next ones), and a table that continues on a new page repeats
// its heading row there.
#pragma once

#include "app/report/sheetcontent.h"

#include <QFont>
#include <QSizeF>

class QPagedPaintDevice;
class QPainter;

namespace varnholt::report {

// Draws the content on `device` through `painter` (begun on it), pages of `page` in the
// documents' 96-dpi pixels, scaled by `scale` onto the device. Returns the number of pages.
int drawSheetPages(QPainter &painter, QPagedPaintDevice &device, const SheetContent &content,
                   const QFont &font, const QSizeF &page, qreal scale);

} // namespace varnholt::report
