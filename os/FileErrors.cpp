#include "os/FileIO.h"

#include <cerrno>
#include <cstring>

namespace os {

using Kind = base::Problem::Kind;

base::Problem fileProblem(int error) {
    switch (error) {
    case EACCES:
    case EPERM: return {Kind::Denied, "没有写入这个位置的权限。"};
    case ENOENT:
    case ENOTDIR: return {Kind::NotFound, "文件夹不存在。"};
    case ENOSPC: return {Kind::Unwritable, "磁盘空间不足。"};
#ifdef EDQUOT
    case EDQUOT: return {Kind::Unwritable, "超出了磁盘配额。"};
#endif
    case EROFS: return {Kind::Unwritable, "这个位置是只读的。"};
    case ENAMETOOLONG: return {Kind::Invalid, "文件名太长。"};
    case EISDIR: return {Kind::Invalid, "已有同名的文件夹。"};
#ifdef ELOOP
    case ELOOP: return {Kind::Invalid, "符号链接太多或成环。"};
#endif
    case EIO: return {Kind::Failed, "读写设备时出错。"};
    case EEXIST: return fileKept();
    default: return systemProblem(error);
    }
}

base::Problem systemProblem(int error) {
    switch (error) {
    case ENOENT: return {Kind::NotFound, "文件不存在。"};
    case EACCES:
    case EPERM: return {Kind::Denied, "没有权限。"};
    case ENAMETOOLONG: return {Kind::Invalid, "路径太长，系统不接受。"};
    case EMFILE:
    case ENFILE: return {Kind::Failed, "同时打开的文件太多。"};
    case ENOMEM: return {Kind::Failed, "内存不足。"};
    case EBUSY: return {Kind::Failed, "文件或设备正被占用。"};
    case EFBIG: return {Kind::TooLarge, "文件太大。"};
    case ENOSPC: return {Kind::Unwritable, "磁盘空间不足。"};
    case EIO: return {Kind::Failed, "读写设备时出错。"};
    case ENXIO:
    case ENODEV: return {Kind::NotFound, "设备不存在。"};
    default: return {Kind::Failed, "系统报告了错误（错误号 " + std::to_string(error) + "）。"};
    }
}

base::Problem refusedByFolder(base::Problem problem) {
    if (problem.kind == Kind::NotFound || problem.kind == Kind::Denied) problem.kind = Kind::Unwritable;
    return problem;
}

base::Problem notAFolder(const std::string& path) {
    return {Kind::Invalid, "“" + path + "”是一个文件，不是文件夹。"};
}

base::Problem fileKept() { return {Kind::Exists, "文件已存在，没有替换它。"}; }

}  // namespace os
