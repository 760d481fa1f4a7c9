#include "containers/RuntimeValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace Qk {

namespace {

constexpr const char* kFormatText = "Input string was not in a correct format.";

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A leading '+' is accepted as the tables' writers sometimes put it; from_chars takes only '-'.
std::string_view DropPlus(std::string_view s) {
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

// Number of parts of `content` at its "|" separators (empty parts count).
size_t PartCount(std::string_view content) {
    return static_cast<size_t>(std::count(content.begin(), content.end(), '|')) + 1;
}

// Calls `f` with every part of `content` in order, without a list of them.
template <typename F>
void ForEachPart(std::string_view content, F&& f) {
    size_t start = 0;
    while (true) {
        const size_t bar = content.find('|', start);
        if (bar == std::string_view::npos) {
            f(content.substr(start));
            return;
        }
        f(content.substr(start, bar - start));
        start = bar + 1;
    }
}

// Whether a well-formed decimal number lies below 1 in magnitude: the decimal exponent of its first
// non-zero digit plus its written exponent is negative. Used for a number too far from 1 to fit a
// float, which then reads as zero rather than infinity however it is written ("1e-50" or
// "0.000…01").
bool BelowOne(std::string_view s) {
    if (!s.empty() && s.front() == '-') s.remove_prefix(1);
    const size_t e = s.find_first_of("eE");
    const std::string_view mantissa = s.substr(0, e);
    const size_t dot = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view() : mantissa.substr(dot + 1);
    int64_t lead = 0;
    if (const size_t first = whole.find_first_not_of('0'); first != std::string_view::npos) {
        lead = int64_t(whole.size() - first) - 1;
    } else {
        const size_t firstFraction = fraction.find_first_not_of('0');
        if (firstFraction == std::string_view::npos) return true;  // zero
        lead = -int64_t(firstFraction) - 1;
    }
    int64_t exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = s.substr(e + 1);
        const bool negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
            digits.remove_prefix(1);
        // Saturates far beyond any digit count a text can have.
        for (char c : digits)
            exponent = std::min<int64_t>(exponent * 10 + (c - '0'), int64_t(1) << 40);
        if (negative) exponent = -exponent;
    }
    return lead + exponent < 0;
}

}  // namespace

int32_t RuntimeValue::ParseInt(std::string_view text) {
    std::string_view s = DropPlus(Trim(text));
    int32_t value = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec == std::errc::result_out_of_range)
        throw std::out_of_range("Value was either too large or too small for an Int32.");
    if (ec != std::errc() || s.empty() || p != s.data() + s.size())
        throw FormatException(kFormatText);
    return value;
}

float RuntimeValue::ParseFloat(std::string_view text) {
    std::string_view s = DropPlus(Trim(text));
    float value = 0;
    auto [p, ec] =
        std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (s.empty() || p != s.data() + s.size()) throw FormatException(kFormatText);
    if (ec == std::errc::result_out_of_range) {
        // Too large a magnitude reads as infinity, too small as zero, as the runtime's parser does.
        const bool negative = s.front() == '-';
        const float magnitude = BelowOne(s) ? 0.0f : std::numeric_limits<float>::infinity();
        return negative ? -magnitude : magnitude;
    }
    if (ec != std::errc()) throw FormatException(kFormatText);
    return value;
}

RuntimeValue RuntimeValue::CreateFromString(std::string_view content, Type type) {
    RuntimeValue result;
    result.type = type;
    const size_t parts = PartCount(content);
    switch (type) {
        case Type::INT: {
            auto& values = result.intValue.emplace();
            values.reserve(parts);
            ForEachPart(content, [&](std::string_view part) { values.push_back(ParseInt(part)); });
            break;
        }
        case Type::FLOAT: {
            auto& values = result.fValue.emplace();
            values.reserve(parts);
            ForEachPart(content,
                        [&](std::string_view part) { values.push_back(ParseFloat(part)); });
            break;
        }
        case Type::STRING: {
            auto& values = result.strValue.emplace();
            values.reserve(parts);
            ForEachPart(content, [&](std::string_view part) { values.emplace_back(part); });
            break;
        }
    }
    return result;
}

}  // namespace Qk
