// SPDX-License-Identifier: MIT
// The batch's rows of output bytes: CSV lines and JSON row objects, cell by cell.
#include "cli/cellbytes.h"
#include "cli/output.h"
#include "cli/safetext.h"

#include <algorithm>
#include <cstring>

namespace varnholt::cli {

RowBuffer::RowBuffer(Format format, const std::vector<Column> &columns) : m_format(format)
{
    const bool captions = headerUsesCaptions(Format::Json);
    for (const Column &c : columns) {
        m_json.push_back(c.json);
        m_copied.push_back(c.copied);
        std::string key;
        appendJsonString(key, captions ? c.caption : c.key);
        key += ':';
        m_jsonKeys.push_back(std::move(key));
    }
}

char *RowBuffer::room(std::size_t count)
{
    if (m_bytes.size() < m_used + count)
        m_bytes.resize(m_used + std::max<std::size_t>(count, 1024));
    return m_bytes.data() + m_used;
}

std::string &RowBuffer::written()
{
    m_bytes.resize(m_used);
    return m_bytes;
}

void RowBuffer::beginRow(bool firstOfOutput)
{
    m_cell = 0;
    if (m_format == Format::Json) {
        written() += firstOfOutput ? "\n{" : ",\n{";
        m_used = m_bytes.size();
    }
}

// The common cell at once: copied after its comma while its bytes are looked at; one that
// must be quoted or guarded is written again over it, the string's way (csvCellQuoted).
void RowBuffer::csvCell(std::string_view text)
{
    char *p = room(text.size() + 1);
    *p = ',';
    p += m_cell != 0 ? 1 : 0;
    bool quoted = false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        p[k] = text[k];
        quoted |= kQuotedBytes.quoted[static_cast<unsigned char>(text[k])];
    }
    quoted = quoted || (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (quoted || (m_copied[m_cell] && needsFormulaGuard(text)))
        return csvCellQuoted(text);
    m_used = static_cast<std::size_t>(p + text.size() - m_bytes.data());
}

void RowBuffer::csvCellQuoted(std::string_view text)
{
    std::string &out = written();
    if (m_cell)
        out += ',';
    if (m_copied[m_cell] && needsFormulaGuard(text))
        appendCsvCell(out, guardFormula(text));
    else
        appendCsvCell(out, text);
    m_used = out.size();
}

// The same for JSON: a text that is plain ASCII with nothing to escape is copied between its
// quotes after its key.
void RowBuffer::jsonCell(std::string_view text)
{
    const std::string &key = m_jsonKeys[m_cell];
    unsigned char kinds = 0; // of all its bytes: Plain (0) when each is
    if (!m_json[m_cell])
        for (const char c : text)
            kinds |= static_cast<unsigned char>(kJsonBytes.kinds[static_cast<unsigned char>(c)]);
    const bool plain = !m_json[m_cell] && kinds == static_cast<unsigned char>(JsonByte::Plain);
    if (plain) {
        char *p = room(key.size() + text.size() + 3);
        *p = ',';
        p += m_cell != 0 ? 1 : 0;
        std::memcpy(p, key.data(), key.size());
        p += key.size();
        *p++ = '"';
        if (!text.empty()) // an empty view may have no data at all
            std::memcpy(p, text.data(), text.size());
        p += text.size();
        *p++ = '"';
        m_used = static_cast<std::size_t>(p - m_bytes.data());
        return;
    }
    std::string &out = written();
    if (m_cell)
        out += ',';
    out += key;
    appendJsonCell(out, text, m_json[m_cell]);
    m_used = out.size();
}

void RowBuffer::otherCell(std::string_view text)
{
    m_bytes += text; // text and workbooks: the cells one after another
    m_used = m_bytes.size();
    m_cellEnds.push_back(m_bytes.size());
}

void RowBuffer::endRow()
{
    std::string &out = written();
    if (m_format == Format::Csv)
        out += "\r\n";
    else if (m_format == Format::Json)
        out += '}';
    m_used = out.size();
}

void RowBuffer::clear()
{
    m_bytes.clear();
    m_used = 0;
    m_cellEnds.clear();
    m_cell = 0;
}

} // namespace varnholt::cli
