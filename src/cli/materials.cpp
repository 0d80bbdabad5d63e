// SPDX-License-Identifier: MIT
#include "cli/materials.h"

#include "common/numbers/errors.h"
#include "common/numbers/reader.h"

namespace varnholt::cli {

namespace {

const std::vector<std::string> kSteelSizes{
    "8",   "10",  "15",  "20",  "25",   "32",   "40",   "50",   "70",   "80",   "100",  "125",
    "150", "175", "200", "225", "250",  "275",  "300",  "325",  "350",  "400",  "450",  "500",
    "600", "700", "800", "900", "1000", "1200", "1300", "1400", "1500", "1600", "1800", "2000"
};
const std::vector<std::string> kCastIronSizes{ "50",   "75",   "100",  "125", "150",  "200",
                                               "250",  "300",  "350",  "400", "450",  "500",
                                               "600",  "700",  "800",  "900", "1000", "1100",
                                               "1200", "1300", "1400", "1500" };
const std::vector<std::string> kAsbestosCementSizes{
    "50",  "75",  "100", "119", "123", "141", "147", "189", "195", "236", "243", "279", "291",
    "322", "338", "368", "386", "456", "482", "546", "576", "672", "768", "864", "960"
};
const std::vector<std::string> kFullFlowSizes{
    "200",  "250",  "300",  "350",  "400",  "450",  "500",  "600",  "700",  "800",  "900",
    "1000", "1100", "1200", "1250", "1300", "1350", "1400", "1500", "1600", "1640", "1800",
    "2000", "2100", "2200", "2300", "2400", "2500", "2600", "2700", "2800", "2900", "3000"
};
const std::vector<std::string> kPartialFlowSizes{
    "150",  "200",  "250",  "300",  "350",  "400",  "450",  "500",  "550",  "600",  "650",
    "700",  "750",  "800",  "850",  "880",  "900",  "950",  "1000", "1050", "1100", "1200",
    "1250", "1350", "1400", "1500", "1600", "1640", "1750", "1800", "1900", "2000", "2100",
    "2200", "2300", "2400", "2500", "2600", "2700", "2800", "2900", "3000"
};
const std::vector<std::string> kPlasticSizes{ "8",   "10",  "15",  "20",  "25",  "32",
                                              "40",  "50",  "70",  "80",  "100", "110",
                                              "125", "150", "175", "200", "225", "250",
                                              "275", "300", "350", "400" };
const std::vector<std::string> kUpvcSizes{ "20",  "25",  "32",  "40",  "50",  "63",
                                           "75",  "90",  "110", "125", "140", "160",
                                           "180", "200", "225", "250", "280", "315" };
const std::vector<std::string> kFillRatios{ "0.10", "0.15", "0.20", "0.25", "0.30", "0.35", "0.40",
                                            "0.45", "0.50", "0.55", "0.60", "0.65", "0.70", "0.75",
                                            "0.80", "0.85", "0.90", "0.95", "1.00" };

} // namespace

const std::vector<MaterialInfo> &materials()
{
    static const std::vector<MaterialInfo> all{
        { Material::Steel, "steel", "钢管", "管道公称直径(mm)", kSteelSizes },
        { Material::CastIron, "cast-iron", "铸铁管", "管道公称直径(mm)", kCastIronSizes },
        { Material::AsbestosCement, "asbestos-cement", "石棉水泥管", "管道计算内径(mm)",
          kAsbestosCementSizes },
        { Material::ConcreteFull, "concrete-full", "钢筋混凝土圆管（满流n=0.013）", "管道直径(mm)",
          kFullFlowSizes },
        { Material::ConcretePartial, "concrete-partial", "钢筋混凝土圆管（非满流n=0.014）",
          "管径 DN(mm)", kPartialFlowSizes },
        { Material::Plastic, "plastic", "塑料给水管", "管道公称直径(mm)", kPlasticSizes },
        { Material::Upvc, "upvc", "UPVC管", "UPVC管外径(mm)", kUpvcSizes },
    };
    return all;
}

const MaterialInfo *findMaterial(std::string_view name)
{
    for (const MaterialInfo &m : materials())
        if (name == m.name)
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

const std::vector<std::string> &fillRatios()
{
    return kFillRatios;
}

const std::string *matchEntry(const std::vector<std::string> &entries, std::string_view text)
{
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
