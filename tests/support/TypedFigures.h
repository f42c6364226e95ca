#pragma once
// The figures of a page as a person types them: a long title that tests the
// title's edge, and numbers in every figure's label; or none at all.

#include <string>

#include "pages/PageDef.h"

namespace testing_support {

inline pages::FigureSource typedFigures(bool typed) {
    return [typed](pages::Field field) -> std::string {
        if (!typed) return {};
        switch (field) {
        case pages::Field::Title: return "景德镇手绘陶瓷马克杯 大容量办公室咖啡杯 情侣款礼盒装 送勺";
        case pages::Field::Price: return "128.00";
        case pages::Field::Sales: return "35620";
        case pages::Field::Deals: return "29871";
        case pages::Field::Reviews: return "18563";
        case pages::Field::Stock: return "1200";
        default: return {};
        }
    };
}

}  // namespace testing_support
