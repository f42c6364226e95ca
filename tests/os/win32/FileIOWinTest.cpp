// Whole-file reading and writing on Windows: Chinese names, replacing, keeping,
// read-only files, and nothing left behind.
#include <gtest/gtest.h>

#include <windows.h>

#include "os/FileIO.h"
#include "os/Paths.h"
#include "os/win32/Text.h"

namespace {

using base::Bytes;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Each test starts with its folder made and ends with it emptied and removed. The listing helper
// serves both the checks and the clean-up.
class FileIOWin : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t base[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, base), 0u);
        // GetTempPathW ends its result with a backslash, so the name is added directly. The
        // process id keeps test processes running side by side apart, and the Chinese part puts
        // every path built from it through the conversion between UTF-8 and UTF-16.
        folder = os::narrow(base) + "mockshot-测试-" + std::to_string(GetCurrentProcessId());
        ASSERT_TRUE(os::makeFolders(folder));
    }
    void TearDown() override {
        for (const std::string& name : names()) {
            const std::wstring p = os::widen(path(name));
            // DeleteFileW refuses a read-only file, and one test leaves such a file behind.
            SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
            // DeleteFileW fails on a folder, which is then removed as one; that works while the
            // folder is empty.
            if (!DeleteFileW(p.c_str())) RemoveDirectoryW(p.c_str());
        }
        RemoveDirectoryW(os::widen(folder).c_str());
    }
    std::string path(const std::string& name) const { return folder + "\\" + name; }
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        WIN32_FIND_DATAW found;
        const HANDLE h = FindFirstFileW(os::widen(folder + "\\*").c_str(), &found);
        // A search that could not start has no handle to close.
        if (h == INVALID_HANDLE_VALUE) return all;
        // FindFirstFileW has already filled in the first entry, so it is taken before asking for
        // the next.
        do {
            const std::string name = os::narrow(found.cFileName);
            if (name != "." && name != "..") all.push_back(name);
        } while (FindNextFileW(h, &found));
        FindClose(h);
        std::sort(all.begin(), all.end());
        return all;
    }
    // A failed read gives "", so the tests compare with contents that are not empty.
    std::string read(const std::string& name) const {
        const base::Outcome<Bytes> b = os::readWholeFile(path(name));
        return b ? std::string(b->begin(), b->end()) : std::string();
    }

    std::string folder;
};

TEST_F(FileIOWin, ChineseNamesAreWrittenReplacedAndReadBack) {
    EXPECT_TRUE(os::writeFileAtomic(path("商品页.jpg"), bytesOf("first")));
    EXPECT_EQ(read("商品页.jpg"), "first");
    EXPECT_TRUE(os::writeFileAtomic(path("商品页.jpg"), bytesOf("second, longer")));
    EXPECT_EQ(read("商品页.jpg"), "second, longer");
    // One name after two saves: the second replaced the first and no temporary stayed.
    EXPECT_EQ(names(), std::vector<std::string>{"商品页.jpg"});
}

TEST_F(FileIOWin, DeferredWritesAreWholeAndSyncedTogether) {
    for (const char* name : {"页1.jpg", "页2.jpg"})
        ASSERT_TRUE(os::writeFileAtomic(path(name), bytesOf(name), os::Existing::Keep,
                                              os::Durability::Deferred));
    // Read before the sync: a deferred file is already whole and under its name.
    EXPECT_EQ(read("页2.jpg"), "页2.jpg");
    EXPECT_TRUE(os::syncWritten({path("页1.jpg"), path("页2.jpg")}));
    EXPECT_EQ(names(), (std::vector<std::string>{"页1.jpg", "页2.jpg"}));
    // A file that is not there makes the sync fail instead of being passed over.
    EXPECT_FALSE(os::syncWritten({path("没有这页.jpg")}));
}

