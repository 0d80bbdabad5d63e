// SPDX-License-Identifier: MIT
// The errors that a calculation can raise. The window catches CalcError at the handler
// boundary and shows its message; the message texts are what the user reads.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace varnholt {

// Every error a calculation raises derives from this; message() is the text shown to the
// user. It keeps every byte of the text, NUL characters included, which what() (a C string)
// would cut short: a quoted input may hold any character the user pasted.
class CalcError : public std::runtime_error {
public:
    explicit CalcError(std::string message)
        : std::runtime_error(message), m_message(std::move(message))
    {
    }
    const std::string &message() const noexcept { return m_message; }

private:
    std::string m_message;
};

// A text that is not a number, or a display pattern that cannot be used.
class ConversionError : public CalcError {
public:
    using CalcError::CalcError;
};

// Faults of the floating-point arithmetic itself.
class FloatingPointError : public CalcError {
public:
    using CalcError::CalcError;
};

class InvalidOperationError : public FloatingPointError {
public:
    InvalidOperationError() : FloatingPointError("Invalid floating point operation") { }
};

class DivisionByZeroError : public FloatingPointError {
public:
    DivisionByZeroError() : FloatingPointError("Floating point division by zero") { }
};

class OverflowError : public FloatingPointError {
public:
    OverflowError() : FloatingPointError("Floating point overflow") { }
};

// "'<text>'<rest>": the text quoted as typed, every byte kept.
inline ConversionError quotedTextError(std::string_view text, std::string_view rest)
{
    std::string message;
    message.reserve(text.size() + rest.size() + 2);
    message += '\'';
    message += text;
    message += '\'';
    message += rest;
    return ConversionError(message);
}

// "'abc' is not a valid floating point value"
inline ConversionError invalidFloatText(std::string_view text)
{
    return quotedTextError(text, " is not a valid floating point value");
}

// "'abc' is not a valid integer value"
inline ConversionError invalidIntegerText(std::string_view text)
{
    return quotedTextError(text, " is not a valid integer value");
}

} // namespace varnholt
