#pragma once
// The product pictures of a run's pages: each file read once, and decoded once,
// for the rows that share it.

#include <future>
#include <memory>

#include "base/BoundedCache.h"
#include "base/Bytes.h"
#include "base/Outcome.h"
#include "batch/PageRequest.h"
#include "os/FileIO.h"
#include "pages/PageDef.h"
#include "picture/Image.h"
#include "picture/Refusal.h"

namespace batch {

// The picture a request names, read whole and known to be of a format shown;
// null bytes when it names none.
using PagePicture = base::Outcome<base::SharedBytes>;
// A picture decoded for a page's picture box at the page's scale.
using BoxPicture = std::shared_ptr<const picture::Image>;

// The picture's path as a message shows it: the system's separators, cut when very long.
std::string shownPicturePath(const PageRequest& request);
// "图片 杯子.jpg 不能显示：<why>。", of the kind of `why`.
base::Problem pictureNotShown(const PageRequest& request, const base::Problem& why);

// What a run keeps of its pictures, owned by the run: the files read last, by
// what they are rather than by the name a row gives (a changed file is read
// again), their decodes, and one decode started ahead on a thread of its own.
// Bounded: kKept of each, their files' bytes up to kKeptBytes in all (a larger
// file is read and decoded, and not kept). Used from one thread.
class PagePictures {
public:
    static constexpr std::size_t kKept = 4;
    static constexpr std::size_t kKeptBytes = 128u << 20;

    PagePictures();
    ~PagePictures();
    PagePictures(const PagePictures&) = delete;
    PagePictures& operator=(const PagePictures&) = delete;

    PagePicture read(const PageRequest& request);
    // Starts decoding the picture for the page's picture box, so that it is
    // ready when the page is made (an animation plays from its bytes: nothing).
    void decodeAhead(const PageRequest& request, const PagePicture& picture);
    // The picture as the page's box shows it at the page's scale (of an
    // animation, its first frame), or why it cannot be shown.
    base::Outcome<BoxPicture> decoded(const pages::PageDef& page, const base::SharedBytes& bytes, double scale);

private:
    struct Decode {
        base::SharedBytes bytes;  // held, so that no other file takes its address
        picture::Size target;
        bool operator==(const Decode&) const = default;
    };
    struct Ahead {
        Decode what;
        std::future<picture::Decoded> result;
    };

    base::BoundedCache<os::FileIdentity, base::SharedBytes> files_;
    base::BoundedCache<Decode, base::Outcome<BoxPicture>> decodes_;
    Ahead ahead_;
};

}  // namespace batch
