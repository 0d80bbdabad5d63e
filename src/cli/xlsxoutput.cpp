// SPDX-License-Identifier: MIT
#include "cli/xlsxoutput.h"

#include "cli/messages.h"
#include "cli/usage.h"
#include "common/numbers/errors.h"
#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>

#ifdef VARNHOLT_HAS_XLSX
#include <xlsxwriter.h>

#include <filesystem>

#include <stdlib.h> // mkstemp
#include <unistd.h> // close
#endif

namespace varnholt::cli {

namespace {

using Kind = ParsedPattern::Step::Kind;

// Text in a number format: quoted, a quote inside written as \".
std::string quotedText(const std::string &text)
{
    std::string out = "\"";
    for (const char c : text)
        out += c == '"' ? std::string("\"\\\"\"") : std::string(1, c);
    return out + '"';
}

// One section of a display pattern as a spreadsheet number format: the same digit places
// ("0" where the pattern forces a digit, "#" where it shows one only when there is one),
// grouping, exponent and literal text; without the decimal point and decimal places when
// the cell shows no decimals (a spreadsheet would show "1." for "0.##").
std::string sectionFormat(const ParsedPattern::Section &s, bool showDecimals)
{
    std::string format;
    std::string literal;
    auto flush = [&] {
        if (!literal.empty())
            format += quotedText(literal);
        literal.clear();
    };
    bool grouped = false;
    for (const ParsedPattern::Step &step : s.steps) {
        switch (step.kind) {
        case Kind::Literal:
            literal.append(s.literals, static_cast<std::size_t>(step.high),
                           static_cast<std::size_t>(step.low));
            break;
        case Kind::IntegerDigits: {
            flush();
            const int top
                = step.high == INT_MAX ? std::max(s.integerPlaces - 1, step.low) : step.high;
            if (s.grouping) {
                // Grouping: "#,##" once, then the places that force a digit ("#,##0").
                if (!grouped)
                    format += "#,##";
                grouped = true;
                for (int power = top; power >= step.low; --power)
                    if (power < s.forcedIntegerDigits)
                        format += '0';
                break;
            }
            for (int power = top; power >= step.low; --power)
                format += power < s.forcedIntegerDigits ? '0' : '#';
            break;
        }
        case Kind::DecimalPoint:
            flush();
            if (showDecimals)
                format += '.';
            break;
        case Kind::DecimalDigits:
            flush();
            if (showDecimals)
                for (int place = step.high; place <= step.low; ++place)
                    format += place <= s.forcedDecimals ? '0' : '#';
            break;
        case Kind::Exponent:
            flush();
            format += 'E';
            format += step.sign;
            format.append(static_cast<std::size_t>(std::max(step.high, 1)), '0');
            break;
        }
    }
    flush();
    return format;
}

const ParsedPattern &parsed(const std::string &pattern)
{
    thread_local std::optional<ParsedPattern> last;
    if (!last || last->text() != pattern)
        last.emplace(pattern);
    return *last;
}

std::size_t significantDigits(std::string_view mantissa)
{
    std::size_t count = 0;
    bool leading = true;
    for (const char c : mantissa) {
        if (c < '0' || c > '9')
            continue;
        if (c != '0')
            leading = false;
        if (!leading)
            ++count;
    }
    return count;
}

// The number a plain decimal text writes: an optional "-", digits without leading zeros,
// an optional point with digits.
std::optional<NumberCell> plainNumber(std::string_view text)
{
    std::size_t k = text.size() > 1 && text[0] == '-' ? 1 : 0;
    const std::size_t integerStart = k;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9')
        ++k;
    const std::size_t integerDigits = k - integerStart;
    if (integerDigits == 0 || (integerDigits > 1 && text[integerStart] == '0'))
        return std::nullopt;
    std::size_t decimals = 0;
    if (k < text.size() && text[k] == '.') {
        ++k;
        while (k < text.size() && text[k] >= '0' && text[k] <= '9') {
            ++k;
            ++decimals;
        }
        if (decimals == 0)
            return std::nullopt;
    }
    if (k != text.size() || significantDigits(text) > 15)
        return std::nullopt;
    NumberCell cell;
    cell.value = readFloat(text, NumberLocale{});
    cell.format = decimals == 0 ? "0" : "0." + std::string(decimals, '0');
    return cell;
}

// The decimals that a section shows for a magnitude: its significant ones up to the
// section's places, at least the forced ones.
int shownDecimals(const ParsedPattern::Section &s, double magnitude)
{
    std::string plain = "0";
    if (s.decimalPlaces > 0)
        plain += "." + std::string(static_cast<std::size_t>(s.decimalPlaces), '#');
    if (s.scientific)
        plain += "E+0";
    const std::string text = formatFloat(plain, magnitude, NumberLocale{});
    const std::size_t point = text.find('.');
    const std::size_t end = std::min(text.find('E'), text.size());
    const int significant = point == std::string::npos ? 0 : static_cast<int>(end - point - 1);
    return std::max(significant, s.forcedDecimals);
}

// The number format that shows `value` as the pattern does, or empty where a spreadsheet
// would not (the general format, an exponent after several integer places or in "e").
std::string patternFormat(const ParsedPattern &p, double value)
{
    const int sign = value > 0 ? 1 : value < 0 ? -1 : 0;
    int chosen = sign > 0 ? 0 : sign < 0 ? 1 : 2;
    if (chosen >= p.sectionCount() || !p.section(chosen).present)
        chosen = 0;
    const ParsedPattern::Section &first = p.section(0);
    if (!first.present)
        return {};
    const ParsedPattern::Section &s = p.section(chosen);
    if (!s.scientific && std::abs(value) >= 1e18)
        return {};
    for (const ParsedPattern::Step &step : s.steps)
        if (step.kind == Kind::Exponent && (step.mark != 'E' || s.integerPlaces != 1))
            return {};
    auto own = [&](const ParsedPattern::Section &section) {
        return sectionFormat(section, shownDecimals(section, std::abs(value)) > 0);
    };
    if (chosen == 0)
        return own(first);
    // The spreadsheet takes the second section for negative numbers (without a sign of its
    // own) and the third for zero.
    const std::string negative = chosen == 1 ? own(s) : sectionFormat(first, false);
    if (chosen == 1)
        return sectionFormat(first, true) + ";" + negative;
    return sectionFormat(first, true) + ";"
        + (p.sectionCount() > 1 && p.section(1).present ? sectionFormat(p.section(1), true)
                                                        : sectionFormat(first, true))
        + ";" + own(s);
}

// The magnitude a text of the pattern shows: its digits, decimal point and exponent, the
// thousands separators and literal text left out.
std::optional<double> shownMagnitude(std::string_view text)
{
    std::string number;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if ((c >= '0' && c <= '9') || c == '.') {
            number += c;
        } else if ((c == 'E' || c == 'e') && !number.empty() && k + 2 < text.size()
                   && (text[k + 1] == '+' || text[k + 1] == '-') && text[k + 2] >= '0'
                   && text[k + 2] <= '9') {
            number += 'E';
            number += text[++k];
        }
    }
    if (number.empty())
        return std::nullopt;
    const std::string_view mantissa = std::string_view(number).substr(0, number.find('E'));
    if (significantDigits(mantissa) > 15)
        return std::nullopt;
    try {
        return readFloat(number, NumberLocale{});
    } catch (const CalcError &) {
        return std::nullopt;
    }
}

// The text with each section's literal text taken out (a unit "m3/s", whose digit is no
// digit of the number; "36.03" would show as "36.0 m3/s" too), then the text itself, for
// the magnitude it shows.
std::vector<std::string> withoutLiterals(const ParsedPattern &p, std::string_view text)
{
    std::vector<std::string> texts;
    for (int k = 0; k < p.sectionCount(); ++k) {
        const ParsedPattern::Section &s = p.section(k);
        if (s.literals.empty())
            continue;
        std::string rest(text);
        for (const ParsedPattern::Step &step : s.steps)
            if (step.kind == Kind::Literal) {
                const std::string literal = s.literals.substr(static_cast<std::size_t>(step.high),
                                                              static_cast<std::size_t>(step.low));
                if (const std::size_t at = rest.find(literal); at != std::string::npos)
                    rest.erase(at, literal.size());
            }
        texts.push_back(std::move(rest));
    }
    texts.emplace_back(text);
    return texts;
}

} // namespace

