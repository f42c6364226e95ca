/*
 * Saves, reads, syncs and looks up links through os/FileIO on Linux, using real files in a folder
 * made afresh for each fixture test. The program defines fsync, syncfs and write itself, so that
 * calls bound to these names are counted, or have a stop signal slipped in, before they go to the
 * kernel. Those switches are shared by the whole process: a test zeroes a counter before
 * measuring, and a signal is armed in a forked child alone, so the test runner lives on. The
 * sorted folder listing then shows whether a temporary was left behind.
 */
#include <gtest/gtest.h>

#include <set>

#include <atomic>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "os/FileIO.h"
#include "os/Paths.h"

namespace fs = std::filesystem;
using base::Bytes;

namespace {
// How often the program asked for its files to reach the disk.
std::atomic<int> fileSyncs{0}, systemSyncs{0};
}  // namespace

// Defined with C linkage in the program itself, it takes the place of the C library's fsync at
// link time. It must go on by raw syscall, since calling fsync by name here would call itself
// without end. The syscall wrapper returns -1 and sets errno as the library's function does, so
// callers see failures unchanged.
extern "C" int fsync(int fd) {
    ++fileSyncs;
    return int(::syscall(SYS_fsync, fd));
}
// Counted apart from fsync, because a deferred run is expected to sync the whole file system once
// and no file by itself.
extern "C" int syncfs(int fd) {
    ++systemSyncs;
    return int(::syscall(SYS_syncfs, fd));
}

namespace {
// Sent from inside the next write, once: a stop signal that comes in the middle of a save,
// to the saving thread alone or to the whole process (which any of its threads may take).
std::atomic<int> stopSignalOnWrite{0};
// Looked at once a signal is armed, so it has to be set before stopSignalOnWrite.
std::atomic<bool> stopWholeProcess{false};
}  // namespace

// The exchange takes the signal and disarms it in one step, so a save made of several writes, or
// of several threads, gets it once. It is sent before the bytes reach the kernel: if the signal is
// held back, the write then goes on as usual; if it is not, the process ends with these bytes
// unwritten.
extern "C" ssize_t write(int fd, const void* buf, size_t count) {
    if (const int signal = stopSignalOnWrite.exchange(0)) stopWholeProcess ? ::kill(::getpid(), signal) : ::raise(signal);
    return ::syscall(SYS_write, fd, buf, count);
}

namespace {

// The helpers that prepare and inspect files use the standard streams and not os::, so the code
// under test is not checked against itself.
class FileIOTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/mockshot-io-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    // Removes links themselves and not what they point at, so the link tests, loops included, are
    // cleaned up too.
    void TearDown() override { fs::remove_all(dir); }

    // An empty name gives the folder itself with a slash at its end.
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // Writes straight to the name, with no temporary; the parent folder must exist, as a failure
    // is not reported here.
    void put(const std::string& name, const std::string& content) const {
        std::ofstream(path(name), std::ios::binary) << content;
    }
    // A missing file gives "" just as an empty one does, so where that matters a test also checks
    // names().
    std::string get(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // One level deep, folders and dot files included, so a left temporary shows up. The order a
    // folder is listed in is not fixed, hence the sort.
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& e : fs::directory_iterator(dir)) all.push_back(e.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    }

    fs::path dir;
};

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace

TEST_F(FileIOTest, ReadsAWholeRegularFile) {
    std::string content(100000, '\0');
    // As 7 is odd, i * 7 runs through all 256 byte values before it repeats, so zero bytes, line
    // ends and bytes above 127 are all in the content.
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
    put("pic", content);
    EXPECT_EQ(os::readWholeFile(path("pic")).value(), bytesOf(content));
}

TEST_F(FileIOTest, WhatCannotBeReadGivesNothing) {
    put("empty", "");
    // Nobody writes to this pipe: a plain blocking open for reading would wait for ever, so the
    // reader has to refuse it without waiting.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    // Sparse, so the test costs no disk: one byte over the cap.
    {
        const int fd = ::open(path("huge").c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(os::kMaxReadBytes + 1)), 0);
        ::close(fd);
    }
    for (const char* name : {"missing", "empty", "fifo", "folder", "huge"})
        EXPECT_FALSE(os::readWholeFile(path(name))) << name;
    // A device with no end: reading until the end of the file would never stop.
    EXPECT_FALSE(os::readWholeFile("/dev/zero"));
}

