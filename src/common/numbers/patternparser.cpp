// SPDX-License-Identifier: MIT
// Taking a display pattern apart: the sections, what each asks for, and the steps that
// write it, with quoted text unquoted and neighbouring digit places joined into runs.
#include "common/numbers/errors.h"
#include "common/numbers/formatter.h"

#include <climits>

namespace varnholt {

namespace {

using Step = ParsedPattern::Step;
using Section = ParsedPattern::Section;

bool isQuote(char c)
{
    return c == '\'' || c == '"';
}

// Index just past the quoted text that opens at `open`; an unclosed quote runs to the end.
std::size_t skipQuoted(std::string_view text, std::size_t open)
{
    const std::size_t close = text.find(text[open], open + 1);
    return close == std::string_view::npos ? text.size() : close + 1;
}

bool isExponentMark(std::string_view text, std::size_t i)
{
    return (text[i] == 'E' || text[i] == 'e') && i + 1 < text.size()
        && (text[i + 1] == '+' || text[i + 1] == '-');
}

// Appends the text of the quoted run that opens at `open`; returns the index past it.
std::size_t appendQuoted(std::string_view text, std::size_t open, std::string &out)
{
    const std::size_t end = skipQuoted(text, open);
    const bool closed = end > open + 1 && text[end - 1] == text[open];
    out.append(text.substr(open + 1, end - open - 1 - (closed ? 1 : 0)));
    return end;
}

// Splits a pattern at the ";" outside quotes into at most three sections; returns how many.
// Text after a third ";" belongs to no section.
int splitSections(std::string_view pattern, std::string_view sections[3])
{
    int count = 0;
    std::size_t begin = 0;
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (isQuote(pattern[i])) {
            i = skipQuoted(pattern, i);
        } else if (pattern[i] == ';') {
            sections[count++] = pattern.substr(begin, i - begin);
            if (count == 3)
                return count;
            begin = ++i;
        } else {
            ++i;
        }
    }
    sections[count++] = pattern.substr(begin);
    return count;
}

// The digit places, grouping and notation of a section, from a scan of its characters.
void scanSection(std::string_view text, Section &s)
{
    s.present = !text.empty();
    bool point = false;
    int leftmostZero = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isQuote(c)) {
            i = skipQuoted(text, i) - 1;
        } else if (isExponentMark(text, i)) {
            s.scientific = true;
            break; // the rest of the section is literal text
        } else if (c == '0' || c == '#') {
            if (point) {
                ++s.decimalPlaces;
                if (c == '0')
                    s.forcedDecimals = s.decimalPlaces;
            } else {
                if (c == '0' && leftmostZero < 0)
                    leftmostZero = s.integerPlaces;
                ++s.integerPlaces;
            }
        } else if (c == '.') {
            point = true;
        } else if (c == ',') {
            s.grouping = true;
        }
    }
    if (leftmostZero >= 0)
        s.forcedIntegerDigits = s.integerPlaces - leftmostZero;
    if (!s.hasDigitPlaces())
        s.scientific = false;
}

// Builds the steps of a section after its scan.
class StepBuilder {
public:
    // A section writes at most one step per character, and one more before its point.
    StepBuilder(Section &s, std::size_t length) : m_section(s) { s.steps.reserve(length + 1); }

    void literal(char c) { m_section.literals.push_back(c); }
    std::size_t quoted(std::string_view text, std::size_t open)
    {
        return appendQuoted(text, open, m_section.literals);
    }

