/*
 * Checks that batch::readPagePicture itself remembers files between calls, by reading small
 * bitmaps from a temporary folder and comparing the buffers it returns. Equal pointers mean a
 * buffer was shared; different ones mean the file was read again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Fixtures.h"
#include "batch/RenderPage.h"

namespace fs = std::filesystem;

namespace {

void write(const fs::path& path, const fixtures::Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Each call makes a new request, so nothing but the path links one read to the next.
batch::PagePicture read(const fs::path& path) {
    batch::PageRequest request;
    request.picture = path.string();
    return batch::readPagePicture(request);
}

}  // namespace

TEST(PictureRead, AFileReadForOneRowIsSharedWithTheNextUntilItChanges) {
    const fs::path dir = fs::temp_directory_path() / ("mockshot-read-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir);
    const auto red = [](int, int) { return 0xFFFF0000u; };
    write(dir / "photo.bmp", fixtures::bmp(40, 30, red));
    const batch::PagePicture first = read(dir / "photo.bmp");
    // Success alone is not enough: the outcome can hold a null buffer, which the comparisons below
    // would take for sharing.
    ASSERT_TRUE(first && *first) << first.why();
    EXPECT_EQ(*read(dir / "photo.bmp"), *first) << "read again";
    // Another name for the same file is the same file.
    fs::create_hard_link(dir / "photo.bmp", dir / "same.bmp");
    EXPECT_EQ(*read(dir / "same.bmp"), *first);
    // A file written anew is read anew.
    write(dir / "photo.bmp", fixtures::bmp(41, 30, red));
    const batch::PagePicture changed = read(dir / "photo.bmp");
    ASSERT_TRUE(changed && *changed);
    // `first` still holds the old buffer, so the new one cannot have been given its address by
    // chance.
    EXPECT_NE(*changed, *first);
    EXPECT_EQ((*changed)->size(), fixtures::bmp(41, 30, red).size());
    // What is kept is bounded: after more files than are kept, the first is read anew.
    for (int i = 0; i < 8; ++i) {
        write(dir / ("other-" + std::to_string(i) + ".bmp"), fixtures::bmp(10 + i, 10, red));
        ASSERT_TRUE(read(dir / ("other-" + std::to_string(i) + ".bmp")));
    }
    const batch::PagePicture later = read(dir / "photo.bmp");
    EXPECT_NE(*later, *changed);
    // A different buffer with the same bytes: the file was read again, not changed.
    EXPECT_EQ(**later, **changed);
    fs::remove_all(dir);
}
