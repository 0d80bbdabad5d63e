// SPDX-License-Identifier: MIT
// Enumerated values of the command line and of batch cells (materials, formulas, methods,
// services, formats, ...): matched without regard to case, and a refused one answered with
// every valid entry, their Chinese captions beside them, and the nearest entry.
#pragma once

#include "cli/usage.h"

#include <string>
#include <string_view>
#include <vector>

namespace varnholt::cli {

struct NameEntry {
    std::string name;
    std::string caption; // the window's caption; empty where there is none
};

// The entries as they are listed: "steel (钢管), cast-iron (铸铁管), ...".
std::string entryList(const std::vector<NameEntry> &entries);

// The entry nearest `text` by edits (letters compared without regard to case), within a slip
// of the finger, or null: "stel" finds steel, "colebrok" colebrook.
const NameEntry *nearestEntry(std::string_view text, const std::vector<NameEntry> &entries);

// The index of the entry that `text` names (its name in any case, or its caption), or -1.
int entryIndex(std::string_view text, const std::vector<NameEntry> &entries);

// "'stel' is not one of steel (钢管), ...; did you mean 'steel' (钢管)?"; for an empty text
// "the value is empty; it must be one of ...".
UsageError refusedName(const std::string &option, std::string_view text,
                       const std::vector<NameEntry> &entries);

// The materials by their command-line names and page captions.
std::vector<NameEntry> materialEntries();

// A flow unit as it is compared with the units' names: folded as foldedName folds it, with
// full-width letters and digits as ASCII ones, a superscript three as "3", and the Chinese
// names (立方米/小时, 立方米/秒, 升/秒) as m3/h, m3/s and l/s.
std::string foldedUnit(std::string_view text);

// The flow units by their names and Chinese names.
std::vector<NameEntry> flowUnitEntries();

// Entries of plain names without captions.
std::vector<NameEntry> plainEntries(const std::vector<std::string> &names);

} // namespace varnholt::cli
