#include "platform/FileIO.h"

#include <cerrno>
#include <cstring>

namespace platform {

std::string describeError(int error) {
    switch (error) {
    case EACCES:
    case EPERM: return "没有写入这个位置的权限。";
    case ENOENT:
    case ENOTDIR: return "文件夹不存在。";
    case ENOSPC: return "磁盘空间不足。";
#ifdef EDQUOT
    case EDQUOT: return "超出了磁盘配额。";
#endif
    case EROFS: return "这个位置是只读的。";
    case ENAMETOOLONG: return "文件名太长。";
    case EISDIR: return "已有同名的文件夹。";
#ifdef ELOOP
    case ELOOP: return "符号链接太多或成环。";
#endif
    case EIO: return "读写设备时出错。";
    default: return std::strerror(error);
    }
}

}  // namespace platform
