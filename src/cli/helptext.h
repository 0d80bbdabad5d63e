// SPDX-License-Identifier: MIT
// The texts of varnholt-calc's help around its options: the description, the materials
// and flow units from the catalogue, and the footer (output, checks, batch files, exit
// status, examples).
#pragma once

#include <string>

namespace varnholt::cli {

std::string description();
std::string footer();

// The materials, their pages grouped by their help notes in the order the notes first come.
std::string materialsHelp();

// "m3/h (default), m3/s or l/s; concrete-partial: m3/s": the flow units, and the pages
// without the flow panel, whose own flow field takes m3/s.
std::string unitHelp();

} // namespace varnholt::cli