TEST_F(FileIOTest, AFailedReadSaysWhy) {
    put("empty", "");
    put("ten", "0123456789");
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    // The cap matters in the last row: ten bytes against a cap of 9. The text gives the cap in
    // whole MiB, and 9 bytes round down to 0. A missing folder on the way reads the same as a
    // missing file.
    const struct {
        std::string path;
        std::uint64_t cap;
        std::string reason;
    } cases[] = {
        {path("missing"), os::kMaxReadBytes, "文件不存在。"},
        {path("missing/below"), os::kMaxReadBytes, "文件不存在。"},
        {path("empty"), os::kMaxReadBytes, "文件是空的。"},
        {path("folder"), os::kMaxReadBytes, "这是一个文件夹。"},
        {path("fifo"), os::kMaxReadBytes, "这不是普通文件。"},
        {path("ten"), 9, "文件太大（超过 0 MiB）。"},
    };
    for (const auto& c : cases) {
        const base::Outcome<Bytes> read = os::readWholeFile(c.path, c.cap);
        EXPECT_FALSE(read) << c.path;
        EXPECT_EQ(read.why(), c.reason) << c.path;
    }
    // The same file under a cap of exactly its size is read, so the refusal above came from the
    // cap alone.
    const base::Outcome<Bytes> ten = os::readWholeFile(path("ten"), 10);
    ASSERT_TRUE(ten) << ten.why();
    EXPECT_EQ(ten->size(), 10u);
}

TEST_F(FileIOTest, KeepingNeverReplacesAFileThatIsThere) {
    put("a.jpg", "old");
    ASSERT_EQ(::symlink(path("a.jpg").c_str(), path("link.jpg").c_str()), 0);
    // The second name is a link to the first: a link counts as a file that is there, and its
    // target must stay untouched as well.
    for (const char* name : {"a.jpg", "link.jpg"})
        EXPECT_TRUE(os::writeFileAtomic(path(name), bytesOf("new"), os::Existing::Keep).failedWith(base::Problem::Kind::Exists))
            << name;
    EXPECT_EQ(get("a.jpg"), "old");
    EXPECT_TRUE(os::writeFileAtomic(path("b.jpg"), bytesOf("new"), os::Existing::Keep));
    EXPECT_EQ(get("b.jpg"), "new");
    // The two refused saves left no temporary, and the link is still listed.
    EXPECT_EQ(names(), (std::vector<std::string>{"a.jpg", "b.jpg", "link.jpg"}));
}

