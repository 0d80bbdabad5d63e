// SPDX-License-Identifier: MIT
// Value lists of the command line: decimal ranges FROM:TO:STEP, written out exactly as a
// user would type each value, and comma lists picked from a page's list.
#pragma once

#include "cli/usage.h"
#include "common/numbers/uint128.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varnholt::cli {

// The most values that a range may give.
inline constexpr std::size_t kMaxRangeValues = 1000000;

// "FROM:TO:STEP" (plain decimals, STEP > 0, TO >= FROM) or a single decimal: the values
// FROM, FROM + STEP, ... up to TO, each as its shortest decimal text ("0.1:0.3:0.1" gives
// "0.1", "0.2", "0.3"). Throws UsageError naming `option`.
std::vector<std::string> expandRange(const std::string &option, std::string_view text);

// The same values one at a time, for a table that streams its rows: the range is checked
// when constructed (throwing as expandRange does), each value written when asked for.
class RangeValues {
public:
    // Values scaled to the most decimals of the three numbers: up to 18 digits times up to
    // 10^9, which needs more than 64 bits. 128 bits hold 10^27 and every sum of two such
    // values, so no step overflows.
    using Wide = Int128;

    RangeValues(const std::string &option, std::string_view text);
    std::size_t size() const { return m_count; }
    std::string operator[](std::size_t k) const;

private:
    Wide m_first = 0;
    Wide m_step = 0;
    int m_decimals = 0;
    std::size_t m_count = 0;
};

// The number of values expandRange gives, without writing them out; throws as it does.
std::size_t rangeCount(const std::string &option, std::string_view text);

// "all", or entries separated by commas that each match an entry of `entries` by value:
// the matching entries, in the order given. Throws UsageError naming the first unknown one.
std::vector<std::string> pickEntries(const std::string &option, std::string_view text,
                                     const std::vector<std::string> &entries);

} // namespace varnholt::cli
