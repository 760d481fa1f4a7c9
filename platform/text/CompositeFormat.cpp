#include "platform/text/CompositeFormat.h"

#include <cmath>
#include <cstdio>

namespace Platform {

std::string ToText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Shortest text that reads back to the same value, as the original runtime prints floats.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string FormatComposite(std::string_view format, std::span<const std::string> args) {
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            i += 2;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        size_t close = format.find('}', i + 1);
        if (close == std::string_view::npos) {
            out.append(format.substr(i));
            break;
        }
        std::string_view inner = format.substr(i + 1, close - i - 1);
        size_t index = 0;
        auto [p, ec] = std::from_chars(inner.data(), inner.data() + inner.size(), index);
        bool ok = ec == std::errc() && p != inner.data() && index < args.size();
        std::string_view rest(p, inner.data() + inner.size() - p);
        if (ok && !rest.empty() && rest[0] != ':' && rest[0] != ',') ok = false;
        if (!ok) {
            out.append(format.substr(i, close - i + 1));
        } else {
            const std::string& arg = args[index];
            size_t width = 0;
            size_t colon = rest.find(':');
            if (colon != std::string_view::npos && colon + 1 < rest.size() &&
                (rest[colon + 1] == 'D' || rest[colon + 1] == 'd')) {
                std::string_view digits = rest.substr(colon + 2);
                std::from_chars(digits.data(), digits.data() + digits.size(), width);
            }
            bool negative = !arg.empty() && arg[0] == '-';
            size_t len = arg.size() - (negative ? 1 : 0);
            if (width > len && width < 64) {
                if (negative) out += '-';
                out.append(width - len, '0');
                out.append(arg, negative ? 1 : 0);
            } else {
                out += arg;
            }
        }
        i = close + 1;
    }
    return out;
}

}  // namespace Platform
