#include "batch/PageRequest.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "gui/Scale.h"
#include "gui/WindowDef.h"

namespace batch {

std::string& valueOf(PageRequest& page, pages::Field field) {
    switch (field) {
    case pages::Field::Market: return page.market;
    case pages::Field::Title: return page.title;
    case pages::Field::Price: return page.price;
    case pages::Field::Sales: return page.sales;
    case pages::Field::Deals: return page.deals;
    case pages::Field::Reviews: return page.reviews;
    case pages::Field::Stock: return page.stock;
    case pages::Field::Picture: return page.picture;
    case pages::Field::Output: return page.output;
    }
    return page.output;  // every field is listed above
}

std::optional<double> scaleNamed(const std::string& text) {
    // Digits with at most one point among them: no sign, exponent or word;
    // hundredths at the finest, so that a page's rows and the tables' meet
    // every few rows (a band of a save starts on both).
    const std::size_t point = text.find('.');
    if (text.empty() || text.size() > 16 || text.find_first_not_of("0123456789.") != std::string::npos ||
        (point != std::string::npos && text.find('.', point + 1) != std::string::npos) || text == ".")
        return std::nullopt;
    if (point != std::string::npos && text.find_first_not_of('0', std::min(point + 3, text.size())) != std::string::npos)
        return std::nullopt;
    double scale = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (!(scale >= gui::kMinScale && scale <= gui::kMaxScale)) return std::nullopt;
    // The hundredths, as one division makes them: the same double whatever was written.
    return std::round(scale * 100) / 100;
}

std::string scaleText(double scale) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, scale, std::chars_format::fixed);
    return error == std::errc() ? std::string(text, end) : std::string("1");
}

const std::string& valueOf(const PageRequest& page, pages::Field field) {
    return valueOf(const_cast<PageRequest&>(page), field);
}

}  // namespace batch
