#pragma once
// Whole-file reading and writing. Paths are the system's own bytes: on Linux a
// name need not be valid UTF-8, and nothing here converts it. Reading is
// bounded so that a folder, a FIFO, a device or a huge file cannot hang the
// program or exhaust its memory; writing is atomic so that a failure never
// leaves a partial file behind.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Bytes.h"
#include "base/Outcome.h"

namespace os {

constexpr std::uint64_t kMaxReadBytes = 256ull * 1024 * 1024;

// The whole content of a regular file of at most `cap` bytes, never empty; a
// short read keeps the bytes that arrived. Anything else (missing, unreadable,
// not a regular file, empty, too large) is a problem.
base::Outcome<base::Bytes> readWholeFile(const std::string& path, std::uint64_t cap = kMaxReadBytes);

// What tells one file from another, and one version of a file from the next:
// its volume and number there, its size and the time it was last written.
struct FileIdentity {
    std::uint64_t volume = 0, file = 0, size = 0;
    std::int64_t modified = 0;
    bool operator==(const FileIdentity&) const = default;
};
// Nothing when the path names no file that can be looked at.
std::optional<FileIdentity> fileIdentity(const std::string& path);

// Whether anything (a file, a folder, a link) goes by that name.
bool pathExists(const std::string& path);

// What a write does when the file is already there.
enum class Existing { Replace, Keep };

// Whether a write is on the disk when it returns, or once syncWritten has
// run over it: a run that writes many files makes them lasting once, at its end.
enum class Durability { Synced, Deferred };

// Writes `bytes` to a temporary file in the folder of the file that `path`
// names (through any symbolic links, which stay links), then renames it over
// that file. A file replaced keeps its permissions; a read-only one is refused.
// On failure an existing file is untouched and no temporary file is left. With
// Existing::Keep a file already there is never replaced, even one that appears
// while this one is written: that fails with Problem::Kind::Exists. A full disk
// or quota, or a folder that takes no new file, fails with Problem::Kind::Unwritable.
base::Done writeFileAtomic(const std::string& path, const base::Bytes& bytes, Existing existing = Existing::Replace,
                           Durability durability = Durability::Synced);

// Makes the files written with Durability::Deferred, and their names in their
// folders, last through a power cut; a failure means they may not.
base::Done syncWritten(const std::vector<std::string>& paths);

// Removes the temporary files that writeFileAtomic left in `folder` when its
// process was killed outright: their names carry the process's id, and only those
// whose process is gone (or is no longer a mockshot) are removed. Returns how many.
int removeLeftTemporaries(const std::string& folder);
// The same for the temporaries of one process that is gone (a worker killed mid-save).
int removeTemporariesOf(const std::string& folder, std::uint64_t process);

// What went wrong with a file, whichever system met it: each has one kind and
// one text in the user's words (FileErrors.cpp), which both systems use.
enum class FileError {
    FileMissing, FolderMissing, DeviceMissing,
    ReadDenied, WriteDenied, Denied, ReadOnlyFile, InUse, Busy,
    DiskFull, QuotaFull, ReadOnlyPlace,
    NameTooLong, PathTooLong, NameEmpty, BadName, FolderOfThatName, LinkLoop,
    IsAFolder, NotAFile, Empty,
    DeviceError, TooManyOpen, OutOfMemory, TooLarge,
};
base::Problem fileError(FileError error);
// A file past what the program reads: "文件太大（超过 N MiB）。"
base::Problem fileTooLarge(std::uint64_t cap);

// A system error number met writing a file: its kind, and the user's words.
base::Problem fileProblem(int error);
// The same met reading one.
base::Problem readProblem(int error);
// Why a folder refused a new file: then no other file can be written there either.
base::Problem refusedByFolder(base::Problem problem);
// The same for an error no file operation names in its own words: in Chinese, by its number.
base::Problem systemProblem(int error);
// The problem of a file kept by Existing::Keep.
base::Problem fileKept();
// The problem of a folder to be made where a file of that name is.
base::Problem notAFolder(const std::string& path);

}  // namespace os
