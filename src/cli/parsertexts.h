// SPDX-License-Identifier: MIT
// CLI11's own messages in the messages' language: CLI11 writes them in English when it
// throws, so they are translated from their English sentences.
#pragma once

#include <string>

namespace varnholt::cli {

// The message of a command line that CLI11 could not parse ("The following arguments were
// not expected: 3 --flwo", "--size is required", "--jobs: Value 0 not in range 1 to 256"),
// translated; as it is in English.
std::string parserMessage(const std::string &message);

} // namespace varnholt::cli
