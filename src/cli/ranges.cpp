// SPDX-License-Identifier: MIT
#include "cli/ranges.h"

#include "cli/materials.h"
#include "cli/messages.h"

#include <algorithm>
#include <cstdint>

namespace varnholt::cli {

namespace {

constexpr int kMaxDecimals = 9;
constexpr std::int64_t kMaxDigits = 1000000000000000000; // 18 digits in all

using Wide = RangeValues::Wide;

struct Decimal {
    std::int64_t digits = 0; // the value times 10^decimals
    int decimals = 0;
};

Decimal parseDecimal(const std::string &option, std::string_view text, std::string_view whole)
{
    Decimal d;
    bool negative = false;
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
        negative = text[pos++] == '-';
    bool anyDigit = false;
    bool point = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9' && d.digits < kMaxDigits / 10
                   && d.decimals < kMaxDecimals) {
            d.digits = d.digits * 10 + (c - '0');
            d.decimals += point ? 1 : 0;
            anyDigit = true;
        } else {
            throw UsageError(option,
                             trf("'%s' is not FROM:TO:STEP of plain decimal numbers (at most "
                                 "18 digits, 9 after the point)",
                                 { whole }));
        }
    }
    if (!anyDigit)
        throw UsageError(option,
                         trf("'%s' is not FROM:TO:STEP of plain decimal numbers", { whole }));
    if (negative)
        d.digits = -d.digits;
    return d;
}

Wide scaled(const Decimal &d, int decimals)
{
    Wide v = d.digits;
    for (int k = d.decimals; k < decimals; ++k)
        v = v * 10;
    return v;
}

std::string digitsOf(Wide value) // value >= 0
{
    if (value.fitsInt64()) // nearly always: the standard conversion, without 128-bit divisions
        return std::to_string(value.toInt64());
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + (value % 10).toInt64()));
        value = value / 10;
    } while (value > 0);
    return digits;
}

std::string decimalText(Wide value, int decimals)
{
    const bool negative = value < 0;
    std::string digits = digitsOf(negative ? -value : value);
    if (static_cast<int>(digits.size()) <= decimals)
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    std::string text = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
    std::string fraction = digits.substr(text.size());
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        text += '.' + fraction;
    return negative && text != "0" ? '-' + text : text;
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

} // namespace

std::vector<std::string> expandRange(const std::string &option, std::string_view text)
{
    const RangeValues range(option, text);
    std::vector<std::string> values;
    values.reserve(range.size());
    for (std::size_t k = 0; k < range.size(); ++k)
        values.push_back(range[k]);
    return values;
}

RangeValues::RangeValues(const std::string &option, std::string_view text)
{
    const std::vector<std::string_view> parts = split(text, ':');
    if (parts.size() != 1 && parts.size() != 3)
        throw UsageError(option, trf("'%s' is not FROM:TO:STEP or a single number", { text }));
    const Decimal from = parseDecimal(option, parts[0], text);
    if (parts.size() == 1) {
        m_first = from.digits;
        m_decimals = from.decimals;
        m_count = 1;
        return;
    }
    const Decimal to = parseDecimal(option, parts[1], text);
    const Decimal step = parseDecimal(option, parts[2], text);
    const int decimals = std::max({ from.decimals, to.decimals, step.decimals });
    const Wide a = scaled(from, decimals);
    const Wide b = scaled(to, decimals);
    const Wide s = scaled(step, decimals);
    if (s <= 0)
        throw UsageError(option, trf("'%s': the step must be above 0", { text }));
    if (b < a)
        throw UsageError(option, trf("'%s': TO must not be below FROM", { text }));
    // the count is checked before any value is formed
    if ((b - a) / s >= Wide(static_cast<std::int64_t>(kMaxRangeValues)))
        throw UsageError(
            option,
            trf("'%s' gives more than %s values", { text, std::to_string(kMaxRangeValues) }));
    m_first = a;
    m_step = s;
    m_decimals = decimals;
    m_count = static_cast<std::size_t>(((b - a) / s).toInt64()) + 1;
}

std::string RangeValues::operator[](std::size_t k) const
{
    return decimalText(m_first + m_step * static_cast<std::int64_t>(k), m_decimals);
}

std::size_t rangeCount(const std::string &option, std::string_view text)
{
    return RangeValues(option, text).size();
}

std::vector<std::string> pickEntries(const std::string &option, std::string_view text,
                                     const std::vector<std::string> &entries)
{
    if (text == "all")
        return entries;
    std::vector<std::string> picked;
    for (std::string_view part : split(text, ',')) {
        const std::string *entry = matchEntry(entries, part);
        if (!entry) {
            std::string list;
            for (const std::string &e : entries)
                list += (list.empty() ? "" : ", ") + e;
            throw UsageError(option, trf("'%s' is not in the list: %s", { part, list }));
        }
        picked.push_back(*entry);
    }
    return picked;
}

} // namespace varnholt::cli
