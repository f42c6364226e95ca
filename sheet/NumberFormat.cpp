#include "sheet/Workbook.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sheet {

namespace {

std::string groupedThousands(std::string digits) {
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(std::size_t(at), ",");
    return digits;
}

}  // namespace


std::optional<std::string> formatNumber(const std::string& value, const std::string& formatCode) {
    if (formatCode == "@") return value;
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    if (end == value.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    char text[64];
    if (formatCode == "General") {
        // A whole number as it is; anything else with the digits a double holds, trailing zeros dropped.
        if (std::fabs(v) < 1e15 && v == std::trunc(v)) {
            std::snprintf(text, sizeof text, "%.0f", v);
        } else {
            std::snprintf(text, sizeof text, "%.15g", v);
        }
        return std::string(text) == "-0" ? "0" : text;
    }
    const bool grouped = formatCode.starts_with("#,##");
    const std::string plain = grouped ? formatCode.substr(4) : formatCode;
    int decimals = -1;
    if (plain == "0") decimals = 0;
    else if (plain == "0.00") decimals = 2;
    if (decimals < 0 || std::fabs(v) >= 1e15) return std::nullopt;
    // Halves away from zero, as the spreadsheet rounds, not to even.
    const double scale = decimals == 2 ? 100.0 : 1.0;
    const double rounded = std::round(v * scale * (1 + 4 * DBL_EPSILON)) / scale;
    std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(rounded));
    std::string s = text;
    if (grouped) {
        const auto dot = s.find('.');
        s = groupedThousands(s.substr(0, dot)) + (dot == std::string::npos ? "" : s.substr(dot));
    }
    return (rounded < 0 ? "-" : "") + s;
}

}  // namespace sheet