std::optional<NumberCell> numberCell(std::string_view text, const std::string &pattern,
                                     bool plainOnly)
{
    if (text.empty())
        return std::nullopt;
    if (!plainOnly) {
        try {
            const ParsedPattern &p = parsed(pattern);
            std::vector<double> candidates{ 0.0 };
            for (const std::string &digits : withoutLiterals(p, text))
                if (const std::optional<double> magnitude = shownMagnitude(digits);
                    magnitude && *magnitude != 0.0) {
                    candidates.push_back(*magnitude);
                    candidates.push_back(-*magnitude);
                }
            for (const double value : candidates) {
                if (p.format(value, NumberLocale{}) != text)
                    continue;
                std::string format = patternFormat(p, value);
                if (format.empty())
                    break;
                return NumberCell{ value, std::move(format) };
            }
        } catch (const CalcError &) {
            // A pattern that writes no number: the cell is a plain decimal or a text.
        }
    }
    return plainNumber(text);
}

#ifdef VARNHOLT_HAS_XLSX

namespace {

// Excel's limits: rows of a sheet (the header among them), characters of a cell.
constexpr std::uint32_t kMaxRows = 1048576;
constexpr double kMaxWidth = 80;

class XlsxWriter : public RowWriter {
public:
    XlsxWriter(std::ostream &out, const OutputStyle &style) : m_out(out), m_style(style)
    {
        // libxlsxwriter writes to a named file: a temporary one, copied to `out` at the end
        // (so that -o FILE keeps its guarantees, and a pipe gets the workbook too).
        std::string path
            = (std::filesystem::temp_directory_path() / "varnholt-calc-XXXXXX").string();
        const int fd = ::mkstemp(path.data());
        if (fd < 0)
            throw std::runtime_error(tr("a temporary file for the workbook could not be made"));
        ::close(fd);
        m_path = path;
        lxw_workbook_options options{};
        // Rows go to the file as they come: a table of a million flows holds none of them.
        options.constant_memory = LXW_TRUE;
        m_workbook = workbook_new_opt(m_path.c_str(), &options);
        if (!m_workbook)
            throw std::runtime_error(tr("the workbook could not be started"));
        m_sheet = workbook_add_worksheet(m_workbook, "计算结果");
        m_details = workbook_add_worksheet(m_workbook, "输入与设置");
        m_bold = workbook_add_format(m_workbook);
        format_set_bold(m_bold);
    }
    ~XlsxWriter() override
    {
        if (m_workbook)
            workbook_close(m_workbook);
        if (!m_path.empty())
            std::remove(m_path.c_str());
    }
    XlsxWriter(const XlsxWriter &) = delete;
    XlsxWriter &operator=(const XlsxWriter &) = delete;

