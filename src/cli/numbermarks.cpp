// SPDX-License-Identifier: MIT
#include "cli/numbermarks.h"

#include "cli/messages.h"
#include "cli/usage.h"

#include <algorithm>

namespace varnholt::cli {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

char markNamed(const std::string &option, const std::string &name, bool noneAllowed)
{
    if (name == "." || name == "point")
        return '.';
    if (name == "," || name == "comma")
        return ',';
    if (noneAllowed && (name == "none" || name == "NONE" || name == "None"))
        return 0;
    throw UsageError(option,
                     trf("'%s' is not one of %s", { name, noneAllowed ? ". , none" : ". ," }));
}

// `text` read with the decimal mark `decimal` and the thousands mark `thousands` (0: none):
// an optional sign, digits in groups of three after the first one to three where there are
// thousands marks, and digits after the decimal mark. The number with a decimal point in
// `out`; false when the text is not written so.
bool readWith(std::string_view text, char decimal, char thousands, std::string &out)
{
    out.clear();
    std::size_t k = 0;
    if (k < text.size() && (text[k] == '+' || text[k] == '-'))
        out += text[k++];
    std::size_t group = 0; // digits since the last thousands mark, or since the start
    bool marked = false;
    bool digits = false;
    for (; k < text.size() && text[k] != decimal; ++k) {
        const char c = text[k];
        if (isDigit(c)) {
            out += c;
            ++group;
            digits = true;
        } else if (thousands != 0 && c == thousands) {
            // The first group is one to three digits and no zero before the others.
            if (group == 0 || group > 3 || (marked && group != 3)
                || (!marked && out[out.size() - group] == '0'))
                return false;
            marked = true;
            group = 0;
        } else {
            return false;
        }
    }
    if (marked && group != 3)
        return false;
    if (k < text.size()) {
        out += '.';
        for (++k; k < text.size(); ++k) {
            if (!isDigit(text[k]))
                return false;
            out += text[k];
            digits = true;
        }
    }
    return digits;
}

std::string quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

// The cell with its one decimal mark as a point (an exponent and all), or as it is.
bool withPoint(std::string_view cell, char decimal, std::string &out)
{
    out.assign(cell);
    if (decimal == ',' && std::count(out.begin(), out.end(), ',') == 1
        && out.find('.') == std::string::npos)
        std::replace(out.begin(), out.end(), ',', '.');
    return true;
}

} // namespace

NumberMarks numberMarks(const std::string &decimal, const std::string &thousands, char delimiter)
{
    NumberMarks marks;
    marks.decimalGiven = !decimal.empty();
    marks.decimal = marks.decimalGiven ? markNamed("--decimal", decimal, false)
        : delimiter == ';'             ? ','
                                       : '.';
    marks.thousandsGiven = !thousands.empty();
    if (marks.thousandsGiven) {
        marks.thousands = markNamed("--thousands", thousands, true);
        if (marks.thousands == marks.decimal) {
            if (marks.decimalGiven)
                throw UsageError(
                    "--thousands",
                    trf("'%s' is the decimal mark too (--decimal); give another", { thousands }));
            // The thousands mark given is the decimal mark that the delimiter implied: the
            // other one is the decimal mark then.
            marks.decimal = marks.thousands == '.' ? ',' : '.';
        }
    }
    return marks;
}

bool normalizeMarks(std::string_view cell, const NumberMarks &marks, std::string &out)
{
    const char other = marks.decimal == '.' ? ',' : '.';
    const bool hasOther = cell.find(other) != std::string_view::npos;
    if (!hasOther && marks.decimal == '.') {
        out.assign(cell); // the common case: nothing to rewrite
        return true;
    }
    auto plain = [&](char decimal) { return withPoint(cell, decimal, out); };
    if (!hasOther)
        return plain(marks.decimal);
    if (marks.thousandsGiven) {
        if (marks.thousands != 0) {
            if (readWith(cell, marks.decimal, marks.thousands, out))
                return true;
            out = trf(
                "%s does not have its thousands marks '%s' between groups of three digits, "
                "or its decimal mark is not '%s' (see --decimal and --thousands)",
                { quoted(cell), std::string(1, marks.thousands), std::string(1, marks.decimal) });
            return false;
        }
        if (!marks.decimalGiven && cell.find(marks.decimal) == std::string_view::npos)
            return plain(other); // no thousands marks: the one mark is the decimal mark
        out = trf("%s holds a '%s', which is neither the decimal mark '%s' nor a thousands mark "
                  "(--thousands none)",
                  { quoted(cell), std::string(1, other), std::string(1, marks.decimal) });
        return false;
    }
    std::string asThousands;
    std::string asDecimal;
    // The other mark read as thousands marks, or as the decimal mark with none.
    const bool thousandsReading = readWith(cell, marks.decimal, other, asThousands);
    const bool decimalReading = readWith(cell, other, 0, asDecimal);
    if (thousandsReading) {
        const std::string mark(1, other);
        out = trf("%s depends on the number marks: with --thousands %s it is %s, with --decimal "
                  "%s it is %s; give one of them",
                  { quoted(cell), mark, asThousands, mark,
                    decimalReading ? asDecimal : std::string(tr("no number")) });
        return false;
    }
    if (marks.decimalGiven) {
        out = trf("%s holds a '%s', which is not the decimal mark '%s' (--decimal)",
                  { quoted(cell), std::string(1, other), std::string(1, marks.decimal) });
        return false;
    }
    if (other == ',' && decimalReading) {
        out = trf("%s has a decimal comma: give --decimal , (files separated by semicolons "
                  "have them without it)",
                  { quoted(cell) });
        return false;
    }
    return plain(other); // a point in a file of decimal commas, as its only reading, or no number
}

} // namespace varnholt::cli
