#include "picture/Picture.h"

#include "picture/Decoders.h"
#include "picture/GifAnimation.h"
#include "picture/Resize.h"

#include <algorithm>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <utility>

namespace picture {

Decoded decodePicture(const std::uint8_t* data, std::size_t size, Size target) {
    switch (recognise(data, size)) {
    case PictureFormat::Bmp: return decodeBmp(data, size, target);
    case PictureFormat::Jpeg: return decodeJpeg(data, size, target);
    case PictureFormat::Icon:
    case PictureFormat::Cursor: return decodeIcon(data, size, target);
    case PictureFormat::Gif: return decodeGifFirstFrame(data, size, target);
    case PictureFormat::Pcx8:
    case PictureFormat::Pcx1: return decodePcx(data, size, target);
    case PictureFormat::Png: return decodePng(data, size, target);
    case PictureFormat::Webp: return decodeWebp(data, size, target);
    case PictureFormat::None: break;
    }
    return notAPictureShown(data, size);
}

namespace {

struct Ahead {
    std::mutex lock;
    base::SharedBytes bytes;  // held until the result is taken, so the buffer cannot be reused meanwhile
    Size target;
    std::future<Decoded> result;
};

Ahead& ahead() {
    static Ahead a;
    return a;
}

// The decodes kept, the latest first; each holds its bytes so that their address stays theirs.
struct Kept {
    base::SharedBytes bytes;
    Size target;
    Decoded decoded;
};
struct KeptDecodes {
    std::mutex lock;
    std::deque<Kept> kept;
};
KeptDecodes& keptDecodes() {
    static KeptDecodes k;
    return k;
}

// At the box's very size: a box shows it as it is, and whatever rows share it
// are not scaled again a page. Should the memory for that not be had, the box
// scales what was decoded.
Decoded decodeExact(const std::uint8_t* data, std::size_t size, Size box) {
    Decoded decoded = decodePicture(data, size, box);
    if (!decoded || box.isEmpty() || decoded->size() == box) return decoded;
    Image exact = resized(*decoded, box);
    if (exact.isNull()) return decoded;
    return exact;
}

base::Done doneOf(const Decoded& decoded) { return decoded ? base::Done() : base::Done(decoded.problem()); }

}  // namespace

void decodeAhead(base::SharedBytes bytes, Size target) {
    if (!bytes || bytes->empty()) return;
    std::future<Decoded> result = std::async(std::launch::async, [bytes, target] {
        return decodeExact(bytes->data(), bytes->size(), target);
    });
    std::future<Decoded> replaced;
    {
        Ahead& a = ahead();
        std::lock_guard hold(a.lock);
        replaced = std::exchange(a.result, std::move(result));
        a.bytes = std::move(bytes);
        a.target = target;
    }
    // A decode that nobody took ends here, outside the lock.
}

base::Done keepDecoded(base::SharedBytes bytes, Size target) {
    if (!bytes || bytes->empty()) return notAPictureShown(nullptr, 0);
    KeptDecodes& k = keptDecodes();
    {
        std::lock_guard hold(k.lock);
        for (auto it = k.kept.begin(); it != k.kept.end(); ++it)
            if (it->bytes == bytes && it->target == target) {
                std::rotate(k.kept.begin(), it, std::next(it));
                return doneOf(k.kept.front().decoded);
            }
    }
    Decoded decoded = decodeForBox(bytes->data(), bytes->size(), target);
    const base::Done done = doneOf(decoded);
    if (bytes->size() > kKeptBytes) return done;
    std::lock_guard hold(k.lock);
    k.kept.push_front({std::move(bytes), target, std::move(decoded)});
    std::size_t held = 0;
    for (const Kept& kept : k.kept) held += kept.bytes->size();
    while (k.kept.size() > kKeptDecodes || held > kKeptBytes) {
        held -= k.kept.back().bytes->size();
        k.kept.pop_back();
    }
    return done;
}

Decoded decodeForBox(const std::uint8_t* data, std::size_t size, Size box) {
    {
        KeptDecodes& k = keptDecodes();
        std::lock_guard hold(k.lock);
        for (const Kept& kept : k.kept)
            if (kept.bytes->data() == data && kept.bytes->size() == size && kept.target == box) return kept.decoded;
    }
    std::future<Decoded> early;
    base::SharedBytes held;
    {
        Ahead& a = ahead();
        std::lock_guard hold(a.lock);
        if (a.result.valid() && a.bytes->data() == data && a.bytes->size() == size && a.target == box) {
            early = std::move(a.result);
            held = std::move(a.bytes);
        }
    }
    return early.valid() ? early.get() : decodeExact(data, size, box);
}

}  // namespace picture
