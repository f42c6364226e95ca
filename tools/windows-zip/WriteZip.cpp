// Packs a folder into the zip that Windows users get, with its Chinese names
// readable wherever they unpack it: each name is stored in code page 936
// (GBK), which Explorer on a Chinese Windows reads, of any version, and again
// in UTF-8 in the Unicode path field that 7-Zip, WinRAR and unzip read. A name
// that GBK cannot hold is stored in UTF-8 and marked so.
//   write_zip <zip> <folder>

#include <iconv.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The general-purpose flag that says a name is UTF-8, and the extra field that
// carries a UTF-8 name beside one in the old code page.
constexpr unsigned kUtf8Name = 0x800;
constexpr unsigned kUnicodePathField = 0x7075;

// iconv's conversion descriptor, closed with its owner.
class Conversion {
public:
    Conversion(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Conversion() {
        if (cd_ != iconv_t(-1)) iconv_close(cd_);
    }
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    std::optional<std::string> operator()(const std::string& text) const {
        if (cd_ == iconv_t(-1)) return std::nullopt;
        std::string in = text, out(text.size() * 2 + 4, '\0');
        char* inPtr = in.data();
        char* outPtr = out.data();
        std::size_t inLeft = in.size(), outLeft = out.size();
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1)) return std::nullopt;
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t cd_;
};

void put16(std::string& b, unsigned v) { b += char(v & 0xFF), b += char(v >> 8 & 0xFF); }
void put32(std::string& b, unsigned long v) { put16(b, unsigned(v & 0xFFFF)), put16(b, unsigned(v >> 16 & 0xFFFF)); }

// The Unicode path field: its version, the CRC of the name it stands beside, the UTF-8 name.
std::string unicodePathField(const std::string& storedName, const std::string& utf8Name) {
    std::string field;
    put16(field, kUnicodePathField);
    put16(field, unsigned(5 + utf8Name.size()));
    field += char(1);
    put32(field, crc32(0, reinterpret_cast<const Bytef*>(storedName.data()), uInt(storedName.size())));
    return field + utf8Name;
}

zip_fileinfo infoOf(const fs::path& file) {
    const auto written = fs::last_write_time(file);
    const std::time_t t = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(written)));
    std::tm local{};
    localtime_r(&t, &local);
    zip_fileinfo info{};
    info.tmz_date = {uInt(local.tm_sec), uInt(local.tm_min), uInt(local.tm_hour), uInt(local.tm_mday),
                     uInt(local.tm_mon), uInt(local.tm_year + 1900)};
    return info;
}

bool addFile(zipFile zip, const Conversion& toGbk, const fs::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return false;
    const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return (unsigned char)c < 0x80; });
    const std::optional<std::string> gbk = ascii ? std::optional<std::string>(name) : toGbk(name);
    const std::string stored = gbk ? *gbk : name;
    const std::string extra = gbk && !ascii ? unicodePathField(stored, name) : std::string();
    const zip_fileinfo info = infoOf(file);
    bool ok = zipOpenNewFileInZip4_64(zip, stored.c_str(), &info, extra.data(), uInt(extra.size()), extra.data(),
                                      uInt(extra.size()), nullptr, Z_DEFLATED, Z_BEST_COMPRESSION, 0, -MAX_WBITS,
                                      DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, gbk ? 0 : kUtf8Name,
                                      0) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zip, data.data(), unsigned(data.size())) == ZIP_OK;
    return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_zip <zip> <folder>\n");
        return 2;
    }
    const fs::path folder = fs::path(argv[2]).lexically_normal();
    const fs::path base = folder.has_filename() ? folder.parent_path() : folder.parent_path().parent_path();
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    const Conversion toGbk("CP936", "UTF-8");
    zipFile zip = zipOpen64(argv[1], APPEND_STATUS_CREATE);
    bool ok = zip != nullptr;
    for (const fs::path& file : files)
        ok = ok && addFile(zip, toGbk, file, file.lexically_relative(base).generic_string());
    ok = zip && zipClose(zip, nullptr) == ZIP_OK && ok;
    if (!ok) {
        std::fprintf(stderr, "write_zip: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
