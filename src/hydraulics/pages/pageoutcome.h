// SPDX-License-Identifier: MIT
// What a page procedure does, as data: the fields it writes and the notices it shows, in the
// order they happen, and how it ends. A front end replays the events in order (the window
// sets texts and shows message boxes, a command-line program prints them).
#pragma once

#include "common/numbers/checked.h"

#include <string>
#include <vector>

namespace varnholt {

// The result fields of the pages. Each page maps them to its own controls; a page writes
// only the fields it shows.
enum class PageField {
    FlowM3h, // flow in m3/h
    FlowM3s, // flow in m3/s (the partial-flow page's only flow field)
    FlowLs, // flow in l/s
    Gradient, // hydraulic gradient i
    FrictionLoss, // i L
    LocalLoss, // local-loss ratio i L
    TotalLoss, // i L (ratio + 1)
    Velocity, // m/s
};

// The field's name as written above ("FlowM3h", "Gradient", ...), for a front end that
// prints the writes.
const char *pageFieldName(PageField field);

struct PageEvent {
    enum class Kind { Write, Notice };
    Kind kind = Kind::Write;
    PageField field = PageField::FlowM3h; // the written field (Write only)
    std::string text; // the written text, or the notice
    Extended value = 0; // the number behind a written text, as computed (Write only)
};

enum class PageEnd {
    Done, // ran to the end
    Notice, // stopped with a notice to the user (message)
    Error, // stopped by an error (message: CalcError::message(), every byte kept)
};

struct PageOutcome {
    std::vector<PageEvent> events; // in the order they happen, before the end
    PageEnd end = PageEnd::Done;
    std::string message; // the closing notice or error message; empty when done
};

// The text of the error box for an error's message (UTF-8): a full stop is appended when the
// last character's code lies above that of the full stop (after every letter and digit, and
// every character outside ASCII).
std::string errorBoxText(const std::string &message);

} // namespace varnholt