    void integerPlace()
    {
        const int power = m_section.integerPlaces - 1 - m_integerPlace++;
        if (extends(Step::Kind::IntegerDigits))
            m_section.steps.back().low = power;
        else
            push(Step::Kind::IntegerDigits, m_integerPlace == 1 ? INT_MAX : power, power);
    }
    void decimalPlace()
    {
        ++m_decimalPlace;
        if (extends(Step::Kind::DecimalDigits))
            m_section.steps.back().low = m_decimalPlace;
        else
            push(Step::Kind::DecimalDigits, m_decimalPlace, m_decimalPlace);
    }
    void point()
    {
        if (m_section.integerPlaces == 0)
            push(Step::Kind::IntegerDigits, INT_MAX, 0);
        push(Step::Kind::DecimalPoint, 0, 0);
    }
    void exponent(char mark, char sign, int zeros)
    {
        push(Step::Kind::Exponent, zeros, 0);
        m_section.steps.back().mark = mark;
        m_section.steps.back().sign = sign;
    }
    void finish() { flushLiteral(); }

private:
    bool extends(Step::Kind kind)
    {
        flushLiteral();
        return !m_section.steps.empty() && m_section.steps.back().kind == kind;
    }
    void push(Step::Kind kind, int high, int low)
    {
        flushLiteral();
        Step step;
        step.kind = kind;
        step.high = high;
        step.low = low;
        m_section.steps.push_back(step);
    }
    void flushLiteral()
    {
        const int end = static_cast<int>(m_section.literals.size());
        if (end == m_literalEnd)
            return;
        m_section.steps.push_back(
            Step{ Step::Kind::Literal, 0, 0, m_literalEnd, end - m_literalEnd });
        m_literalEnd = end;
    }

    Section &m_section;
    int m_integerPlace = 0;
    int m_decimalPlace = 0;
    int m_literalEnd = 0;
};

// Index past the exponent group that starts with the mark at i: "E", the sign and the
// digit places after it; counts its "0"s.
std::size_t skipExponentGroup(std::string_view text, std::size_t i, int &zeros)
{
    for (i += 2; i < text.size() && (text[i] == '0' || text[i] == '#'); ++i)
        zeros += text[i] == '0' ? 1 : 0;
    return i;
}

// The characters of text from `from` on as literal text; "." and "," are dropped unless
// keepSeparators.
void addLiteralText(std::string_view text, std::size_t from, bool keepSeparators, StepBuilder &b)
{
    for (std::size_t i = from; i < text.size(); ++i) {
        if (isQuote(text[i]))
            i = b.quoted(text, i) - 1;
        else if (keepSeparators || (text[i] != '.' && text[i] != ','))
            b.literal(text[i]);
    }
}

void buildSteps(std::string_view text, Section &s)
{
    StepBuilder b(s, text.size());
    if (!s.hasDigitPlaces()) {
        addLiteralText(text, 0, false, b);
        b.finish();
        return;
    }
    bool point = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isQuote(c)) {
            i = b.quoted(text, i) - 1;
        } else if (s.scientific && isExponentMark(text, i)) {
            int zeros = 0;
            const std::size_t end = skipExponentGroup(text, i, zeros);
            b.exponent(c, text[i + 1], zeros);
            addLiteralText(text, end, true, b); // the rest of the section is literal text
            break;
        } else if (c == '0' || c == '#') {
            if (point)
                b.decimalPlace();
            else
                b.integerPlace();
        } else if (c == '.' && !point) {
            point = true;
            b.point();
        } else if (c != '.' && c != ',') {
            b.literal(c);
        }
    }
    b.finish();
}

// Whether a section's steps are the integer digits alone, or they, the point and the decimal
// digits: what ParsedPattern::writePlain writes.
bool isPlain(const Section &s)
{
    using Kind = Step::Kind;
    const std::vector<Step> &steps = s.steps;
    if (!s.present || s.scientific || s.grouping || !s.hasDigitPlaces() || steps.empty()
        || steps.size() > 3)
        return false;
    if (steps[0].kind != Kind::IntegerDigits || steps[0].high != INT_MAX || steps[0].low != 0)
        return false;
    if (steps.size() >= 2 && steps[1].kind != Kind::DecimalPoint)
        return false;
    if (steps.size() == 3
        && (steps[2].kind != Kind::DecimalDigits || steps[2].high != 1
            || steps[2].low != s.decimalPlaces))
        return false;
    return steps.size() == 3 || s.decimalPlaces == 0;
}

} // namespace

ParsedPattern::ParsedPattern(std::string_view pattern)
{
    if (pattern.size() > kMaxPatternLength)
        throw ConversionError("Format string too long");
    m_text = std::string(pattern);
    std::string_view sections[3];
    m_sectionCount = splitSections(m_text, sections);
    for (int i = 0; i < m_sectionCount; ++i) {
        scanSection(sections[i], m_sections[i]);
        buildSteps(sections[i], m_sections[i]);
        m_sections[i].plain = isPlain(m_sections[i]);
    }
}

} // namespace varnholt
