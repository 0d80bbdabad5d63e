// SPDX-License-Identifier: MIT
#include "cli/output.h"

#include "cli/cellbytes.h"
#include "cli/encoding.h"
#include "cli/safetext.h"
#include "cli/xlsxoutput.h"

#include <csv.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace varnholt::cli {

namespace {

// Bytes that are not UTF-8 never reach a writer; should one slip through, JSON shows U+FFFD.
constexpr auto kReplace = nlohmann::json::error_handler_t::replace;

// Decodes one UTF-8 sequence at text[pos] (the caller has checked the text is UTF-8; a
// stray byte counts as one character).
char32_t decodeAt(std::string_view text, std::size_t &pos)
{
    const auto lead = static_cast<unsigned char>(text[pos++]);
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t c = extra == 3 ? lead & 0x07u
        : extra == 2        ? lead & 0x0Fu
        : extra == 1        ? lead & 0x1Fu
                            : lead;
    while (extra-- > 0 && pos < text.size())
        c = (c << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3Fu);
    return c;
}

bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E)
        || (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF)
        || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF)
        || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF)
        || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
        || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool isCombining(char32_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F)
        || (c >= 0xFE00 && c <= 0xFE0F);
}

// Aligned columns under the captions. The first rows are kept to measure the columns;
// later rows are written at once, and a longer cell only pushes its own line out.
class TextWriter : public RowWriter {
public:
    explicit TextWriter(std::ostream &out) : m_out(out) { }

    void begin(const std::vector<Column> &columns) override
    {
        const bool captions = headerUsesCaptions(Format::Text);
        std::vector<std::string> names;
        for (const Column &c : columns)
            names.push_back(captions ? c.caption : c.key);
        m_kept.push_back(std::move(names));
    }
    void row(const std::vector<std::string> &cells) override
    {
        const bool controls = std::any_of(cells.begin(), cells.end(),
                                          [](const std::string &c) { return hasControls(c); });
        std::vector<std::string> escaped;
        if (controls)
            for (const std::string &c : cells)
                escaped.push_back(escapeControls(c));
        const std::vector<std::string> &shown = controls ? escaped : cells;
        if (m_widths.empty()) {
            m_kept.push_back(shown);
            if (m_kept.size() > kMeasuredRows)
                flush();
        } else {
            line(shown);
        }
    }
    void end(const Summary &summary) override
    {
        if (m_widths.empty())
            flush();
        for (const SummaryItem &item : summary) {
            m_out << item.key << ": " << escapeControls(item.value);
            for (std::size_t k = 0; k < item.members.size(); ++k)
                m_out << (k ? ", " : "") << escapeControls(item.members[k].first) << ' '
                      << escapeControls(item.members[k].second);
            m_out << '\n';
        }
        m_out.flush();
    }

private:
    static constexpr std::size_t kMeasuredRows = 256;
    static constexpr std::size_t kGap = 2;

    void flush()
    {
        for (const auto &cells : m_kept) {
            m_widths.resize(std::max(m_widths.size(), cells.size()), 0);
            for (std::size_t k = 0; k < cells.size(); ++k)
                m_widths[k] = std::max(m_widths[k], displayWidth(cells[k]));
        }
        for (const auto &cells : m_kept)
            line(cells);
        m_kept.clear();
        m_kept.shrink_to_fit();
    }
    void line(const std::vector<std::string> &cells)
    {
        std::string text;
        std::size_t pending = 0; // blanks owed before the next non-empty cell
        for (std::size_t k = 0; k < cells.size(); ++k) {
            if (!cells[k].empty()) {
                text.append(pending, ' ');
                pending = 0;
                text += cells[k];
            }
            const std::size_t width = k < m_widths.size() ? m_widths[k] : 0;
            const std::size_t used = displayWidth(cells[k]);
            pending += (width > used ? width - used : 0) + kGap;
        }
        m_out << text << '\n';
    }

    std::ostream &m_out;
    std::vector<std::vector<std::string>> m_kept;
    std::vector<std::size_t> m_widths;
};

class CsvWriter : public RowWriter {
public:
    explicit CsvWriter(std::ostream &out) : m_out(out) { }

    void begin(const std::vector<Column> &columns) override
    {
        const bool captions = headerUsesCaptions(Format::Csv);
        std::vector<std::string> names;
        for (const Column &c : columns) {
            names.push_back(captions ? c.caption : c.key);
            m_copied.push_back(c.copied);
        }
        write(names, false);
    }
    void row(const std::vector<std::string> &cells) override { write(cells, true); }
    void end(const Summary &summary) override
    {
        for (const SummaryItem &item : summary)
            write({ item.key, item.value }, false);
        m_out.flush();
    }

private:
    void write(const std::vector<std::string> &cells, bool guard)
    {
        m_line.clear();
        for (std::size_t k = 0; k < cells.size(); ++k) {
            if (k)
                m_line += ',';
            if (guard && k < m_copied.size() && m_copied[k])
                appendCsvCell(m_line, guardFormula(cells[k]));
            else
                appendCsvCell(m_line, cells[k]);
        }
        m_line += "\r\n";
        m_out.write(m_line.data(), static_cast<std::streamsize>(m_line.size()));
    }

    std::ostream &m_out;
    std::vector<bool> m_copied;
    std::string m_line; // kept between rows, so a row allocates nothing
};

