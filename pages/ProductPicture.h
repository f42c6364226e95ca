#pragma once
// The raw bytes of the picture file loaded last, or nothing. The program never
// parses them here. The bytes never change once held, so a page's picture box
// shares them instead of copying a file that may be hundreds of megabytes.

#include <memory>

#include "base/Bytes.h"
#include "picture/Image.h"

namespace pages {

class ProductPicture {
public:
    // Frees what was held and holds `bytes` instead, even when they are empty.
    // Nothing is copied: the vector's buffer is what the picture holds.
    void replace(base::Bytes bytes);
    // The same with bytes already shared: the picture holds that very buffer,
    // and with them, where a run has decoded them already for the page's box at
    // the scale it is drawn at, that decode, which the box then takes as it is.
    void replaceShared(base::SharedBytes bytes, std::shared_ptr<const picture::Image> decoded = nullptr);
    // Lets go of what is held; afterwards the picture holds nothing. A picture
    // box that shares the bytes keeps them until it lets go too.
    void release();

    const base::Bytes& bytes() const;
    const base::SharedBytes& shared() const { return bytes_; }
    const std::shared_ptr<const picture::Image>& decoded() const { return decoded_; }
    bool empty() const { return !bytes_ || bytes_->empty(); }

private:
    base::SharedBytes bytes_;
    std::shared_ptr<const picture::Image> decoded_;
};

// The one picture of the process, owned by the shell for the whole run.
ProductPicture& productPicture();

}  // namespace pages
