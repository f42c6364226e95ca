#include "shell/ProductPicture.h"

namespace shell {

void ProductPicture::replace(platform::Bytes bytes) {
    // The old bytes go with the swap's temporary, so only the new ones stay held.
    platform::SharedBytes(bytes.empty() ? nullptr : platform::share(std::move(bytes))).swap(bytes_);
}

void ProductPicture::replaceShared(platform::SharedBytes bytes) {
    if (bytes && bytes->empty()) bytes.reset();
    bytes.swap(bytes_);
}

void ProductPicture::release() { platform::SharedBytes().swap(bytes_); }

const platform::Bytes& ProductPicture::bytes() const {
    static const platform::Bytes none;
    return bytes_ ? *bytes_ : none;
}

ProductPicture& productPicture() {
    static ProductPicture picture;
    return picture;
}

}  // namespace shell