TEST_F(FileIOTest, AStopSignalDuringASaveWaitsForItAndLeavesNoTemporary) {
    // 1 MiB, so the size checked below tells a whole page from one cut short.
    const Bytes page(1u << 20, 0x5A);
    const struct {
        int signal;
        bool wholeProcess;
    } cases[] = {{SIGTERM, false}, {SIGTERM, true}, {SIGINT, true}, {SIGHUP, true}};
    // A child for each case, since the signal ends the process that saves.
    for (const auto& c : cases) {
        const pid_t child = ::fork();
        if (child == 0) {
            // Another thread, as a program has (its toolkit's, a decoder's): it may take the signal.
            int never[2];
            // The child keeps the write end open and never writes, so the thread's read sees
            // neither a byte nor the end of the pipe and stays blocked until the process ends.
            if (::pipe(never) != 0) ::_exit(2);
            std::thread idle([&] {
                char byte;
                (void)!::read(never[0], &byte, 1);
            });
            idle.detach();
            // The order matters: the signal is armed last, just before the save, so that the next
            // write finds both values set.
            stopWholeProcess = c.wholeProcess;
            stopSignalOnWrite = c.signal;
            ::_exit(os::writeFileAtomic(path("page.bmp"), page).ok() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that reaches _exit fails here, even with status 0. The save has to hold the
        // signal back while it writes and let it take effect afterwards, with its usual result of
        // ending the process.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the signal ends the process, once the file is saved: " << c.signal;
        EXPECT_EQ(WTERMSIG(status), c.signal);
        EXPECT_EQ(names(), std::vector<std::string>{"page.bmp"}) << c.signal << " to the whole process: " << c.wholeProcess;
        EXPECT_EQ(fs::file_size(dir / "page.bmp"), page.size());
        // The next case compares the whole listing again, so it must start from an empty folder.
        fs::remove(dir / "page.bmp");
    }
}

TEST_F(FileIOTest, OnlyTemporariesWhoseProcessIsGoneAreRemoved) {
    // A process that is gone, and one that lives on under the program's name until told.
    const pid_t gone = ::fork();
    // Once waitpid has collected the child, its id names no process, not even a zombie.
    if (gone == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    // Two pipes keep the steps in order: the child reports on "named" that it has its new name,
    // and waits on "hold" until the test is done with it.
    int hold[2], named[2];
    ASSERT_EQ(::pipe(hold), 0);
    ASSERT_EQ(::pipe(named), 0);
    const pid_t alive = ::fork();
    // The child closes its own copy of the write end of "hold"; with that copy open, its read
    // would never see the end of the pipe, and the final waitpid would hang.
    if (alive == 0) {
        ::prctl(PR_SET_NAME, "mockshot");
        ::close(hold[1]);
        (void)!::write(named[1], "x", 1);
        char c;
        (void)!::read(hold[0], &c, 1);  // until the test closes its end
        ::_exit(0);
    }
    ::close(hold[0]);
    ::close(named[1]);
    char c;
    // Blocks until the child's byte comes. Had the child died first, the read would give 0, as the
    // test has closed its own write end.
    ASSERT_EQ(::read(named[0], &c, 1), 1);  // named before the test looks
    ::close(named[0]);
    const std::string self = std::to_string(::getpid());  // alive, but not a mockshot: its id was given again
    put(".mockshot-" + std::to_string(gone) + "-abcdefgh", "half a page");
    put(".mockshot-" + self + "-abcdefgh", "half a page");
    // Kept: a live mockshot's, a name without a process, other files, a folder of that name.
    put(".mockshot-" + std::to_string(alive) + "-abcdefgh", "being written");
    put(".mockshot-abcdefgh", "older name");
    put("page.jpg", "a page");
    // It bears the id of a process that is gone, so being a folder is what spares it.
    fs::create_directory(dir / (".mockshot-" + std::to_string(gone) + "-folder"));
    // Two: the file of the process that is gone, and the one with this test's own id, which is
    // alive under another name.
    EXPECT_EQ(os::removeLeftTemporaries(dir.string()), 2);
    std::vector<std::string> kept{".mockshot-" + std::to_string(alive) + "-abcdefgh",
                                  ".mockshot-" + std::to_string(gone) + "-folder", ".mockshot-abcdefgh", "page.jpg"};
    // Sorted at run time because the ids decide the order: with 1000 alive and 999 gone, "-1000-"
    // comes before "-999-".
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(names(), kept);
    ::close(hold[1]);
    ::waitpid(alive, nullptr, 0);
}

TEST_F(FileIOTest, ATemporaryNamesItsProcess) {
    // Caught mid-write: the temporary's name as a later run reads it.
    const pid_t child = ::fork();
    if (child == 0) {
        // SIGKILL can be neither caught nor held back, so the child ends inside its first write
        // with no chance to clean up. It is set in the child's copy of memory; the parent's stays
        // 0.
        stopSignalOnWrite = SIGKILL;
        ::_exit(os::writeFileAtomic(path("page.bmp"), Bytes(1000, 1)).ok() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(names().size(), 1u);
    // The dash after the id matters: without it, id 12 would also match a name made by process
    // 123.
    EXPECT_TRUE(names().at(0).starts_with(".mockshot-" + std::to_string(child) + "-")) << names().at(0);
    // The child was collected by waitpid above, so its process counts as gone and its temporary
    // may go.
    EXPECT_EQ(os::removeLeftTemporaries(dir.string()), 1);
    EXPECT_TRUE(names().empty());
}

TEST_F(FileIOTest, TheCapIsInclusive) {
    put("ten", "0123456789");
    EXPECT_EQ(os::readWholeFile(path("ten"), 10).value().size(), 10u);
    EXPECT_FALSE(os::readWholeFile(path("ten"), 9));
}

TEST_F(FileIOTest, WritesAtomicallyAndReplaces) {
    put("a.jpg", "old");
    EXPECT_TRUE(os::writeFileAtomic(path("a.jpg"), bytesOf("new content")));
    EXPECT_EQ(get("a.jpg"), "new content");
    // Saving no bytes is allowed, although reading an empty file back is refused. As get gives ""
    // for a missing file too, the listing below is what proves that b.bmp exists.
    EXPECT_TRUE(os::writeFileAtomic(path("b.bmp"), {}));
    EXPECT_EQ(get("b.bmp"), "");
    EXPECT_EQ(names(), (std::vector<std::string>{"a.jpg", "b.bmp"}));
}

// A run of many pages syncs once at its end, not once a page; a single save
// is on the disk when it returns.
TEST_F(FileIOTest, DeferredWritesAreSyncedOnceForAllOfThem) {
    // Earlier tests in the same process may have raised both counters.
    fileSyncs = systemSyncs = 0;
    ASSERT_TRUE(os::writeFileAtomic(path("one.jpg"), bytesOf("one")));
    EXPECT_EQ(fileSyncs, 2);  // the file, and the folder that names it

    // systemSyncs is left alone, so the zero expected below covers the single save as well as the
    // three deferred ones.
    fileSyncs = 0;
    fs::create_directory(dir / "sub");
    std::vector<std::string> written;
    for (const char* name : {"a.jpg", "b.jpg", "sub/c.jpg"}) {
        written.push_back(path(name));
        ASSERT_TRUE(os::writeFileAtomic(written.back(), bytesOf(name), os::Existing::Keep,
                                              os::Durability::Deferred));
    }
    EXPECT_EQ(get("sub/c.jpg"), "sub/c.jpg");  // whole, and under its name, at once
    EXPECT_EQ(names(), (std::vector<std::string>{"a.jpg", "b.jpg", "one.jpg", "sub"}));
    EXPECT_EQ(fileSyncs, 0);
    EXPECT_EQ(systemSyncs, 0);

    EXPECT_TRUE(os::syncWritten(written));
    EXPECT_EQ(systemSyncs, 1);  // one file system holds all three
    // Nothing written is nothing to sync, and counts as success.
    EXPECT_TRUE(os::syncWritten({}));

    const base::Done gone = os::syncWritten({path("no/such/folder.jpg")});
    EXPECT_TRUE(gone.failedWith(base::Problem::Kind::NotFound)) << gone.why();
}

TEST_F(FileIOTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    // A folder of that name cannot be replaced by a file, even by root.
    fs::create_directory(dir / "taken.jpg");
    // Something inside the folder, to show that it was not cleared away to make room.
    put("taken.jpg/inside", "keep");
    const std::string why = os::writeFileAtomic(path("taken.jpg"), bytesOf("x")).why();
    EXPECT_NE(why, "");
    EXPECT_EQ(get("taken.jpg/inside"), "keep");
    EXPECT_EQ(names(), (std::vector<std::string>{"taken.jpg"}));

    EXPECT_FALSE(os::writeFileAtomic(path("no/such/folder.jpg"), bytesOf("x")));
    // The empty name makes the path the test's own folder.
    EXPECT_FALSE(os::writeFileAtomic(path(""), bytesOf("x")));
    EXPECT_EQ(names(), (std::vector<std::string>{"taken.jpg"}));
}

// A run of many pages ends at the first failure of the kind Unwritable: it
// must say that no other file can go there, and no failure of one file may say it.
TEST_F(FileIOTest, OnlyAPlaceThatTakesNoFileIsUnwritable) {
    using Kind = base::Problem::Kind;
    put("locked.jpg", "keep");
    ASSERT_EQ(::chmod(path("locked.jpg").c_str(), 0444), 0);
    fs::create_directory(dir / "taken.jpg");
    // One row for each kind of refusal: the place takes no file, this file is locked, this name is
    // a folder. A run may go on to its next page after the last two.
    const struct {
        std::string path;
        Kind kind;
    } writes[] = {
        {path("no/such/folder.jpg"), Kind::Unwritable},
        {path("locked.jpg"), Kind::Denied},
        {path("taken.jpg"), Kind::Invalid},
    };
    for (const auto& w : writes)
        EXPECT_EQ(os::writeFileAtomic(w.path, bytesOf("x")).problem().kind, w.kind) << w.path;
    // A full disk, a spent quota and a read-only file system are hard to bring about in a test, so
    // their error numbers are given directly.
    for (const int error : {ENOSPC, EDQUOT, EROFS})
        EXPECT_EQ(os::fileProblem(error).kind, Kind::Unwritable) << error;
    // ENOENT alone is not Unwritable, though the save into a missing folder above is: the save has
    // to tell that case apart by more than fileProblem.
    for (const int error : {EACCES, ENOENT, EIO, EISDIR, ENAMETOOLONG})
        EXPECT_NE(os::fileProblem(error).kind, Kind::Unwritable) << error;
}

// Each file error has one text, and the system's numbers reach the user in it:
// reading, writing or anything else, a full disk is worded the same way.
TEST(FileErrors, EachErrorHasOneTextWhateverMetIt) {
    using os::FileError;
    std::set<std::string> texts;
    // Counts on the enumerators running from 0 without gaps and on TooLarge being the last; one
    // added after it would go unchecked.
    for (int e = 0; e <= int(FileError::TooLarge); ++e) {
        const base::Problem problem = os::fileError(FileError(e));
        EXPECT_TRUE(problem.text.ends_with("。")) << problem.text;
        EXPECT_TRUE(texts.insert(problem.text).second) << "worded twice: " << problem.text;
    }
    // The first two errors are worded by what was being done: ENOENT is a missing file when
    // reading but a missing folder when writing. The other four read the same both ways.
    const struct {
        int error;
        FileError reading, writing;
    } cases[] = {
        {ENOENT, FileError::FileMissing, FileError::FolderMissing},
        {EACCES, FileError::ReadDenied, FileError::WriteDenied},
        {ENOSPC, FileError::DiskFull, FileError::DiskFull},
        {EIO, FileError::DeviceError, FileError::DeviceError},
        {ELOOP, FileError::LinkLoop, FileError::LinkLoop},
        {ENOMEM, FileError::OutOfMemory, FileError::OutOfMemory},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(os::readProblem(c.error), os::fileError(c.reading)) << c.error;
        EXPECT_EQ(os::fileProblem(c.error), os::fileError(c.writing)) << c.error;
    }
    EXPECT_EQ(os::fileTooLarge(std::uint64_t(64) << 20).text, "文件太大（超过 64 MiB）。");
}

TEST_F(FileIOTest, AReplacedFileKeepsItsModeAndANewOneTakesTheUmask) {
    put("private.jpg", "old");
    ASSERT_EQ(::chmod(path("private.jpg").c_str(), 0600), 0);
    put("shared.bmp", "old");
    ASSERT_EQ(::chmod(path("shared.bmp").c_str(), 0664), 0);
    // The mask would turn 0664 into 0640, so shared.bmp shows that a replaced file's mode is not
    // masked. It holds for the whole process and is put back before the checks.
    const mode_t previous = ::umask(027);  // the test's own; the program never touches it
    for (const char* name : {"private.jpg", "shared.bmp", "new.jpg"})
        EXPECT_TRUE(os::writeFileAtomic(path(name), bytesOf("new"))) << name;
    ::umask(previous);
    auto mode = [&](const char* name) {
        struct stat st {};
        EXPECT_EQ(::stat(path(name).c_str(), &st), 0);
        // Drops the file type and keeps the permission, set-id and sticky bits.
        return st.st_mode & 07777;
    };
    EXPECT_EQ(mode("private.jpg"), 0600u);
    EXPECT_EQ(mode("shared.bmp"), 0664u);
    EXPECT_EQ(mode("new.jpg"), 0640u) << "0666 less the umask, as for any new file";
    EXPECT_EQ(get("private.jpg"), "new");
}

TEST_F(FileIOTest, ALinkStaysALinkAndTheFileItPointsAtIsReplaced) {
    fs::create_directory(dir / "real");
    put("real/shot.jpg", "old");
    // A relative target counts from the folder the link is in, not from the current folder.
    fs::create_symlink("real/shot.jpg", dir / "link.jpg");          // relative
    fs::create_symlink(dir / "link.jpg", dir / "link-to-link.jpg");  // a chain, absolute
    fs::create_symlink("real/later.bmp", dir / "dangling.bmp");     // nothing there yet
    EXPECT_TRUE(os::writeFileAtomic(path("link.jpg"), bytesOf("first")));
    EXPECT_EQ(get("real/shot.jpg"), "first");
    EXPECT_TRUE(os::writeFileAtomic(path("link-to-link.jpg"), bytesOf("second")));
    EXPECT_EQ(get("real/shot.jpg"), "second");
    // The save goes through the link and creates the missing target in "real", instead of putting
    // a file in the link's place.
    EXPECT_TRUE(os::writeFileAtomic(path("dangling.bmp"), bytesOf("third")));
    EXPECT_EQ(get("real/later.bmp"), "third");
    for (const char* link : {"link.jpg", "link-to-link.jpg", "dangling.bmp"})
        EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
    EXPECT_EQ(names(), (std::vector<std::string>{"dangling.bmp", "link-to-link.jpg", "link.jpg", "real"}));

    // Two links that point at each other: following them must end in a failure and not go on for
    // ever.
    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");
    EXPECT_FALSE(os::writeFileAtomic(path("loop-a"), bytesOf("x")));
}

// The part of a page's path that is a link, at any depth, whatever the paths asked before.
TEST_F(FileIOTest, TheFirstLinkAlongAPathIsFound) {
    fs::create_directories(dir / "sub" / "deeper");
    fs::create_directory(dir / "elsewhere");
    put("real.jpg", "x");
    fs::create_directory_symlink(dir / "elsewhere", dir / "sub" / "linkdir");
    // Its target is never made: a dangling link is still a link and must be found.
    fs::create_symlink(dir / "elsewhere" / "photo.jpg", dir / "sub" / "deeper" / "page.jpg");
    // An empty string means no link on the way. The answer stops at the link itself, so
    // sub/linkdir/x.jpg gives sub/linkdir; parts that do not exist yet are not links.
    const struct {
        const char* path;
        const char* link;
    } cases[] = {
        {"a.jpg", ""},
        {"real.jpg", ""},
        {"sub/x.jpg", ""},
        {"sub/linkdir/x.jpg", "sub/linkdir"},
        {"sub/linkdir", "sub/linkdir"},
        {"sub/deeper/page.jpg", "sub/deeper/page.jpg"},
        {"sub/deeper/new/x.jpg", ""},
        {"missing/x/y.jpg", ""},
    };
    os::LinkFinder links(dir.string());
    for (int round = 0; round < 2; ++round)  // the second from what the first listed
        for (const auto& c : cases) EXPECT_EQ(links.firstLink(c.path), c.link) << c.path << ", round " << round;
    // Lists the folder's own links alone: the one in sub/deeper is not among them.
    EXPECT_EQ(os::linksIn((dir / "sub").string()), (std::set<std::string>{"linkdir"}));
    EXPECT_TRUE(os::linksIn((dir / "missing").string()).empty());
}

TEST_F(FileIOTest, AReadOnlyFileIsRefusedNotReplaced) {
    put("locked.jpg", "keep");
    // A rename over this file would succeed, since it asks for write permission on the folder and
    // not on the file. The refusal therefore needs a check of its own.
    ASSERT_EQ(::chmod(path("locked.jpg").c_str(), 0444), 0);
    const std::string why = os::writeFileAtomic(path("locked.jpg"), bytesOf("x")).why();
    EXPECT_NE(why.find("只读"), std::string::npos) << why;
    EXPECT_EQ(get("locked.jpg"), "keep");
    EXPECT_EQ(names(), (std::vector<std::string>{"locked.jpg"}));
}

TEST_F(FileIOTest, LongAndNonUtf8NamesAreSavedAndReadAsTheirOwnBytes) {
    // With no room for even one more byte, a temporary cannot be named by adding to the file's own
    // name.
    const std::string longest(255, 'a');  // the longest name a Linux folder takes
    const std::string notUtf8 = "\xff\xfe\xc3-\xe4\xb8.bmp";
    // 251 letters and ".jpg" make 255 again, this time with an extension.
    for (const std::string& name : {longest, std::string(251, 'b') + ".jpg", notUtf8}) {
        EXPECT_TRUE(os::writeFileAtomic(path(name), bytesOf("shot"))) << name.size();
        EXPECT_EQ(os::readWholeFile(path(name)).value(), bytesOf("shot"));
    }
    EXPECT_EQ(names().size(), 3u) << "the names on disk are the very bytes, and no temporary is left";
    fs::create_directory(dir / "\xb0\xa1");  // a GBK folder name
    EXPECT_TRUE(os::writeFileAtomic(path("\xb0\xa1/x.jpg"), bytesOf("in")));
    EXPECT_EQ(os::readWholeFile(path("\xb0\xa1/x.jpg")).value(), bytesOf("in"));
}
