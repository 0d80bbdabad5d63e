// SPDX-License-Identifier: MIT
// -o FILE: output that never leaves FILE half written. A regular file (or none) is replaced
// through a temporary file beside it, written, flushed to the disk and renamed over it once
// the command has run; a FIFO, a device or a terminal is written directly, as a shell's
// redirection would; a symbolic link is followed, and the file it names replaced in that
// file's own folder (the link stays a link). While the temporary file exists, SIGINT,
// SIGTERM and SIGHUP remove it before they end the program.
#pragma once

#include "cli/checkedio.h"

#include <memory>
#include <ostream>
#include <string>

namespace varnholt::cli {

class OutputFile {
public:
    // Throws UsageError (naming --output) when the file cannot be opened or made.
    explicit OutputFile(const std::string &path);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    std::ostream &stream() { return m_stream; }

    // Closes the file and puts it in place: 0, or the errno of a write, flush or close that
    // failed (the temporary file is then removed and FILE left as it was). Throws UsageError
    // when the file could not be put in place.
    int commit();

private:
    std::string m_path; // the file replaced: FILE, or the file its links lead to
    std::string m_temp; // empty when there is none (written directly, or renamed)
    int m_fd = -1;
    std::unique_ptr<CheckedOutput> m_buffer;
    std::ostream m_stream{ nullptr };
};

// The file that `path` names once its symbolic links are followed (a link to a file not
// there yet: the file it would be); `path` itself when it is no link. Throws UsageError for
// a loop of links.
std::string followLinks(const std::string &path);

} // namespace varnholt::cli
