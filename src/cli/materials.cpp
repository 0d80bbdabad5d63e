// SPDX-License-Identifier: MIT
#include "cli/materials.h"

#include "common/numbers/errors.h"
#include "common/numbers/reader.h"
#include "hydraulics/gravity/concretesizes.h"
#include "hydraulics/pressure/innerdiameters.h"

namespace varnholt::cli {

namespace {

// The size lists of the core, written as the window's lists show them.
std::vector<std::string> listTexts(const std::vector<int> &sizes)
{
    std::vector<std::string> texts;
    for (const int size : sizes)
        texts.push_back(std::to_string(size));
    return texts;
}

} // namespace

const std::vector<MaterialInfo> &materials()
{
    static const std::vector<MaterialInfo> all{
        { Material::Steel, "steel", "钢管", "管道公称直径(mm)", listTexts(steelSizes()) },
        { Material::CastIron, "cast-iron", "铸铁管", "管道公称直径(mm)",
          listTexts(castIronSizes()) },
        { Material::AsbestosCement, "asbestos-cement", "石棉水泥管", "管道计算内径(mm)",
          listTexts(asbestosCementSizes()) },
        { Material::ConcreteFull, "concrete-full", "钢筋混凝土圆管（满流n=0.013）", "管道直径(mm)",
          listTexts(fullFlowConcreteSizes()) },
        { Material::ConcretePartial, "concrete-partial", "钢筋混凝土圆管（非满流n=0.014）",
          "管径 DN(mm)", listTexts(partialFlowConcreteSizes()) },
        { Material::Plastic, "plastic", "塑料给水管", "管道公称直径(mm)",
          listTexts(plasticSizes()) },
        { Material::Upvc, "upvc", "UPVC管", "UPVC管外径(mm)", listTexts(upvcOutsideDiameters()) },
    };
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
    std::string names;
    for (const MaterialInfo &m : materials()) {
        if (!names.empty())
            names += ", ";
        names += m.name;
    }
    return names;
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
