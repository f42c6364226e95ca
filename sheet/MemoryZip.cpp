/*
 * Feeds minizip from a string through a table of file callbacks, so that a zip is opened, searched
 * and inflated without a file on disk. The constructor passes a Stream as minizip's opaque
 * pointer; the open callback returns that same pointer as the file handle, and reading, telling
 * and seeking share its position. read calls has first, because a successful lookup also makes the
 * entry it found the current one.
 */
#include "sheet/MemoryZip.h"

#include <algorithm>
#include <cstring>

namespace sheet {

namespace {

using Stream = MemoryZip::Stream;


voidpf openMemory(voidpf opaque, const void*, int) { return opaque; }
uLong readMemory(voidpf, voidpf stream, void* buf, uLong size) {
    auto* f = static_cast<Stream*>(stream);
    // Capping the position at the size keeps this unsigned subtraction from wrapping. With 10
    // bytes and the position at 8, a request for 5 copies 2.
    const ZPOS64_T left = f->bytes->size() - std::min<ZPOS64_T>(f->at, f->bytes->size());
    const uLong n = static_cast<uLong>(std::min<ZPOS64_T>(size, left));
    std::memcpy(buf, f->bytes->data() + f->at, n);
    f->at += n;
    return n;
}
uLong writeMemory(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T tellMemory(voidpf, voidpf stream) { return static_cast<Stream*>(stream)->at; }
long seekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* f = static_cast<Stream*>(stream);
    const ZPOS64_T size = f->bytes->size();
    ZPOS64_T to = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: to = offset; break;
    case ZLIB_FILEFUNC_SEEK_CUR: to = f->at + offset; break;
    case ZLIB_FILEFUNC_SEEK_END: to = size + offset; break;
    default: return -1;
    }
    // One test guards both ends: a move to before the start wraps round to a huge unsigned number
    // and is refused too. The position just past the last byte is allowed.
    if (to > size) return -1;
    f->at = to;
    return 0;
}
int closeMemory(voidpf, voidpf) { return 0; }
int errorMemory(voidpf, voidpf) { return 0; }

}  // namespace

// The Stream lives on the heap, so its address stays good for the callbacks even if the MemoryZip
// is moved.
MemoryZip::MemoryZip(const std::string& bytes) : stream_(std::make_unique<Stream>(Stream{&bytes})) {
    zlib_filefunc64_def functions{};
    functions.zopen64_file = openMemory;
    functions.zread_file = readMemory;
    functions.zwrite_file = writeMemory;
    functions.ztell64_file = tellMemory;
    functions.zseek64_file = seekMemory;
    functions.zclose_file = closeMemory;
    functions.zerror_file = errorMemory;
    functions.opaque = stream_.get();
    zip_.reset(unzOpen2_64("", &functions));
}

bool MemoryZip::has(const std::string& name) const {
    if (!zip_) return false;
    if (unzLocateFile(zip_.get(), name.c_str(), 2 /* case-insensitive */) == UNZ_OK) return true;
    // Some writers separate a part's folders with backslashes.
    std::string backslashed = name;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    return backslashed != name && unzLocateFile(zip_.get(), backslashed.c_str(), 2) == UNZ_OK;
}

base::Outcome<std::string> MemoryZip::read(const std::string& name, std::size_t maxBytes) const {
    using Kind = base::Problem::Kind;
    const auto broken = [&] { return base::problem(Kind::Damaged, "无法解压 " + name); };
    unzFile zip = zip_.get();
    // This also covers a zip that did not open: has is false then, so the null handle goes no
    // further.
    if (!has(name)) return base::problem(Kind::NotFound, "没有 " + name);
    if (unzOpenCurrentFile(zip) != UNZ_OK) return broken();
    std::string out;
    char buffer[65536];
    for (;;) {
        const int n = unzReadCurrentFile(zip, buffer, sizeof buffer);
        if (n < 0) {
            unzCloseCurrentFile(zip);
            return broken();
        }
        if (n == 0) break;
        // Tested before appending, so the result cannot outgrow the limit; a part of exactly
        // maxBytes passes.
        if (out.size() + std::size_t(n) > maxBytes) {
            unzCloseCurrentFile(zip);
            return base::problem(Kind::TooLarge, name + " 解压后太大");
        }
        out.append(buffer, std::size_t(n));
    }
    // minizip compares the checksum on closing a fully read entry, so a part that inflated without
    // error can still turn out damaged here.
    if (unzCloseCurrentFile(zip) != UNZ_OK) return broken();
    return out;
}

}  // namespace sheet
