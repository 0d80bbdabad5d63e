// SPDX-License-Identifier: MIT
// The calculators of the command line, from the page catalogue: their names on the command
// line, the captions of their pages and the size lists that their pages offer.
#pragma once

#include "hydraulics/catalogue/catalogue.h"

#include <string>
#include <string_view>
#include <vector>

namespace varnholt::cli {

using Material = PageId;

struct MaterialInfo {
    Material id;
    const PageEntry *page;
    const char *name; // on the command line and in batch files
    const char *pageCaption; // the caption of the window's page
    const char *sizeCaption; // the caption of the page's size list, without its colon
    std::vector<std::string> sizes; // the entries of the page's size list, as written
};

// The materials in the order of the window's pages.
const std::vector<MaterialInfo> &materials();

// The material named `name` (its command-line name in any case, or the caption of its page),
// or null.
const MaterialInfo *findMaterial(std::string_view name);

// `text` without blanks around it, its ASCII letters in lower case and full-width brackets
// as ASCII ones: the form in which names and captions are compared.
std::string foldedName(std::string_view text);

// "steel, cast-iron, ..." for messages and the help.
std::string materialNames();

// The list entry that stands for `text`: the entry whose value equals the value of `text`
// (so "150" and "150.0" both pick "150", "0.1" picks "0.10"); null when no entry matches or
// the text is no number.
const std::string *matchEntry(const std::vector<std::string> &entries, std::string_view text);

} // namespace varnholt::cli
