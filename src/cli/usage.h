// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

namespace varnholt::cli {

// A command-line text or an input-file cell that cannot be used. option() names where it
// came from ("--flow"; empty when no single option is to blame), detail() says why.
class UsageError : public std::runtime_error {
public:
    UsageError(std::string option, std::string detail)
        : std::runtime_error(option.empty() ? detail : option + ": " + detail),
          m_option(std::move(option)), m_detail(std::move(detail))
    {
    }
    const std::string &option() const noexcept { return m_option; }
    const std::string &detail() const noexcept { return m_detail; }

private:
    std::string m_option;
    std::string m_detail;
};

} // namespace varnholt::cli
