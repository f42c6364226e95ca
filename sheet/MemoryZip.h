#pragma once
// A zip held in memory, read with minizip: each part inflated within a size,
// counting what comes out rather than trusting the size the zip declares.

#include <memory>
#include <string>

#include <minizip/unzip.h>

#include "base/Outcome.h"

namespace sheet {

class MemoryZip {
public:
    // `bytes` must outlive the zip.
    explicit MemoryZip(const std::string& bytes);
    // False when the bytes are no zip that can be read.
    bool opened() const { return zip_ != nullptr; }
    // Names are matched without regard to case, and to slashes written as backslashes.
    bool has(const std::string& name) const;
    // One part, inflated, of at most `maxBytes`; or why not: a part that is
    // not there (NotFound), cannot be inflated (Damaged), or is larger (TooLarge).
    base::Outcome<std::string> read(const std::string& name, std::size_t maxBytes) const;

    // Where minizip's file functions find the bytes, and how far they have read.
    struct Stream {
        const std::string* bytes;
        ZPOS64_T at = 0;
    };

private:
    struct Closer {
        void operator()(unzFile z) const { unzClose(z); }
    };
    std::unique_ptr<Stream> stream_;  // where minizip's calls find the bytes: it must not move
    std::unique_ptr<std::remove_pointer_t<unzFile>, Closer> zip_;
};

}  // namespace sheet
