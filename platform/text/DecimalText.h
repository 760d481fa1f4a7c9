#pragma once
// The default text of a floating-point number, as labels and converters show it: the shortest
// decimal that reads back as the same value of its own type, written plainly for magnitudes from
// 1e-5 up to (not including) 1e15 and with an exponent beyond ("250", "0.1", "0.00001",
// "1e+15", "2.5e-06"). Locale-independent; zero is "0", not-a-number "nan", infinities "inf"
// and "-inf".
#include <string>

namespace Platform {

[[nodiscard]] std::string DecimalText(float value);
[[nodiscard]] std::string DecimalText(double value);

}  // namespace Platform
