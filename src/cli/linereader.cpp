// SPDX-License-Identifier: MIT
#include "cli/linereader.h"

#include "cli/batchlayout.h"
#include "cli/checkedio.h"
#include "cli/commandwords.h"
#include "cli/materials.h"
#include "cli/messages.h"
#include "cli/usage.h"
#include "common/numbers/errors.h"
#include "common/numbers/reader.h"
#include "hydraulics/line/linetable.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace varnholt::cli {

namespace {

constexpr std::size_t npos = std::string::npos;
constexpr std::size_t kRequired = kRequiredLineInputs;

// The column numbers of lineInputKeys().
enum Input : std::size_t {
    kSegment,
    kFrom,
    kTo,
    kLength,
    kGroundFrom,
    kGroundTo,
    kFlow,
    kArea,
    kPointFlow,
    kRunoff,
    kSize,
    kSlope,
    kInvertFrom,
};

std::string joined(const std::vector<std::string> &names)
{
    std::string all;
    for (const std::string &n : names)
        all += (all.empty() ? "" : ", ") + n;
    return all;
}

// The input column a folded header cell names: its key (with "-" or "_"), or a caption, with
// or without a trailing colon or a unit in brackets.
std::size_t inputColumnNamed(std::string name)
{
    for (const char *colon : { ":", "\xEF\xBC\x9A" })
        if (name.size() >= std::strlen(colon)
            && name.compare(name.size() - std::strlen(colon), npos, colon) == 0)
            name.resize(name.size() - std::strlen(colon));
    std::replace(name.begin(), name.end(), '-', '_');
    std::string bare = name;
    if (const std::size_t open = bare.find('('); open != npos && bare.back() == ')') {
        bare.resize(open);
        while (!bare.empty() && bare.back() == ' ')
            bare.pop_back();
    }
    const std::vector<std::string> &keys = lineInputKeys();
    const std::vector<std::vector<std::string>> &captions = lineInputCaptions();
    for (std::size_t c = 0; c < keys.size(); ++c) {
        if (name == keys[c])
            return c;
        for (const std::string &caption : captions[c])
            if (name == caption || bare == caption)
                return c;
    }
    return npos;
}

// The header's cells as UTF-8 (names) and folded (for matching); the width without the
// trailing empty cells.
std::vector<std::string> headerNames(const CsvRow &header, const std::string &source,
                                     CellDecoder &decoder, LineLayout &layout)
{
    if (header.tooLong)
        throw UsageError(source, tr("the header row is too long"));
    return decodedHeader(header, source, decoder, layout.names, layout.width);
}

// A header cell that names no input column: refused when it names a result or is a slip of
// a key, else passed through.
void passThrough(std::size_t k, const std::vector<std::string> &folded, const std::string &source,
                 const std::vector<std::string> &resultKeys, LineLayout &layout)
{
    const std::string &name = folded[k];
    const std::vector<std::string> &keys = lineInputKeys();
    const std::string number = std::to_string(k + 1);
    if (std::find(resultKeys.begin(), resultKeys.end(), name) != resultKeys.end())
        throw UsageError(source,
                         trf("header column %s '%s' is a column of the results; the "
                             "input columns are %s",
                             { number, layout.names[k], joined(keys) }));
    for (const std::string &key : keys)
        if (name.size() >= 4 && editDistance(name, key) <= 2)
            throw UsageError(source,
                             trf("header column %s '%s' is no column; did you mean "
                                 "'%s'? The columns are %s",
                                 { number, layout.names[k], key, joined(keys) }));
    for (const std::size_t p : layout.passed)
        if (folded[p] == name)
            throw UsageError(source,
                             trf("the header names column '%s' twice", { layout.names[k] }));
    layout.passed.push_back(k);
}

// A cell's text without the blanks around it.
std::string trimmed(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == npos ? std::string()
                         : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// One data row's cells as a segment; false with the errors added when a cell cannot be read.
class RowReader {
public:
    RowReader(const LineLayout &layout, const std::vector<std::string> &cells, std::size_t line,
              bool decimalComma, std::vector<std::string> &errors)
        : m_layout(layout), m_cells(cells), m_line(std::to_string(line)),
          m_decimalComma(decimalComma), m_errors(errors)
    {
    }

    bool read(LineSegment &s)
    {
        s.id = cell(kSegment);
        s.from = cell(kFrom);
        s.to = cell(kTo);
        for (const std::size_t c : { kSegment, kFrom, kTo, kLength, kGroundFrom, kGroundTo })
            if (cell(c).empty())
                fail(c, tr("the cell is empty; the column is required"));
        s.length = number(kLength).value_or(0.0);
        s.groundFrom = number(kGroundFrom).value_or(0.0);
        s.groundTo = number(kGroundTo).value_or(0.0);
        s.flow = number(kFlow);
        s.area = number(kArea);
        s.pointFlow = number(kPointFlow);
        s.runoff = number(kRunoff);
        if (const auto v = number(kSize)) {
            if (*v != static_cast<double>(static_cast<int>(*v)) || *v <= 0.0)
                fail(kSize, trf("'%s' is not a whole size in mm", { cell(kSize) }));
            else
                s.sizeMm = static_cast<int>(*v);
        }
        s.slope = number(kSlope);
        s.invertFrom = number(kInvertFrom);
        return m_fine;
    }

private:
    std::string cell(std::size_t c) const
    {
        const std::size_t w = m_layout.where[c];
        return w == npos || w >= m_cells.size() ? std::string() : trimmed(m_cells[w]);
    }

    void fail(std::size_t c, const std::string &why)
    {
        m_errors.push_back(trf("line %s, column %s: %s", { m_line, lineInputKeys()[c], why }));
        m_fine = false;
    }

    // The number in a cell, a decimal comma read as a point where the file has them.
    std::optional<double> number(std::size_t c)
    {
        std::string text = cell(c);
        if (text.empty())
            return std::nullopt;
        if (m_decimalComma && text.find('.') == npos
            && std::count(text.begin(), text.end(), ',') == 1)
            std::replace(text.begin(), text.end(), ',', '.');
        try {
            return readFloat(text, NumberLocale{});
        } catch (const CalcError &error) {
            fail(c, error.message());
            return std::nullopt;
        }
    }

    const LineLayout &m_layout;
    const std::vector<std::string> &m_cells;
    std::string m_line; // the file's line, for messages
    bool m_decimalComma;
    std::vector<std::string> &m_errors;
    bool m_fine = true;
};

// The cells of a row as UTF-8; false with the error added at a byte of another encoding.
bool decodeRow(const CsvRow &row, const LineLayout &layout, CellDecoder &decoder,
               std::vector<std::string> &cells, std::vector<std::string> &errors)
{
    cells.clear();
    for (std::size_t k = 0; k < row.fields.size(); ++k) {
        std::string text;
        std::size_t bad = 0;
        if (!decoder.decode(row.fields[k], text, bad)) {
            errors.push_back(trf(
                "line %s, column %s: the byte at offset %s of the cell is not %s (see --encoding)",
                { std::to_string(row.line),
                  k < layout.names.size() ? layout.names[k] : std::to_string(k + 1),
                  std::to_string(bad), decoder.name() }));
            return false;
        }
        cells.push_back(std::move(text));
    }
    return true;
}

} // namespace

LineLayout readLineHeader(const CsvRow &header, const std::string &source, CellDecoder &decoder,
                          const std::vector<std::string> &resultKeys)
{
    LineLayout layout;
    const std::vector<std::string> folded = headerNames(header, source, decoder, layout);
    const std::vector<std::string> &keys = lineInputKeys();
    layout.where.assign(keys.size(), npos);
    for (std::size_t k = 0; k < layout.width; ++k) {
        if (folded[k].empty())
            throw UsageError(source,
                             trf("header column %s is empty; name it, or leave it out",
                                 { std::to_string(k + 1) }));
        const std::size_t c = inputColumnNamed(folded[k]);
        if (c == npos) {
            passThrough(k, folded, source, resultKeys, layout);
            continue;
        }
        if (layout.where[c] != npos)
            throw UsageError(source, trf("the header names column '%s' twice", { keys[c] }));
        layout.where[c] = k;
        layout.names[k] = keys[c];
    }
    for (std::size_t c = 0; c < kRequired; ++c)
        if (layout.where[c] == npos)
            throw UsageError(source,
                             trf("the header lacks the column '%s'; the columns are %s (the "
                                 "first six required), and any others are passed through",
                                 { keys[c], joined(keys) }));
    return layout;
}

LineFile readLineSegments(CsvRowReader &reader, const LineLayout &layout, Encoding encoding,
                          const std::string &source, bool decimalComma)
{
    LineFile file;
    CellDecoder decoder(encoding);
    CsvRow row;
    std::vector<std::string> cells;
    for (;;) {
        try {
            if (!reader.next(row))
                break;
        } catch (const std::system_error &error) {
            throw UsageError(source, readErrorText(error));
        }
        if (row.tooLong) {
            file.errors.push_back(
                trf("line %s: the row is too long", { std::to_string(row.line) }));
            continue;
        }
        if (!decodeRow(row, layout, decoder, cells, file.errors))
            continue;
        if (std::all_of(cells.begin(), cells.end(),
                        [](const std::string &c) { return c.find_first_not_of(" \t") == npos; }))
            continue; // an empty row
        LineSegment s;
        if (!RowReader(layout, cells, row.line, decimalComma, file.errors).read(s))
            continue;
        std::vector<std::string> copied;
        for (const std::size_t p : layout.passed)
            copied.push_back(p < cells.size() ? cells[p] : std::string());
        file.segments.push_back(std::move(s));
        file.lines.push_back(row.line);
        file.passed.push_back(std::move(copied));
    }
    return file;
}

} // namespace varnholt::cli
