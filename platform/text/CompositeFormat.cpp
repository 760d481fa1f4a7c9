/*
 * Fills indexed placeholders in one left-to-right pass, and can tell beforehand whether a text
 * would be filled completely. The check and the formatter both hand a single opening brace to
 * ParsePlaceholder, so they agree on what a placeholder is; where the check refuses a text, the
 * formatter copies the offending part unchanged. Inserted arguments are not scanned again, so
 * braces inside them stay literal.
 */
#include "platform/text/CompositeFormat.h"

#include <cmath>
#include <cstdio>

namespace Platform {

std::string ToText(double v) {
    // Handled before to_chars, which would write "nan" and "inf" instead.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Shortest text that reads back to the same value, as the original runtime prints floats.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::optional<Placeholder> ParsePlaceholder(std::string_view format, size_t open) {
    const size_t close = format.find('}', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view inner = format.substr(open + 1, close - open - 1);
    Placeholder p;
    // Reading into an unsigned index accepts neither a sign nor leading spaces, so "{-1}" and "{
    // 0}" fail here, as does a number too large for size_t.
    const auto [digitsEnd, ec] =
        std::from_chars(inner.data(), inner.data() + inner.size(), p.index);
    if (ec != std::errc() || digitsEnd == inner.data()) return std::nullopt;
    std::string_view rest(digitsEnd, static_cast<size_t>(inner.data() + inner.size() - digitsEnd));
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    if (!rest.empty() && rest.front() != ':' && rest.front() != ',') return std::nullopt;
    const size_t colon = rest.find(':');
    if (colon != std::string_view::npos && colon + 1 < rest.size() &&
        (rest[colon + 1] == 'D' || rest[colon + 1] == 'd')) {
        // For "{0:D3}" the rest is ":D3" and the digits are "3", giving zeroPad 3. A D without
        // digits leaves it 0, which means no padding.
        const std::string_view digits = rest.substr(colon + 2);
        std::from_chars(digits.data(), digits.data() + digits.size(), p.zeroPad);
    }
    p.end = close + 1;
    return p;
}

bool FitsComposite(std::string_view format, size_t argc) {
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '{' && c != '}') continue;
        if (i + 1 < format.size() && format[i + 1] == c) {
            ++i;
            continue;
        }
        // A doubled brace was skipped above, so this one stands alone.
        if (c == '}') return false;
        const std::optional<Placeholder> p = ParsePlaceholder(format, i);
        if (!p || p->index >= argc) return false;
        // One short of the end, because the loop's own increment adds the last step.
        i = p->end - 1;
    }
    return true;
}

std::string FormatComposite(std::string_view format, std::span<const std::string> args) {
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        const std::optional<Placeholder> p = ParsePlaceholder(format, i);
        if (!p || p->index >= args.size()) {
            // Kept as written up to its closing brace (or to the end when there is none).
            const size_t close = format.find('}', i + 1);
            // The missing brace needs its own case: npos + 1 would wrap to 0.
            const size_t end = close == std::string_view::npos ? format.size() : close + 1;
            out.append(format.substr(i, end - i));
            i = end;
            continue;
        }
        const std::string& arg = args[p->index];
        const bool negative = !arg.empty() && arg[0] == '-';
        const size_t len = arg.size() - (negative ? 1 : 0);
        // The sign is not counted as a digit and goes before the zeros: "-7" with D3 has length 1,
        // so two zeros give "-007". Widths of 64 and more are ignored, which bounds what a format
        // text can make the output grow by.
        if (p->zeroPad > len && p->zeroPad < 64) {
            if (negative) out += '-';
            out.append(p->zeroPad - len, '0');
            out.append(arg, negative ? 1 : 0);
        } else {
            out += arg;
        }
        i = p->end;
    }
    return out;
}

}  // namespace Platform
