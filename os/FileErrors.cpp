/*
 * Turns file failures into a base::Problem: a kind that code can branch on and a sentence for the
 * user. An errno value enters through the writing, reading or neutral translator; the first two
 * settle the codes whose meaning depends on the operation and leave the rest to systemProblem.
 * Most results then come from the one table in fileError, which keeps the wording the same
 * whichever way a failure arrived.
 */
#include "os/FileIO.h"

#include <cerrno>
#include <cstring>

namespace os {

using Kind = base::Problem::Kind;

// Kinds group causes by what a caller can do about them, not by wording: a read-only file is
// Denied, while a read-only place is Unwritable like a full disk. The switch has no default, so
// compilers that warn about unhandled enumerators can point out a new FileError without a
// sentence.
base::Problem fileError(FileError error) {
    switch (error) {
    case FileError::FileMissing: return {Kind::NotFound, "文件不存在。"};
    case FileError::FolderMissing: return {Kind::NotFound, "文件夹不存在。"};
    case FileError::DeviceMissing: return {Kind::NotFound, "设备不存在。"};
    case FileError::ReadDenied: return {Kind::Denied, "没有读取它的权限。"};
    case FileError::WriteDenied: return {Kind::Denied, "没有写入这个位置的权限。"};
    case FileError::Denied: return {Kind::Denied, "没有权限。"};
    case FileError::ReadOnlyFile: return {Kind::Denied, "文件是只读的，没有替换它。"};
    case FileError::InUse: return {Kind::Denied, "文件正被其他程序使用。"};
    case FileError::Busy: return {Kind::Failed, "文件或设备正被占用。"};
    case FileError::DiskFull: return {Kind::Unwritable, "磁盘空间不足。"};
    case FileError::QuotaFull: return {Kind::Unwritable, "超出了磁盘配额。"};
    case FileError::ReadOnlyPlace: return {Kind::Unwritable, "这个位置是只读的。"};
    case FileError::NameTooLong: return {Kind::Invalid, "文件名太长。"};
    case FileError::PathTooLong: return {Kind::Invalid, "路径太长，系统不接受。"};
    case FileError::NameEmpty: return {Kind::Invalid, "文件名是空的。"};
    case FileError::BadName: return {Kind::Invalid, "文件名里有不能用的字符。"};
    case FileError::FolderOfThatName: return {Kind::Invalid, "已有同名的文件夹。"};
    case FileError::LinkLoop: return {Kind::Invalid, "符号链接太多或成环。"};
    case FileError::IsAFolder: return {Kind::Unsupported, "这是一个文件夹。"};
    case FileError::NotAFile: return {Kind::Unsupported, "这不是普通文件。"};
    case FileError::Empty: return {Kind::Damaged, "文件是空的。"};
    case FileError::DeviceError: return {Kind::Failed, "读写设备时出错。"};
    case FileError::TooManyOpen: return {Kind::Failed, "同时打开的文件太多。"};
    case FileError::OutOfMemory: return {Kind::Failed, "内存不足。"};
    case FileError::TooLarge: return {Kind::TooLarge, "文件太大。"};
    }
    // Reached only by a value that has no case above.
    return {Kind::Failed, "文件出错。"};
}

// The cap is in bytes; the shift divides by 1,048,576 and rounds down. 67,108,864 is shown as 64
// MiB, but 1,572,864 (one and a half) as 1, so only whole MiB caps are shown exactly.
base::Problem fileTooLarge(std::uint64_t cap) {
    return {Kind::TooLarge, "文件太大（超过 " + std::to_string(cap >> 20) + " MiB）。"};
}

// For writing, where the target need not exist yet: ENOENT therefore blames the folder, not the
// file. Codes that mean the same either way fall through, so ENOSPC becomes DiskFull by way of
// systemProblem.
base::Problem fileProblem(int error) {
    switch (error) {
    case EACCES:
    case EPERM: return fileError(FileError::WriteDenied);
    case ENOENT:
    case ENOTDIR: return fileError(FileError::FolderMissing);
#ifdef EDQUOT
    // EDQUOT is not among the errno macros standard C++ promises, hence the guard.
    case EDQUOT: return fileError(FileError::QuotaFull);
#endif
    case EROFS: return fileError(FileError::ReadOnlyPlace);
    // Caught here to blame the file name; systemProblem would blame the whole path.
    case ENAMETOOLONG: return fileError(FileError::NameTooLong);
    case EISDIR: return fileError(FileError::FolderOfThatName);
    case EEXIST: return fileKept();
    default: return systemProblem(error);
    }
}

// For reading, where the file itself was expected: the ENOENT that fileProblem reports as a
// missing folder is a missing file here, and a refusal speaks of reading.
base::Problem readProblem(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return fileError(FileError::FileMissing);
    case EACCES:
    case EPERM: return fileError(FileError::ReadDenied);
    default: return systemProblem(error);
    }
}

// Knows nothing of the operation, so its refusal says only that permission is lacking. Its ENOENT,
// EACCES and EPERM cases serve direct callers, since both translators above catch those codes
// first.
base::Problem systemProblem(int error) {
    switch (error) {
    case ENOENT: return fileError(FileError::FileMissing);
    case EACCES:
    case EPERM: return fileError(FileError::Denied);
    case ENAMETOOLONG: return fileError(FileError::PathTooLong);
#ifdef ELOOP
    case ELOOP: return fileError(FileError::LinkLoop);
#endif
    case EMFILE:
    case ENFILE: return fileError(FileError::TooManyOpen);
    case ENOMEM: return fileError(FileError::OutOfMemory);
    case EBUSY: return fileError(FileError::Busy);
    case EFBIG: return fileError(FileError::TooLarge);
    case ENOSPC: return fileError(FileError::DiskFull);
    case EIO: return fileError(FileError::DeviceError);
    case ENXIO:
    case ENODEV: return fileError(FileError::DeviceMissing);
    // The number is kept in the text, as it is the only clue left to an unlisted code.
    default: return {Kind::Failed, "系统报告了错误（错误号 " + std::to_string(error) + "）。"};
    }
}

// Changes the kind and keeps the sentence. EACCES from fileProblem arrives as Denied and leaves as
// Unwritable, still saying that write permission is missing; kinds such as Exists or Invalid pass
// unchanged.
base::Problem refusedByFolder(base::Problem problem) {
    if (problem.kind == Kind::NotFound || problem.kind == Kind::Denied) problem.kind = Kind::Unwritable;
    return problem;
}

// The path goes into the sentence exactly as given, so the caller passes it in the form the user
// should see. Invalid is a kind that refusedByFolder leaves alone.
base::Problem notAFolder(const std::string& path) {
    return {Kind::Invalid, "“" + path + "”是一个文件，不是文件夹。"};
}

// The one problem here of kind Exists, which lets a caller tell an existing target from a real
// failure. The sentence promises that nothing was replaced, so it fits only an operation that left
// the old file in place.
base::Problem fileKept() { return {Kind::Exists, "文件已存在，没有替换它。"}; }

}  // namespace os
