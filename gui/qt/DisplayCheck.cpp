/*
 * Decides from the environment whether a display can be expected, and connects to a socket only
 * for a local X display. The checks run from cheapest to dearest and the first that settles the
 * matter returns. The environment and the probe come in as functions, so the decision itself
 * touches no system state; the overload without arguments supplies the real ones.
 */
#include "gui/qt/DisplayCheck.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "os/posix/Owned.h"

namespace gui {

base::Done displayReachable(const EnvLookup& env, const SocketProbe& canConnect) {
    const std::string platform = env("QT_QPA_PLATFORM");
    // Platforms without a display server (offscreen, vnc...) need no check.
    if (!platform.empty() && platform.rfind("xcb", 0) != 0 && platform.rfind("wayland", 0) != 0) return {};
    // A named Wayland display is enough without connecting, unless the platform asks for xcb,
    // which needs the X server.
    if (!env("WAYLAND_DISPLAY").empty() && platform.rfind("xcb", 0) != 0) return {};

    const std::string display = env("DISPLAY");
    if (display.empty())
        return base::failure("没有可用的显示器：未设置 DISPLAY。请在桌面会话中启动，或在 Xvfb 下启动（xvfb-run build/mockshot）；"
               "不用显示器也可以用 mockshot render 和 mockshot batch 生成页面。 No display: DISPLAY is not set.");
    // Only a local display ":N" or ":N.S" can be probed here; a remote one is left to the toolkit.
    if (display[0] != ':') return {};
    // The screen part is dropped: ":10.2" has its dot at 3, so two characters from 1 give "10".
    std::string number = display.substr(1, display.find('.') == std::string::npos ? std::string::npos
                                                                                  : display.find('.') - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return base::failure("没有可用的显示器：DISPLAY=" + display + " 不是显示器的名字。 No display: DISPLAY=" + display +
                             " is not a display name.");
    const std::string path = "/tmp/.X11-unix/X" + number;
    // A server may listen on the file, the abstract name or both; one answer is enough.
    if (canConnect(path, false) || canConnect(path, true)) return {};
    return base::failure("没有可用的显示器：无法连接 DISPLAY=" + display +
                         " 的 X 服务器。 No display: cannot connect to the X server at DISPLAY=" + display + ".");
}

static bool connectUnix(const std::string& path, bool abstract) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;  // an abstract name starts with a NUL byte
    if (path.size() + offset >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path + offset, path.data(), path.size());
    const os::posix::Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) return false;
    // Every byte counted belongs to an abstract name, so passing the whole structure's size would
    // name another socket.
    const socklen_t len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    return ::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), len) == 0;
}

base::Done displayReachable() {
    return displayReachable(
        [](const char* name) {
            // A string can't be built from null, so unset reads as empty.
            const char* value = std::getenv(name);
            return std::string(value ? value : "");
        },
        connectUnix);
}

}  // namespace gui
