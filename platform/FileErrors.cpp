/*
 * Puts the errno of a failed write into words for the user, with a Kind that callers can tell
 * apart. EEXIST shares fileKept's answer, so both routes to that outcome read the same.
 */
#include "platform/FileIO.h"

#include <cerrno>
#include <cstring>

namespace platform {

using Kind = base::Problem::Kind;

base::Problem fileProblem(int error) {
    switch (error) {
    case EACCES:
    case EPERM: return {Kind::Denied, "没有写入这个位置的权限。"};
    case ENOENT:
    case ENOTDIR: return {Kind::NotFound, "文件夹不存在。"};
    case ENOSPC: return {Kind::Failed, "磁盘空间不足。"};
#ifdef EDQUOT
    case EDQUOT: return {Kind::Failed, "超出了磁盘配额。"};
#endif
    case EROFS: return {Kind::Denied, "这个位置是只读的。"};
    case ENAMETOOLONG: return {Kind::Invalid, "文件名太长。"};
    case EISDIR: return {Kind::Invalid, "已有同名的文件夹。"};
#ifdef ELOOP
    case ELOOP: return {Kind::Invalid, "符号链接太多或成环。"};
#endif
    case EIO: return {Kind::Failed, "读写设备时出错。"};
    case EEXIST: return fileKept();
    // Codes without a wording of their own get the system's text.
    default: return {Kind::Failed, std::strerror(error)};
    }
}

base::Problem fileKept() { return {Kind::Exists, "文件已存在，没有替换它。"}; }

}  // namespace platform
