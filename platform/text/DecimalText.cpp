#include "platform/text/DecimalText.h"

#include <charconv>
#include <cstdlib>

namespace Platform {
namespace {

// The shortest digits, from the scientific form, with the decimal point moved into place (the
// fixed form of the standard library writes large floats with all their binary digits instead).
template <typename F>
std::string Decimal(F value) {
    if (value == 0) return "0";  // -0 too: a label never shows "-0"
    char buf[64];
    auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr;
    const std::string scientific(buf, end);
    const auto e = scientific.find('e');
    if (e == std::string::npos) return scientific;  // nan, inf
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    if (exponent < -5 || exponent >= 15) return scientific;
    const bool negative = scientific[0] == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (scientific[i] != '.') digits += scientific[i];
    std::string out = negative ? "-" : "";
    if (exponent < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
    } else if (digits.size() <= static_cast<size_t>(exponent) + 1) {
        out += digits;
        out.append(static_cast<size_t>(exponent) + 1 - digits.size(), '0');
    } else {
        out.append(digits, 0, static_cast<size_t>(exponent) + 1);
        out += '.';
        out.append(digits, static_cast<size_t>(exponent) + 1);
    }
    return out;
}

}  // namespace

std::string DecimalText(float value) {
    return Decimal(value);
}

std::string DecimalText(double value) {
    return Decimal(value);
}

}  // namespace Platform