// Past the old limit of 260 characters: folders made, a page written, read,
// found and replaced, whether the path is given whole or from the current folder.
TEST_F(FileIOWin, PathsPastTheOldLimitWork) {
    // 6 Chinese characters and 70 letters are 76 UTF-16 units, well under the limit of 255 for one
    // name; it is the whole path that gets long.
    const std::string part = "很长的文件夹" + std::string(70, 'x');
    // Four parts and three separators make 307 units before the test's folder is added. One
    // separator is a forward slash, so the long form of the path has to cope with both kinds.
    const std::string deep = part + "\\" + part + "/" + part + "\\" + part;
    const std::string file = path(deep + "\\页.jpg");
    // Measured in UTF-16 units, which the system's limit counts, and not in UTF-8 bytes, of which
    // each Chinese character takes three.
    ASSERT_GT(os::widen(file).size(), 300u);
    ASSERT_TRUE(os::makeFolders(path(deep)));
    EXPECT_TRUE(os::isFolder(path(deep)));
    EXPECT_TRUE(os::writeFileAtomic(file, bytesOf("page")));
    EXPECT_TRUE(os::pathExists(file));
    // The file must be found at this length too: a lookup that failed on the long path would take
    // the name for free.
    EXPECT_TRUE(os::writeFileAtomic(file, bytesOf("again"), os::Existing::Keep).failedWith(base::Problem::Kind::Exists));
    EXPECT_TRUE(os::writeFileAtomic(file, bytesOf("again")));
    const base::Outcome<Bytes> read = os::readWholeFile(file);
    ASSERT_TRUE(read) << read.why();
    EXPECT_EQ(std::string(read->begin(), read->end()), "again");
    EXPECT_TRUE(os::fileIdentity(file).has_value());
    EXPECT_TRUE(os::syncWritten({file}));
    // From the current folder, with a ".." on the way.
    wchar_t current[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, current), 0u);
    // The current folder belongs to the whole process. It is put back before the result is
    // checked, so that a failure does not leave later tests elsewhere, and because Windows does
    // not remove a folder that is some process's current one.
    ASSERT_TRUE(SetCurrentDirectoryW(os::widen(folder).c_str()));
    // Goes up from the fourth part and back into it, so it names the same file. The relative path
    // alone is 393 units, past the limit before the current folder is added.
    const base::Outcome<Bytes> relative = os::readWholeFile(deep + "\\..\\" + part + "\\页.jpg");
    SetCurrentDirectoryW(current);
    ASSERT_TRUE(relative) << relative.why();
    EXPECT_EQ(std::string(relative->begin(), relative->end()), "again");
    // Cleaned up here: TearDown knows one level.
    std::string at = path(deep);
    DeleteFileW(os::widePath(file).c_str());
    // From the deepest folder up, since RemoveDirectoryW takes only empty ones. Each pass cuts the
    // last part off at either separator, and after four the path is back at the test's folder.
    for (int level = 0; level < 4; ++level) {
        RemoveDirectoryW(os::widePath(at).c_str());
        at = at.substr(0, at.find_last_of("/\\"));
    }
}

TEST_F(FileIOWin, KeepingLeavesAFileThatIsThere) {
    ASSERT_TRUE(os::writeFileAtomic(path("a.bmp"), bytesOf("mine")));
    // Kind Exists tells a name already taken from a save that failed, and the read below shows the
    // old contents untouched.
    EXPECT_TRUE(os::writeFileAtomic(path("a.bmp"), bytesOf("new"), os::Existing::Keep).failedWith(base::Problem::Kind::Exists));
    EXPECT_EQ(read("a.bmp"), "mine");
    EXPECT_TRUE(os::writeFileAtomic(path("b.bmp"), bytesOf("new"), os::Existing::Keep));
    EXPECT_EQ(names(), (std::vector<std::string>{"a.bmp", "b.bmp"}));
}

