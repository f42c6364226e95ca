/*
 * Answers the program's questions about paths, folders, settings, terminal, processors and GB18030
 * text through POSIX calls. Settings are a small text file: a read parses the whole of it into a
 * map, and a write reads that map again, changes one entry and puts the whole file back. That
 * write relies on the path functions here, which find the settings folder and create it first. No
 * state is kept between calls, so a setting changed by another process is seen at the next read.
 */
#include "os/CodePage.h"
#include "os/Paths.h"
#include "os/Process.h"
#include "os/Settings.h"
#include "os/Terminal.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <iconv.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "os/FileIO.h"
#include "os/posix/Owned.h"

namespace os {

bool isAbsolutePath(const std::string& path) { return !path.empty() && path.front() == '/'; }

std::string resolvePath(const std::string& folder, const std::string& path) {
    // An empty folder and "." both mean the current one, so the path stays as typed, without a
    // "./" in front.
    if (isAbsolutePath(path) || folder.empty() || folder == ".") return path;
    return folder.back() == '/' ? folder + path : folder + '/' + path;
}

std::string shownPath(const std::string& path) { return path; }

std::string folderOfPath(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // The root keeps its slash: "/a.png" gives "/", where cutting at the slash would give an empty
    // string.
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name. "a/b/"
// gives an empty name.
std::string nameOfPath(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::set<std::string> linksIn(const std::string& folder) {
    std::set<std::string> links;
    posix::DirectoryStream dir(folder.c_str());
    if (!dir) return links;
    while (const dirent* e = dir.next()) {
        bool link = e->d_type == DT_LNK;
        if (e->d_type == DT_UNKNOWN) {  // file systems that do not say in the listing
            struct stat st {};
            // lstat looks at the entry itself; stat would follow the link and report its target.
            link = ::lstat(resolvePath(folder, e->d_name).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
        }
        if (link) links.insert(e->d_name);
    }
    return links;
}

std::string nameOnDisk(const std::string& name) { return name; }

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

base::Done makeFolders(const std::string& path) {
    if (path.empty() || isFolder(path)) return {};
    std::string::size_type at = 0;
    while (at != std::string::npos) {
        // The search starts one past the last slash, so a leading "/" is not taken as a part.
        // "/x/y" gives "/x", then, with at at npos, the whole "/x/y".
        at = path.find('/', at + 1);
        const std::string part = path.substr(0, at);
        if (part.empty() || isFolder(part)) continue;
        if (pathExists(part)) return notAFolder(part);
        // EEXIST means something took the name after the check above; the isFolder after the loop
        // decides whether it is a folder.
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return fileProblem(errno);
    }
    if (isFolder(path)) return {};
    return fileProblem(ENOTDIR);
}

namespace {

// $XDG_CONFIG_HOME/mockshot/settings, or ~/.config/mockshot/settings.
std::string settingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is passed over, as the XDG base directory specification asks.
    if (config && *config == '/') return std::string(config) + "/mockshot/settings";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/mockshot/settings";
}

// "key=value" lines.
std::map<std::string, std::string> readSettings() {
    std::map<std::string, std::string> settings;
    const base::Outcome<base::Bytes> bytes = readWholeFile(settingsPath(), 1 << 16);
    if (!bytes) return settings;
    std::string line;
    for (std::size_t i = 0; i <= bytes->size(); ++i) {
        // One step past the end a newline is supplied, so a last line without its own is still
        // stored.
        const char c = i < bytes->size() ? char((*bytes)[i]) : '\n';
        if (c != '\n') {
            line += c;
            continue;
        }
        // The first "=" splits the line: "a=b=c" stores "b=c" under "a". Lines with no key or no
        // "=" are dropped, and the next writeSetting leaves them out of the file.
        if (const auto equals = line.find('='); equals != std::string::npos && equals > 0)
            settings[line.substr(0, equals)] = line.substr(equals + 1);
        line.clear();
    }
    return settings;
}

}  // namespace

std::string readSetting(const std::string& key) {
    const auto settings = readSettings();
    const auto it = settings.find(key);
    return it == settings.end() ? std::string() : it->second;
}

base::Done writeSetting(const std::string& key, const std::string& value) {
    auto settings = readSettings();
    settings[key] = value;
    std::string text;
    for (const auto& [k, v] : settings) text += k + "=" + v + "\n";
    const std::string path = settingsPath();
    if (const base::Done made = makeFolders(folderOfPath(path)); !made) return made;
    return writeFileAtomic(path, base::Bytes(text.begin(), text.end()));
}

bool isTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

int terminalWidth(std::FILE* stream) {
    struct winsize size {};
    if (::ioctl(::fileno(stream), TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

int processorCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask counts the processors this process may run on, which can be fewer than are
    // online. The call fails where the kernel's mask is larger than cpu_set_t; the online count
    // then serves.
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

bool readsAllOfGb18030() { return true; }

std::optional<std::string> gb18030ToUtf8(const std::string& bytes) {
    const iconv_t cd = ::iconv_open("UTF-8", "GB18030");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    out.resize(bytes.size() * 2 + 16);  // a GB18030 character grows by half at most
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* to = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = ::iconv(cd, &in, &inLeft, &to, &outLeft);
    ::iconv_close(cd);
    // Invalid bytes give -1, and so does a character cut off at the end of the input.
    if (result == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
    // outLeft is the unused tail. Four bytes holding two Chinese characters get a buffer of 24;
    // six are written, 18 are left, and the string shrinks to 6.
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace os
