// SPDX-License-Identifier: MIT
// What a calculation sheet says, in the order a design institute's reviewer reads it, apart
// from how it is laid out on pages (sheetpages.h) and from where its facts come from (the
// report of the page and its SheetFacts): the title block with its lines to sign, then
// 一、计算依据 (the standard's clauses with their strength, the service assumed),
// 二、计算公式 (the formula, each symbol with its meaning and unit),
// 三、计算过程 (the given values, the formula with the numbers substituted and the
// intermediate values: area, wetted perimeter, hydraulic radius, velocity),
// 四、设计校核 (each check in Chinese notation) and 五、结论.
// The display pattern is not printed, and no value appears twice.
#pragma once

#include "app/report/pagereport.h"
#include "app/report/sheetheading.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace varnholt::report {

// A table of plain-text cells. Its heading row, when it has one, is repeated at the top of
// every page the table continues on; no row is split across pages.
struct SheetTable {
    QStringList columns; // the heading row; empty for a table of captions and values
    QList<int> widths; // of each column, in percent of the page's width
    QList<QStringList> rows;
};

struct SheetBlock {
    enum class Kind {
        Title, // the sheet's title, centred
        Heading, // a section's heading, kept on the page of what follows it
        Paragraph, // rich text (a formula's exponents)
        Table,
    };
    Kind kind = Kind::Paragraph;
    QString html; // of a title, heading or paragraph
    SheetTable table;
};

struct SheetContent {
    QString project; // 工程名称 and 计算书编号, in the running header of every page
    QString number;
    QList<SheetBlock> blocks;
};

SheetContent sheetContent(const Report &report, const SheetHeading &heading);

// The text of every block, for the checks of its glyphs.
QString sheetPlainText(const SheetContent &content);

} // namespace varnholt::report