    void begin(const std::vector<Column> &columns) override
    {
        const bool captions = headerUsesCaptions(Format::Xlsx);
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const std::string &name = captions ? columns[k].caption : columns[k].key;
            worksheet_write_string(m_sheet, 0, static_cast<lxw_col_t>(k), name.c_str(), m_bold);
            m_widths.push_back(displayWidth(name));
            m_copied.push_back(columns[k].copied);
        }
        worksheet_freeze_panes(m_sheet, 1, 0);
        m_row = 1;
    }

    void row(const std::vector<std::string> &cells) override
    {
        if (m_row >= kMaxRows)
            throw UsageError("--format",
                             trf("a sheet holds at most %s rows; write this output as csv",
                                 { std::to_string(kMaxRows) }));
        for (std::size_t k = 0; k < cells.size(); ++k) {
            const std::string &text = cells[k];
            if (text.empty())
                continue;
            const auto column = static_cast<lxw_col_t>(k);
            const bool copied = k < m_copied.size() && m_copied[k];
            const std::optional<NumberCell> number = numberCell(text, m_style.pattern, copied);
            const lxw_error error = number
                ? worksheet_write_number(m_sheet, m_row, column, number->value,
                                         numberFormat(number->format))
                : worksheet_write_string(m_sheet, m_row, column, text.c_str(), nullptr);
            // A text longer than a cell holds (Excel's 32,767 characters) is refused, never cut.
            if (error != LXW_NO_ERROR)
                throw UsageError("--format",
                                 trf("a cell of row %s cannot be written: %s",
                                     { std::to_string(m_row + 1), lxw_strerror(error) }));
            if (k >= m_widths.size())
                m_widths.resize(k + 1, 0);
            m_widths[k] = std::max(m_widths[k], displayWidth(text));
        }
        ++m_row;
    }