TEST_F(FileIOWin, WhatCannotBeWrittenIsRefusedAndLeavesNothing) {
    ASSERT_TRUE(os::writeFileAtomic(path("locked.jpg"), bytesOf("keep")));
    // Set after the first save, which had to create the file; TearDown clears it again.
    SetFileAttributesW(os::widen(path("locked.jpg")).c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(os::writeFileAtomic(path("locked.jpg"), bytesOf("x")).why(), "文件是只读的，没有替换它。");
    EXPECT_EQ(read("locked.jpg"), "keep");
    ASSERT_TRUE(os::makeFolders(path("folder.jpg")));
    EXPECT_EQ(os::writeFileAtomic(path("folder.jpg"), bytesOf("x")).why(), "已有同名的文件夹。");
    const base::Done gone = os::writeFileAtomic(path("no\\such\\a.jpg"), bytesOf("x"));
    EXPECT_EQ(gone.why(), "文件夹不存在。");
    // No other file can go there: a run of pages ends; a read-only file is its page's own problem.
    EXPECT_TRUE(gone.failedWith(base::Problem::Kind::Unwritable));
    EXPECT_TRUE(os::writeFileAtomic(path("locked.jpg"), bytesOf("x")).failedWith(base::Problem::Kind::Denied));
    // The folder and the locked file are still there, and none of the refused saves left a
    // temporary.
    EXPECT_EQ(names(), (std::vector<std::string>{"folder.jpg", "locked.jpg"}));
}

TEST_F(FileIOWin, AFailedReadSaysWhy) {
    ASSERT_TRUE(os::writeFileAtomic(path("empty"), {}));
    ASSERT_TRUE(os::writeFileAtomic(path("ten"), bytesOf("0123456789")));
    // The caps are in bytes and the text in whole MiB, so a cap of 9 is shown as 0. The same ten
    // bytes are read under a cap of 10 at the end of the test.
    const struct {
        std::string name;
        std::uint64_t cap;
        std::string reason;
    } cases[] = {
        {"missing", os::kMaxReadBytes, "文件不存在。"},
        {"empty", os::kMaxReadBytes, "文件是空的。"},
        {"ten", 9, "文件太大（超过 0 MiB）。"},
    };
    for (const auto& c : cases) {
        const base::Outcome<Bytes> read = os::readWholeFile(path(c.name), c.cap);
        EXPECT_FALSE(read) << c.name;
        EXPECT_EQ(read.why(), c.reason) << c.name;
    }
    const base::Outcome<Bytes> folderRead = os::readWholeFile(folder, os::kMaxReadBytes);
    EXPECT_FALSE(folderRead);
    EXPECT_EQ(folderRead.why(), "这是一个文件夹。");
    EXPECT_EQ(os::readWholeFile(path("ten"), 10).value().size(), 10u);
}

// Needs no fixture: it creates no files, and the paths it takes apart or joins need not exist.
TEST(PathsWin, DrivesBackslashesAndFolders) {
    EXPECT_TRUE(os::isAbsolutePath("C:\\图片\\a.jpg"));
    EXPECT_TRUE(os::isAbsolutePath("\\\\server\\share"));
    EXPECT_FALSE(os::isAbsolutePath("图片\\a.jpg"));
    EXPECT_EQ(os::resolvePath("D:\\表格", "图片\\a.jpg"), "D:\\表格\\图片\\a.jpg");
    // A path that is already absolute is taken as it is, and the base folder, here on another
    // drive, plays no part.
    EXPECT_EQ(os::resolvePath("D:\\表格", "C:\\a.jpg"), "C:\\a.jpg");
    EXPECT_EQ(os::folderOfPath("D:\\表格\\products.csv"), "D:\\表格");
    // The root keeps its backslash, since "C:" alone means the current folder on that drive.
    EXPECT_EQ(os::folderOfPath("C:\\products.csv"), "C:\\");
    // A bare name lies in the current folder, so the result can still be used as a folder.
    EXPECT_EQ(os::folderOfPath("products.csv"), ".");
    // Names are one file whatever their case; a folder without links lists none.
    EXPECT_EQ(os::nameOnDisk("Page-é.jpg"), "PAGE-É.JPG");
    EXPECT_TRUE(os::linksIn(".").empty());
    // A folder that does not exist gives an empty set, the same as one without links.
    EXPECT_TRUE(os::linksIn("Z:\\没有这个文件夹").empty());
    EXPECT_EQ(os::LinkFinder(".").firstLink("页面/a.jpg"), "");
    // A message shows one system's separators, whichever the sheet wrote.
    EXPECT_EQ(os::shownPath(os::resolvePath("表格", "图片/没有这张.jpg")), "表格\\图片\\没有这张.jpg");
}

}  // namespace
