// The choices kept from run to run: each value comes back as it was written,
// in Chinese too, and a key never written, or a store that cannot be read, gives none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "os/Settings.h"

namespace {

class Settings : public ::testing::Test {
protected:
#ifndef _WIN32
    // A configuration folder of the test's own: the tests run side by side.
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("mockshot-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
#endif
};

TEST_F(Settings, AValueWrittenIsReadBackAndOthersStayAsTheyWere) {
    EXPECT_EQ(os::readSetting("test.never"), "");
    ASSERT_TRUE(os::writeSetting("test.format", "png"));
    ASSERT_TRUE(os::writeSetting("test.folder", "D:\\截图\\杯子"));
    EXPECT_EQ(os::readSetting("test.format"), "png");
    ASSERT_TRUE(os::writeSetting("test.format", "bmp"));
    EXPECT_EQ(os::readSetting("test.format"), "bmp");
    EXPECT_EQ(os::readSetting("test.folder"), "D:\\截图\\杯子");
    EXPECT_EQ(os::readSetting("test.never"), "");
}

#ifndef _WIN32
TEST_F(Settings, AFileOfAnythingElseGivesNoValues) {
    std::filesystem::create_directories(folder / "mockshot");
    std::ofstream(folder / "mockshot" / "settings", std::ios::binary) << std::string("\0\xff=\n=png\nno equals\n", 19);
    EXPECT_EQ(os::readSetting("test.format"), "");
    ASSERT_TRUE(os::writeSetting("test.format", "jpg"));
    EXPECT_EQ(os::readSetting("test.format"), "jpg");
}
#endif

}  // namespace
