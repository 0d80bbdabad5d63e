// SPDX-License-Identifier: MIT
// The output file of -o FILE.
#pragma once

#include "cli/checkedio.h"

#include <memory>
#include <ostream>
#include <string>

namespace varnholt::cli {

// -o FILE: the output goes to a temporary file beside FILE, renamed to FILE once the
// command has run and every byte was written, so that FILE is never left half written. The
// temporary file is written through a CheckedOutput on mkstemp's descriptor.
class OutputFile {
public:
    explicit OutputFile(const std::string &path);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    std::ostream &stream() { return m_stream; }

    // Closes the file and puts it in place: 0, or the errno of a write or close that failed
    // (the temporary file is then removed and FILE left as it was). Throws UsageError when
    // the file could not be put in place.
    int commit();

private:
    std::string m_path;
    std::string m_temp;
    std::unique_ptr<CheckedOutput> m_buffer;
    std::ostream m_stream{ nullptr };
};

} // namespace varnholt::cli
