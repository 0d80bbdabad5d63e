// SPDX-License-Identifier: MIT
#include "hydraulics/pressure/innerdiameters.h"

#include "common/numbers/checked.h"

#include <algorithm>
#include <iterator>

namespace varnholt {

namespace {

struct SteelRow {
    int nominal;
    double inner;
};

// DN and calculation inner diameter, in mm; the DNs in this order are the steel size list.
constexpr SteelRow kSteel[] = {
    { 8, 8 },       { 10, 11.5 },   { 15, 14.75 },  { 20, 20.25 },  { 25, 26 },     { 32, 34.75 },
    { 40, 40 },     { 50, 52 },     { 70, 67 },     { 80, 79.5 },   { 100, 105 },   { 125, 125 },
    { 150, 147 },   { 175, 173 },   { 200, 198 },   { 225, 224 },   { 250, 252 },   { 275, 278 },
    { 300, 305 },   { 325, 331 },   { 350, 357 },   { 400, 406 },   { 450, 458 },   { 500, 509 },
    { 600, 610 },   { 700, 700 },   { 800, 800 },   { 900, 900 },   { 1000, 1000 }, { 1200, 1200 },
    { 1300, 1300 }, { 1400, 1400 }, { 1500, 1500 }, { 1600, 1600 }, { 1800, 1800 }, { 2000, 2000 },
};

struct PlasticRow {
    int nominal;
    int inner;
};

// DN and inner diameter, in mm; the DNs in this order are the plastic size list.
constexpr PlasticRow kPlastic[] = {
    { 8, 9 },     { 10, 12 },   { 15, 16 },   { 20, 22 },   { 25, 29 },   { 32, 36 },
    { 40, 46 },   { 50, 58 },   { 70, 70 },   { 80, 84 },   { 100, 103 }, { 110, 117 },
    { 125, 131 }, { 150, 150 }, { 175, 169 }, { 200, 188 }, { 225, 211 }, { 250, 235 },
    { 275, 263 }, { 300, 296 }, { 350, 334 }, { 400, 376 },
};

// A key of a UPVC table: the outside diameters from..to inclusive share one deduction (twice
// the wall), in mm.
struct UpvcRow {
    int from;
    int to;
    Extended deduction;
};

const UpvcRow kUpvc063[] = {
    { 20, 50, EXT(3.2) },    { 63, 63, EXT(4.0) },    { 75, 75, EXT(4.6) },
    { 90, 90, EXT(5.6) },    { 110, 110, EXT(6.8) },  { 125, 125, EXT(7.8) },
    { 140, 140, EXT(8.6) },  { 160, 160, EXT(9.8) },  { 180, 180, EXT(11.0) },
    { 200, 200, EXT(12.4) }, { 225, 225, EXT(13.8) }, { 250, 250, EXT(15.4) },
    { 280, 280, EXT(17.2) }, { 315, 315, EXT(19.4) },
};

const UpvcRow kUpvc100[] = {
    { 20, 40, EXT(3.8) },    { 50, 50, EXT(4.8) },    { 63, 63, EXT(6.0) },
    { 75, 75, EXT(7.2) },    { 90, 90, EXT(8.6) },    { 110, 110, EXT(10.6) },
    { 125, 125, EXT(12.0) }, { 140, 140, EXT(13.4) }, { 160, 160, EXT(15.4) },
    { 180, 180, EXT(17.2) }, { 200, 200, EXT(19.2) }, { 225, 225, EXT(21.6) },
    { 250, 250, EXT(23.8) }, { 280, 280, EXT(26.8) }, { 315, 315, EXT(30.0) },
};

template <class Row, std::size_t N> const Row *findKey(const Row (&table)[N], int key)
{
    const auto row = std::find_if(std::begin(table), std::end(table),
                                  [key](const Row &r) { return r.nominal == key; });
    return row == std::end(table) ? nullptr : row;
}

template <std::size_t N> const UpvcRow *findRange(const UpvcRow (&table)[N], int outside)
{
    const auto row = std::find_if(std::begin(table), std::end(table), [outside](const UpvcRow &r) {
        return r.from <= outside && outside <= r.to;
    });
    return row == std::end(table) ? nullptr : row;
}

// The list of a table whose keys are the sizes the page offers, in the table's order.
template <class Row, std::size_t N> std::vector<int> keysOf(const Row (&table)[N])
{
    std::vector<int> keys;
    keys.reserve(N);
    for (const Row &row : table)
        keys.push_back(row.nominal);
    return keys;
}

} // namespace

DiameterLookup steelInnerDiameter(int nominalMm)
{
    if (const SteelRow *row = findKey(kSteel, nominalMm))
        return { row->inner, true };
    return { static_cast<double>(nominalMm), false };
}

int castIronInnerDiameter(int nominalMm)
{
    return nominalMm > 250 ? nominalMm : nominalMm - 1;
}

DiameterLookup plasticInnerDiameter(int nominalMm)
{
    if (const PlasticRow *row = findKey(kPlastic, nominalMm))
        return { static_cast<double>(row->inner), true };
    return { static_cast<double>(nominalMm), false };
}

DiameterLookup upvcInnerDiameter(int outsideMm, UpvcRating rating)
{
    const UpvcRow *row = nullptr;
    if (rating == UpvcRating::Mpa063)
        row = findRange(kUpvc063, outsideMm);
    else if (rating == UpvcRating::Mpa100)
        row = findRange(kUpvc100, outsideMm);
    if (row == nullptr)
        return { static_cast<double>(outsideMm), false };
    return { store(static_cast<Extended>(outsideMm) - row->deduction), true };
}

const std::vector<int> &steelSizes()
{
    static const std::vector<int> sizes = keysOf(kSteel);
    return sizes;
}

const std::vector<int> &castIronSizes()
{
    static const std::vector<int> sizes{
        50,  75,  100, 125, 150, 200,  250,  300,  350,  400,  450,
        500, 600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1500,
    };
    return sizes;
}

const std::vector<int> &asbestosCementSizes()
{
    static const std::vector<int> sizes{
        50,  75,  100, 119, 123, 141, 147, 189, 195, 236, 243, 279, 291,
        322, 338, 368, 386, 456, 482, 546, 576, 672, 768, 864, 960,
    };
    return sizes;
}

const std::vector<int> &plasticSizes()
{
    static const std::vector<int> sizes = keysOf(kPlastic);
    return sizes;
}

const std::vector<int> &upvcOutsideDiameters()
{
    static const std::vector<int> sizes{
        20, 25, 32, 40, 50, 63, 75, 90, 110, 125, 140, 160, 180, 200, 225, 250, 280, 315,
    };
    return sizes;
}

} // namespace varnholt
