// What a run keeps of its pictures: each file read once and decoded once for
// the rows that share it, and a decode started ahead.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "Fixtures.h"
#include "batch/PagePicture.h"
#include "gui/PicturePlayer.h"
#include "picture/Picture.h"

namespace fs = std::filesystem;

namespace {

void write(const fs::path& path, const fixtures::Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

batch::PageRequest requestFor(const fs::path& path) {
    batch::PageRequest request;
    request.market = "velora";
    request.picture = path.string();
    return request;
}

bool samePixels(const picture::Image& a, const picture::Image& b) {
    return a.size() == b.size() &&
           std::memcmp(a.row(0), b.row(0), std::size_t(a.stride()) * a.height() * sizeof(picture::Pixel)) == 0;
}

// The picture decoded now, as Velora's box shows it at the scale.
picture::Image decodedNow(const base::SharedBytes& bytes, double scale) {
    const gui::ControlDef& box = *gui::findControl(pages::veloraPage().window, pages::veloraPage().pictureBox);
    return picture::decodeForBox(bytes->data(), bytes->size(), gui::pictureArea(box.width, box.height, scale)).value();
}

}  // namespace

TEST(PagePictures, AFileReadForOneRowIsSharedWithTheNextUntilItChanges) {
    const fs::path dir = fs::temp_directory_path() / ("mockshot-read-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir);
    batch::PagePictures pictures;
    const auto read = [&](const fs::path& path) { return pictures.read(requestFor(path)); };
    const auto red = [](int, int) { return 0xFFFF0000u; };
    write(dir / "photo.bmp", fixtures::bmp(40, 30, red));
    const batch::PagePicture first = read(dir / "photo.bmp");
    ASSERT_TRUE(first && *first) << first.why();
    EXPECT_EQ(*read(dir / "photo.bmp"), *first) << "read again";
    // Another name for the same file is the same file.
    fs::create_hard_link(dir / "photo.bmp", dir / "same.bmp");
    EXPECT_EQ(*read(dir / "same.bmp"), *first);
    // A file written anew is read anew.
    write(dir / "photo.bmp", fixtures::bmp(41, 30, red));
    const batch::PagePicture changed = read(dir / "photo.bmp");
    ASSERT_TRUE(changed && *changed);
    EXPECT_NE(*changed, *first);
    EXPECT_EQ((*changed)->size(), fixtures::bmp(41, 30, red).size());
    // What is kept is bounded: after more files than are kept, the first is read anew.
    for (int i = 0; i < 8; ++i) {
        write(dir / ("other-" + std::to_string(i) + ".bmp"), fixtures::bmp(10 + i, 10, red));
        ASSERT_TRUE(read(dir / ("other-" + std::to_string(i) + ".bmp")));
    }
    const batch::PagePicture later = read(dir / "photo.bmp");
    EXPECT_NE(*later, *changed);
    EXPECT_EQ(**later, **changed);
    // Another run keeps its own: nothing is shared between runs.
    batch::PagePictures another;
    EXPECT_NE(*another.read(requestFor(dir / "photo.bmp")), *later);
    fs::remove_all(dir);
}

// The rows that share a photo share its decode: the same pixels, not decoded
// again; the same bytes in another buffer, or at another scale, are decoded anew.
TEST(PagePictures, APhotoIsDecodedOnceForTheRowsThatShareIt) {
    const auto photo = base::share(fixtures::photoLike(800, 600));
    const pages::PageDef& page = pages::veloraPage();
    batch::PagePictures pictures;
    const batch::BoxPicture once = pictures.decoded(page, photo, 1).value();
    ASSERT_NE(once, nullptr);
    EXPECT_TRUE(samePixels(*once, decodedNow(photo, 1)));
    EXPECT_EQ(pictures.decoded(page, photo, 1).value(), once) << "decoded again";
    const batch::BoxPicture copy = pictures.decoded(page, base::share(base::Bytes(*photo)), 1).value();
    EXPECT_NE(copy, once);
    EXPECT_TRUE(samePixels(*copy, *once));
    const batch::BoxPicture sharp = pictures.decoded(page, photo, 2).value();
    EXPECT_TRUE(samePixels(*sharp, decodedNow(photo, 2)));
    EXPECT_EQ(pictures.decoded(page, photo, 1).value(), once) << "still kept";
    // Bytes that show nothing say why, and are kept so too.
    const auto junk = base::share(base::Bytes{'n', 'o', 'p', 'e'});
    EXPECT_TRUE(pictures.decoded(page, junk, 1).failedWith(base::Problem::Kind::Unsupported));
}

// A decode started ahead is the decode made now, whatever else was asked for meanwhile.
TEST(PagePictures, ADecodeAheadGivesWhatADecodeNowGives) {
    const auto photo = base::share(fixtures::photoLike(800, 600));
    const auto other = base::share(fixtures::bmp(64, 48, [](int x, int) { return x < 32 ? 0xFFFF0000u : 0xFF0000FFu; }));
    const picture::Image now = decodedNow(photo, 1);
    const struct {
        const char* name;
        base::SharedBytes ahead;
        double scale;
    } cases[] = {
        {"the same bytes and scale", photo, 1},
        {"another scale", photo, 2},
        {"other bytes", other, 1},
        {"a copy of the bytes", base::share(base::Bytes(*photo)), 1},
        {"no bytes", nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        batch::PagePictures pictures;
        batch::PageRequest request = requestFor("photo.jpg");
        request.scale = c.scale;
        pictures.decodeAhead(request, batch::PagePicture(c.ahead));
        const batch::BoxPicture shown = pictures.decoded(pages::veloraPage(), photo, 1).value();
        EXPECT_TRUE(samePixels(*shown, now));
        EXPECT_EQ(pictures.decoded(pages::veloraPage(), photo, 1).value(), shown);
    }
}