    void end(const Summary &summary) override
    {
        for (std::size_t k = 0; k < m_widths.size(); ++k)
            worksheet_set_column(m_sheet, static_cast<lxw_col_t>(k), static_cast<lxw_col_t>(k),
                                 width(m_widths[k]), nullptr);
        writeDetails(summary);
        lxw_workbook *workbook = m_workbook;
        m_workbook = nullptr;
        if (const lxw_error error = workbook_close(workbook); error != LXW_NO_ERROR)
            throw std::runtime_error(std::string(tr("the workbook could not be written: "))
                                     + lxw_strerror(error));
        std::ifstream file(m_path, std::ios::binary);
        m_out << file.rdbuf();
        if (!file)
            throw std::runtime_error(tr("the workbook could not be read back"));
        m_out.flush();
    }

private:
    static double width(std::size_t characters)
    {
        return std::min(kMaxWidth, static_cast<double>(characters) + 2);
    }

    lxw_format *numberFormat(const std::string &text)
    {
        auto found = m_formats.find(text);
        if (found == m_formats.end()) {
            lxw_format *format = workbook_add_format(m_workbook);
            format_set_num_format(format, text.c_str());
            found = m_formats.emplace(text, format).first;
        }
        return found->second;
    }

    // The second sheet: what the command was given and the settings, method and checks it
    // ran with, then what the command adds after its rows (the inputs and settings a pipe
    // calculation used, a batch's total).
    void writeDetails(const Summary &summary)
    {
        std::vector<Detail> rows = m_style.details;
        for (const SummaryItem &item : summary) {
            if (item.members.empty() && !item.value.empty())
                rows.push_back({ item.key, "", item.value });
            for (const auto &[name, value] : item.members)
                rows.push_back({ item.key, name, value });
        }
        std::size_t widths[3] = { 0, 0, 0 };
        lxw_row_t r = 0;
        for (const Detail &d : rows) {
            const std::string *texts[3] = { &d.group, &d.name, &d.value };
            for (lxw_col_t c = 0; c < 3; ++c) {
                if (!texts[c]->empty())
                    worksheet_write_string(m_details, r, c, texts[c]->c_str(),
                                           c == 0 ? m_bold : nullptr);
                widths[c] = std::max(widths[c], displayWidth(*texts[c]));
            }
            ++r;
        }
        for (lxw_col_t c = 0; c < 3; ++c)
            worksheet_set_column(m_details, c, c, width(widths[c]), nullptr);
    }

    std::ostream &m_out;
    const OutputStyle &m_style;
    std::string m_path;
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_worksheet *m_details = nullptr;
    lxw_format *m_bold = nullptr;
    std::map<std::string, lxw_format *> m_formats;
    std::vector<std::size_t> m_widths;
    std::vector<bool> m_copied;
    lxw_row_t m_row = 0;
};

} // namespace

bool xlsxAvailable()
{
    return true;
}

std::unique_ptr<RowWriter> makeXlsxWriter(std::ostream &out, const OutputStyle &style)
{
    return std::make_unique<XlsxWriter>(out, style);
}

#else

bool xlsxAvailable()
{
    return false;
}

std::unique_ptr<RowWriter> makeXlsxWriter(std::ostream &, const OutputStyle &)
{
    throw UsageError("--format", tr("xlsx is not in this build (no libxlsxwriter)"));
}

#endif

} // namespace varnholt::cli
