/*
 * Writes small bitmaps to a temporary folder and reads them back through cli::readPagePicture, to
 * pin down when two reads hand out the same bytes. Steps build on each other: later reads are
 * compared with the pointers of earlier ones, so their order matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Fixtures.h"
#include "cli/RenderPage.h"

namespace fs = std::filesystem;

namespace {

void write(const fs::path& path, const fixtures::Bytes& bytes) {
    // The stream is a temporary, so it is flushed and closed when this statement ends, before any
    // read follows.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

cli::PagePicture read(const fs::path& path) {
    cli::PageRequest request;
    request.picture = path.string();
    return cli::readPagePicture(request);
}

}  // namespace

TEST(PictureRead, AFileReadForOneRowIsSharedWithTheNextUntilItChanges) {
    const fs::path dir = fs::temp_directory_path() / ("mockshot-read-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir);
    const auto red = [](int, int) { return 0xFFFF0000u; };
    write(dir / "photo.bmp", fixtures::bmp(40, 30, red));
    const cli::PagePicture first = read(dir / "photo.bmp");
    // Stops here on failure, since two null results would also compare equal below.
    ASSERT_TRUE(first.bytes) << first.error;
    EXPECT_EQ(read(dir / "photo.bmp").bytes, first.bytes) << "read again";
    // Another name for the same file is the same file.
    fs::create_hard_link(dir / "photo.bmp", dir / "same.bmp");
    EXPECT_EQ(read(dir / "same.bmp").bytes, first.bytes);
    // A file written anew is read anew.
    write(dir / "photo.bmp", fixtures::bmp(41, 30, red));
    const cli::PagePicture changed = read(dir / "photo.bmp");
    ASSERT_TRUE(changed.bytes);
    EXPECT_NE(changed.bytes, first.bytes);
    EXPECT_EQ(changed.bytes->size(), fixtures::bmp(41, 30, red).size());
    // What is kept is bounded: after more files than are kept, the first is read anew.
    for (int i = 0; i < 8; ++i) {
        write(dir / ("other-" + std::to_string(i) + ".bmp"), fixtures::bmp(10 + i, 10, red));
        ASSERT_TRUE(read(dir / ("other-" + std::to_string(i) + ".bmp")).bytes);
    }
    const cli::PagePicture later = read(dir / "photo.bmp");
    // photo.bmp is unchanged since the last read, so a new pointer means its entry gave way to
    // other-0 to other-7; equal contents show the picture is the same.
    EXPECT_NE(later.bytes, changed.bytes);
    EXPECT_EQ(*later.bytes, *changed.bytes);
    fs::remove_all(dir);
}
