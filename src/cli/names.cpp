// SPDX-License-Identifier: MIT
#include "cli/names.h"

#include "cli/materials.h"
#include "cli/messages.h"

#include <algorithm>

namespace varnholt::cli {

namespace {

// Edits that turn a into b, a swap of two neighbours counting as one ("jsno" is one from
// "json").
std::size_t edits(std::string_view a, std::string_view b)
{
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({ d[i - 1][j] + 1, d[i][j - 1] + 1,
                                 d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1) });
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

std::string described(const NameEntry &e)
{
    return "'" + e.name + "'" + (e.caption.empty() ? "" : " (" + e.caption + ")");
}

} // namespace

std::string entryList(const std::vector<NameEntry> &entries)
{
    std::string list;
    for (const NameEntry &e : entries)
        list += (list.empty() ? "" : ", ") + e.name
            + (e.caption.empty() ? "" : " (" + e.caption + ")");
    return list;
}

const NameEntry *nearestEntry(std::string_view text, const std::vector<NameEntry> &entries)
{
    const std::string folded = foldedName(text);
    if (folded.empty())
        return nullptr;
    const NameEntry *nearest = nullptr;
    // Two edits at most, and fewer than half the name's letters: "pip" is near "pipe", "x"
    // near nothing.
    std::size_t best = 3;
    for (const NameEntry &e : entries)
        for (const std::string &candidate : { foldedName(e.name), foldedName(e.caption) }) {
            if (candidate.empty())
                continue;
            const std::size_t d = edits(folded, candidate);
            if (d < best && 2 * d < candidate.size()) {
                best = d;
                nearest = &e;
            }
        }
    return nearest;
}

int entryIndex(std::string_view text, const std::vector<NameEntry> &entries)
{
    const std::string folded = foldedName(text);
    for (std::size_t k = 0; k < entries.size(); ++k)
        if (folded == foldedName(entries[k].name)
            || (!entries[k].caption.empty() && folded == foldedName(entries[k].caption)))
            return static_cast<int>(k);
    return -1;
}

UsageError refusedName(const std::string &option, std::string_view text,
                       const std::vector<NameEntry> &entries)
{
    if (foldedName(text).empty())
        return UsageError(option,
                          trf("the value is empty; it must be one of %s", { entryList(entries) }));
    std::string detail = trf("'%s' is not one of %s", { std::string(text), entryList(entries) });
    if (const NameEntry *nearest = nearestEntry(text, entries))
        detail += nearest->caption.empty() ? trf("; did you mean '%s'?", { nearest->name })
                                           : trf("; did you mean %s?", { described(*nearest) });
    return UsageError(option, detail);
}

std::vector<NameEntry> materialEntries()
{
    std::vector<NameEntry> entries;
    for (const MaterialInfo &m : materials())
        entries.push_back({ m.name, m.pageCaption });
    return entries;
}

namespace {

// The Chinese names of the flow units, with their command-line names.
const std::pair<const char *, const char *> kChineseUnits[] = {
    { "立方米/小时", "m3/h" }, { "立方米/时", "m3/h" }, { "立方米/秒", "m3/s" },
    { "升/秒", "l/s" },        { "公升/秒", "l/s" },
};

} // namespace

std::string foldedUnit(std::string_view text)
{
    std::string ascii;
    ascii.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto b = static_cast<unsigned char>(text[k]);
        const auto next = k + 1 < text.size() ? static_cast<unsigned char>(text[k + 1]) : 0;
        const auto third = k + 2 < text.size() ? static_cast<unsigned char>(text[k + 2]) : 0;
        if (b == 0xC2 && next == 0xB3) { // U+00B3 superscript three
            ascii += '3';
            ++k;
        } else if (b == 0xEF && (next == 0xBC || next == 0xBD) && third >= 0x80 && third <= 0xBF
                   && !(next == 0xBD && third > 0x9E) && !(next == 0xBC && third == 0x80)) {
            // U+FF01 to U+FF5E: the full-width forms of ASCII '!' to '~'
            const unsigned codepoint = 0xFF00u + (next == 0xBD ? 0x40u : 0u) + (third - 0x80u);
            ascii += static_cast<char>(codepoint - 0xFEE0u);
            k += 2;
        } else {
            ascii += static_cast<char>(b);
        }
    }
    std::string folded = foldedName(ascii);
    for (const auto &[chinese, name] : kChineseUnits)
        if (folded == chinese)
            return name;
    return folded;
}

std::vector<NameEntry> flowUnitEntries()
{
    std::vector<NameEntry> entries;
    for (const std::string &name : flowUnitNames()) {
        std::string caption;
        for (const auto &[chinese, unit] : kChineseUnits)
            if (caption.empty() && name == unit)
                caption = chinese;
        entries.push_back({ name, caption });
    }
    return entries;
}

std::vector<NameEntry> plainEntries(const std::vector<std::string> &names)
{
    std::vector<NameEntry> entries;
    for (const std::string &n : names)
        entries.push_back({ n, {} });
    return entries;
}

} // namespace varnholt::cli
