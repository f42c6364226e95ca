#include "pages/ProductPicture.h"

namespace pages {

void ProductPicture::replace(base::Bytes bytes) {
    // The old bytes go with the swap's temporary, so only the new ones stay held.
    base::SharedBytes(bytes.empty() ? nullptr : base::share(std::move(bytes))).swap(bytes_);
}

void ProductPicture::replaceShared(base::SharedBytes bytes) {
    if (bytes && bytes->empty()) bytes.reset();
    bytes.swap(bytes_);
}

void ProductPicture::release() { base::SharedBytes().swap(bytes_); }

const base::Bytes& ProductPicture::bytes() const {
    static const base::Bytes none;
    return bytes_ ? *bytes_ : none;
}

ProductPicture& productPicture() {
    static ProductPicture picture;
    return picture;
}

}  // namespace pages
