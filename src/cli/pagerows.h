// SPDX-License-Identifier: MIT
// The columns in which the commands print a page's fields, with the window's captions.
#pragma once

#include "cli/output.h"
#include "cli/pagecalc.h"
#include "hydraulics/catalogue/columns.h"

#include <string>
#include <vector>

namespace varnholt::cli {

// The page's fields in printing order: the three flow units (the partly-full page has its
// own m3/s field only), then the page's result fields in the window's order.
const std::vector<PageField> &pageFields(Material material);

// The column of one field of the page of `material`.
Column fieldColumn(Material material, PageField field);
// The column of the page's field of `role`: its key and the field's caption.
Column roleColumn(Material material, FieldRole role);
// A column of the catalogue's own; `copied` for cells echoed from the input.
Column listedColumn(ColumnId id, bool copied = false);

// "1000i": the gradient times 1000, written with the pattern; empty when no gradient was
// computed or typed.
Column thousandGradientColumn();
std::string thousandGradientText(const PageResult &result, const PageSettings &settings);
// The same into `out`, which keeps its memory.
void thousandGradientText(const PageResult &result, const PageSettings &settings, std::string &out);

// The column of a calculation's message (notice or error box text).
Column errorColumn();

// The cells of the page's fields, in the order of pageFields.
void appendFieldCells(Material material, const PageResult &result, std::vector<std::string> &cells);
// The same, the texts moved out of the result.
void appendFieldCells(Material material, PageResult &&result, std::vector<std::string> &cells);

} // namespace varnholt::cli
