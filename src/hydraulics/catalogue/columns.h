// SPDX-License-Identifier: MIT
// The columns of the command line's listings that no field of a page captions: their keys
// and captions, written once here for every command (pipe, table, size, fill, sewer sizing,
// batch). A column that a field of a page holds takes the field's caption from the page's
// entry instead.
#pragma once

#include "hydraulics/catalogue/catalogue.h"

namespace varnholt {

enum class ColumnId {
    Row, // batch: the line of the file
    Material, // batch: the material as given
    Size, // batch: the size as given, of any page
    Gradient1000, // the gradient times 1000
    Error, // a calculation's message
    Checks, // the design checks
    InRange, // size: the velocity within --vmin and --vmax
    PeakFlow, // fill and sewer sizing: the section's peak flow, m3/s
    PeakFill, // fill: the fill ratio of the peak
    UpperFill, // fill: the second depth that carries the flow
    FullFlow, // sewer sizing flowing full (storm, combined, inlet): the capacity, m3/s
    FullVelocity, // sewer sizing flowing full: the velocity, m/s
    Selected, // sewer sizing: the size taken
    DesignDepth, // fill: the fill ratio that a design takes, of the two that carry the flow
};
inline constexpr std::size_t kColumnIdCount = static_cast<std::size_t>(ColumnId::DesignDepth) + 1;

struct ColumnEntry {
    ColumnId id;
    const char *key;
    const char *caption;
};

Rows<ColumnEntry> columnEntries();
const ColumnEntry &columnEntry(ColumnId id);

// The headers that a batch file may give each input column, folded to lower case: the
// window's captions of the field, then the shorter names that spreadsheets use. One list per
// key of batchHeaderKeys(), in that order.
Rows<const char *> batchHeaderKeys();
Rows<Rows<const char *>> batchHeaderCaptions();

} // namespace varnholt
