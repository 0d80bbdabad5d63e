// SPDX-License-Identifier: MIT
#include "cli/linecommand.h"

#include "cli/checkedio.h"
#include "cli/csvrows.h"
#include "cli/encoding.h"
#include "cli/linereader.h"
#include "cli/materials.h"
#include "cli/messages.h"
#include "cli/safetext.h"
#include "common/numbers/errors.h"
#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"
#include "hydraulics/line/linetable.h"
#include "hydraulics/line/profilesvg.h"
#include "hydraulics/line/sewerline.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif
#ifndef O_BINARY
#define O_BINARY 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

namespace varnholt::cli {

namespace {

char delimiterOf(const std::string &name)
{
    if (name.empty())
        return 0;
    if (name == "," || name == "comma")
        return ',';
    if (name == ";" || name == "semicolon")
        return ';';
    if (name == "\t" || name == "tab")
        return '\t';
    throw UsageError("--delimiter", trf("'%s' is not one of , ; tab", { name }));
}

std::string confirmationName(Confirmation c)
{
    switch (c) {
    case Confirmation::StandardText:
        return "standard";
    case Confirmation::Secondary:
        return "secondary";
    case Confirmation::Unconfirmed:
        break;
    }
    return "unconfirmed";
}

std::string checksCellOf(const LineRow &row, Format format)
{
    if (format != Format::Json)
        return failedLineChecks(row);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const LineCheck &c : row.checks) {
        nlohmann::ordered_json object;
        object["clause"] = c.reference;
        object["strength"] = strengthWord(c.strength);
        object["passed"] = c.passed;
        object["confirmation"] = confirmationName(c.confirmation);
        object["text"] = c.text;
        list.push_back(std::move(object));
    }
    return list.dump();
}

// Writes `text` to `path` through a temporary file beside it, renamed over it once written.
void writeFileAtomically(const std::string &path, const std::string &text)
{
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_BINARY | O_CLOEXEC, 0666);
    if (fd < 0)
        throw UsageError("--profile", path + ": " + std::strerror(errno));
    CheckedOutput out(fd);
    out.sputn(text.data(), static_cast<std::streamsize>(text.size()));
    if (const int error = out.finish(); error != 0) {
        std::remove(temp.c_str());
        throw UsageError("--profile", path + ": " + std::strerror(error));
    }
#ifdef _WIN32
    std::remove(path.c_str());
#endif
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        std::remove(temp.c_str());
        throw UsageError("--profile", path + ": " + std::strerror(error));
    }
}

// The file's layout and segments; exit 2 (with the messages) when a cell cannot be read.
struct ReadLine {
    LineLayout layout;
    LineFile file;
};

ReadLine readLine(std::istream &in, const std::string &source, const LineTexts &texts)
{
    const Encoding encoding = encodingNamed(texts.encoding);
    CsvRowReader reader(in, delimiterOf(texts.delimiter));
    CsvRow header;
    bool any = false;
    try {
        any = reader.next(header);
    } catch (const std::system_error &error) {
        throw UsageError(source, readErrorText(error));
    }
    if (!any)
        throw UsageError(source, tr("the input is empty; a header row must name the columns"));
    std::vector<std::string> resultKeys;
    for (const LineColumn &c : lineColumns())
        resultKeys.emplace_back(c.key);
    CellDecoder headerDecoder(encoding);
    ReadLine read;
    read.layout = readLineHeader(header, source, headerDecoder, resultKeys);
    // A semicolon between the cells is what spreadsheets write where the comma is the
    // decimal separator: their numbers then have decimal commas.
    read.file = readLineSegments(reader, read.layout, encoding, source, reader.delimiter() == ';');
    return read;
}

// The row's message for a refusal of the design: its line and column when it names a
// segment; an option's refusal is thrown as the option's.
std::string refusalText(const LineInputError &error, const LineFile &file)
{
    if (error.segment() < file.lines.size()) {
        const std::string line = std::to_string(file.lines[error.segment()]);
        return error.field().empty()
            ? trf("line %s: %s", { line, error.what() })
            : trf("line %s, column %s: %s", { line, error.field(), error.what() });
    }
    if (error.field() == "sizes" || error.field() == "n" || error.field() == "rain")
        throw UsageError("--" + error.field(), error.what());
    return error.what();
}

void writeTable(const LineDesign &design, const ReadLine &read, LineService service, Format format,
                std::ostream &out)
{
    std::vector<Column> columns;
    const std::vector<const LineColumn *> shown = lineColumnsOf(service);
    for (const LineColumn *c : shown) {
        const std::string_view key = c->key;
        Column column{ c->key, c->caption, !c->value && key != "checks" };
        column.json = key == "checks";
        columns.push_back(column);
    }
    for (const std::size_t p : read.layout.passed)
        columns.push_back({ read.layout.names[p], read.layout.names[p], true });
    const std::unique_ptr<RowWriter> writer = makeWriter(format, out);
    writer->begin(columns);
    std::vector<std::string> cells;
    for (const LineRow &row : design.rows) {
        const LineSegment &s = read.file.segments[row.input];
        cells.clear();
        for (const LineColumn *c : shown)
            cells.push_back(std::string_view(c->key) == "checks" ? checksCellOf(row, format)
                                                                 : lineCell(*c, row, s));
        for (const std::string &copied : read.file.passed[row.input])
            cells.push_back(copied);
        writer->row(cells);
    }
    writer->end({ { "n", formatFloat("0.0##", design.roughness, NumberLocale{}), {} },
                  { "outlet", design.outlet, {} } });
}

} // namespace

int runLine(std::istream &in, const std::string &source, const LineTexts &texts,
            const CommonOptions &common, const Streams &io)
{
    LineOptions options;
    try {
        options = lineOptionsOf(texts.options);
    } catch (const LineOptionError &error) {
        throw UsageError(error.option(), error.what());
    }
    const ReadLine read = readLine(in, source, texts);
    if (!read.file.errors.empty()) {
        for (const std::string &e : read.file.errors)
            io.err << "varnholt-calc: " << escapeControls(source + ": " + e) << '\n';
        return kExitUsage;
    }
    LineDesign design;
    try {
        design = designLine(read.file.segments, options);
    } catch (const LineInputError &error) {
        io.err << "varnholt-calc: " << escapeControls(source + ": " + refusalText(error, read.file))
               << '\n';
        return kExitUsage;
    }
    const bool storm = options.service != LineService::Sewage;
    writeTable(design, read, options.service, common.format, io.out);
    if (!texts.profile.empty())
        writeFileAtomically(texts.profile,
                            profileSvg(design, read.file.segments,
                                       std::string(storm ? "雨水" : "污水") + "管道纵断面图"));
    if (!design.requiredPassed) {
        io.err << "varnholt-calc: " << tr("a required check failed (see the checks column)")
               << '\n';
        return kExitChecks;
    }
    return kExitOk;
}

int runLineFile(const std::string &file, const LineTexts &texts, const CommonOptions &common,
                const Streams &io)
{
    if (file == "-")
        return runLine(io.in, tr("standard input"), texts, common, io);
#ifdef _WIN32
    // Bytes as they are: no CRLF turned into LF, no Ctrl+Z taken for the end.
    const int fd = ::open(file.c_str(), O_RDONLY | O_BINARY);
#else
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
#endif
    if (fd < 0)
        throw UsageError(file, std::strerror(errno));
    CheckedInput buffer(fd, true);
    std::istream in(&buffer);
    return runLine(in, file, texts, common, io);
}

} // namespace varnholt::cli
