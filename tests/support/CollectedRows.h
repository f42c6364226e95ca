#pragma once
// An encoder that keeps what it is given: the picture put back together from
// its bands, how many bands came and the tallest of them.
#include <algorithm>

#include "picture/RowEncoder.h"

namespace testing_support {

class CollectedRows final : public picture::RowEncoder {
public:
    picture::Image take() { return rows_.take(); }

    int bands = 0, tallest = 0;

private:
    base::Done start(picture::Size size) override { return rows_.begin(size); }
    base::Done encode(const picture::Image& band, int rows) override {
        ++bands;
        tallest = std::max(tallest, band.height());
        return rows_.add(band, rows);
    }
    base::Outcome<base::Bytes> end() override { return rows_.finish(); }

    picture::ImageRows rows_;
};

}  // namespace testing_support
