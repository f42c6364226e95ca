#include "pages/ProductPicture.h"

namespace pages {

void ProductPicture::replace(base::Bytes bytes) {
    // The old bytes go with the swap's temporary, so only the new ones stay held.
    decoded_.reset();
    base::SharedBytes(bytes.empty() ? nullptr : base::share(std::move(bytes))).swap(bytes_);
}

void ProductPicture::replaceShared(base::SharedBytes bytes, std::shared_ptr<const picture::Image> decoded) {
    if (bytes && bytes->empty()) bytes.reset();
    decoded_ = bytes ? std::move(decoded) : nullptr;
    bytes.swap(bytes_);
}

void ProductPicture::release() {
    decoded_.reset();
    base::SharedBytes().swap(bytes_);
}

const base::Bytes& ProductPicture::bytes() const {
    static const base::Bytes none;
    return bytes_ ? *bytes_ : none;
}

ProductPicture& productPicture() {
    static ProductPicture picture;
    return picture;
}

}  // namespace pages
