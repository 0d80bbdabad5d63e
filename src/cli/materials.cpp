// SPDX-License-Identifier: MIT
#include "cli/materials.h"

#include "common/numbers/errors.h"
#include "common/numbers/reader.h"

namespace varnholt::cli {

const std::vector<MaterialInfo> &materials()
{
    static const std::vector<MaterialInfo> all = [] {
        std::vector<MaterialInfo> list;
        for (const PageEntry &page : pageCatalogue())
            list.push_back({ page.id, &page, page.name, page.caption,
                             findField(page, FieldRole::Size)->caption, sizeTexts(page.id) });
        return list;
    }();
    return all;
}

std::string foldedName(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::string folded;
    folded.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (c >= 'A' && c <= 'Z') {
            folded += static_cast<char>(c - 'A' + 'a');
        } else if (text.compare(k, 3, "\xEF\xBC\x88") == 0) { // a full-width "("
            folded += '(';
            k += 2;
        } else if (text.compare(k, 3, "\xEF\xBC\x89") == 0) { // a full-width ")"
            folded += ')';
            k += 2;
        } else {
            folded += c;
        }
    }
    return folded;
}

const MaterialInfo *findMaterial(std::string_view name)
{
    for (const MaterialInfo &m : materials())
        if (name == m.name)
            return &m;
    const std::string folded = foldedName(name);
    for (const MaterialInfo &m : materials())
        if (folded == m.name || folded == foldedName(m.pageCaption))
            return &m;
    return nullptr;
}

std::string materialNames()
{
    return joinNames(pageNames(), ", ", ", ");
}

const std::string *matchEntry(const std::vector<std::string> &entries, std::string_view text)
{
    // The entry as written: the common case, and no number to read.
    for (const std::string &entry : entries)
        if (entry == text)
            return &entry;
    const NumberLocale point;
    double value = 0.0;
    try {
        value = readFloat(text, point);
    } catch (const CalcError &) {
        return nullptr;
    }
    for (const std::string &entry : entries)
        if (readFloat(entry, point) == value)
            return &entry;
    return nullptr;
}

} // namespace varnholt::cli