// {"columns": [{"key": ..., "caption": ...}, ...], "rows": [{key: text, ...}, ...],
//  summary members...}; every value is a text, exactly as the window writes it.
class JsonWriter : public RowWriter {
public:
    explicit JsonWriter(std::ostream &out) : m_out(out) { }

    void begin(const std::vector<Column> &columns) override
    {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        const bool captions = headerUsesCaptions(Format::Json);
        for (const Column &c : columns) {
            m_keys.push_back(captions ? c.caption : c.key);
            m_json.push_back(c.json);
            list.push_back({ { "key", c.key }, { "caption", c.caption } });
        }
        m_out << "{\"columns\":" << list.dump(-1, ' ', false, kReplace) << ",\n\"rows\":[";
    }
    void row(const std::vector<std::string> &cells) override
    {
        m_line.clear();
        m_line += m_rows++ ? ",\n{" : "\n{";
        for (std::size_t k = 0; k < cells.size() && k < m_keys.size(); ++k) {
            if (k)
                m_line += ',';
            appendJsonString(m_line, m_keys[k]);
            m_line += ':';
            appendJsonCell(m_line, cells[k], m_json[k]);
        }
        m_line += '}';
        m_out.write(m_line.data(), static_cast<std::streamsize>(m_line.size()));
    }
    void end(const Summary &summary) override
    {
        m_out << "\n]";
        for (const SummaryItem &item : summary) {
            std::string member = ",\n";
            appendJsonString(member, item.key);
            member += ':';
            if (item.members.empty()) {
                appendJsonString(member, item.value);
            } else {
                member += '{';
                for (std::size_t k = 0; k < item.members.size(); ++k) {
                    member += k ? "," : "";
                    appendJsonString(member, item.members[k].first);
                    member += ':';
                    appendJsonString(member, item.members[k].second);
                }
                member += '}';
            }
            m_out << member;
        }
        m_out << "}\n";
        m_out.flush();
    }

private:
    std::ostream &m_out;
    std::vector<std::string> m_keys;
    std::vector<bool> m_json;
    std::size_t m_rows = 0;
    std::string m_line;
};

OutputStyle &style()
{
    static OutputStyle current;
    return current;
}

} // namespace

void setOutputStyle(OutputStyle s)
{
    style() = std::move(s);
}

const OutputStyle &outputStyle()
{
    return style();
}

bool headerUsesCaptions(Format format)
{
    switch (style().header) {
    case Header::Keys:
        return false;
    case Header::Captions:
        return true;
    case Header::Default:
        break;
    }
    return format == Format::Text || format == Format::Xlsx;
}

std::size_t displayWidth(std::string_view text)
{
    std::size_t width = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = decodeAt(text, pos);
        width += isCombining(c) ? 0 : isWide(c) ? 2 : 1;
    }
    return width;
}

bool needsQuotes(std::string_view text)
{
    if (!text.empty() && (text.front() == ' ' || text.back() == ' '))
        return true;
    for (const char c : text)
        if (kQuotedBytes.quoted[static_cast<unsigned char>(c)])
            return true;
    return false;
}

std::string csvField(std::string_view text)
{
    std::string field;
    appendCsvCell(field, text);
    return field;
}

void appendCsvCell(std::string &out, std::string_view text)
{
    if (!needsQuotes(text)) {
        out += text;
        return;
    }
    // libcsv's writer doubles the quotes and adds the outer pair, here straight after out.
    const std::size_t start = out.size();
    out.resize(start + text.size() * 2 + 2);
    out.resize(start + csv_write(out.data() + start, out.size() - start, text.data(), text.size()));
}

void appendJsonString(std::string &out, std::string_view text)
{
    static const char kHex[] = "0123456789abcdef";
    const std::size_t start = out.size();
    out += '"';
    std::size_t plain = 0; // the start of the bytes not yet appended
    bool wide = false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
        const JsonByte kind = kJsonBytes.kinds[c];
        if (kind == JsonByte::Plain)
            continue;
        if (kind == JsonByte::Wide) {
            wide = true;
            continue;
        }
        out.append(text.data() + plain, k - plain);
        plain = k + 1;
        out += '\\';
        switch (c) {
        case '"':
        case '\\':
            out += static_cast<char>(c);
            break;
        case '\b':
            out += 'b';
            break;
        case '\f':
            out += 'f';
            break;
        case '\n':
            out += 'n';
            break;
        case '\r':
            out += 'r';
            break;
        case '\t':
            out += 't';
            break;
        default:
            out += "u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    if (wide && invalidUtf8At(text) != std::string_view::npos) {
        // Rare: let the JSON library write the replacement characters.
        out.resize(start);
        out += nlohmann::json(std::string(text)).dump(-1, ' ', false, kReplace);
        return;
    }
    out.append(text.data() + plain, text.size() - plain);
    out += '"';
}

void appendJsonCell(std::string &out, std::string_view text, bool json)
{
    if (!json)
        appendJsonString(out, text);
    else if (text.empty())
        out += "[]";
    else
        out += text; // already the compact text that parsing and dumping it again would give
}

std::unique_ptr<RowWriter> makeWriter(Format format, std::ostream &out)
{
    switch (format) {
    case Format::Csv:
        return std::make_unique<CsvWriter>(out);
    case Format::Json:
        return std::make_unique<JsonWriter>(out);
    case Format::Xlsx:
        return makeXlsxWriter(out, outputStyle());
    case Format::Text:
        break;
    }
    return std::make_unique<TextWriter>(out);
}

} // namespace varnholt::cli
