#pragma once
// The product picture a request names, read once for the rows that share it.

#include "base/Bytes.h"
#include "base/Outcome.h"
#include "batch/PageRequest.h"
#include "pages/PageDef.h"

namespace batch {

// The picture a request names, read whole and known to be of a format shown;
// null bytes when it names none.
using PagePicture = base::Outcome<base::SharedBytes>;
PagePicture readPagePicture(const PageRequest& request);
// The picture's path as a message shows it: the system's separators, cut when very long.
std::string shownPicturePath(const PageRequest& request);
// "图片 杯子.jpg 不能显示：<why>。", of the kind of `why`.
base::Problem pictureNotShown(const PageRequest& request, const base::Problem& why);

// Starts decoding the picture for the page's picture box on a thread of its
// own, so that it is ready when the page is made.
void decodeAheadFor(const PageRequest& request, const PagePicture& picture);

// Keeps the picture decoded for the page's picture box at the page's scale, for
// the rows that share it (of an animation, its first frame); why it cannot be
// shown, when it cannot.
base::Done keepDecodedFor(const pages::PageDef& page, const base::SharedBytes& bytes, double scale);

}  // namespace batch
