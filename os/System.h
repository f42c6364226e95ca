#pragma once
// What a command-line program needs of its system: paths, folders, terminals,
// processors and text in the local code page. Paths are the system's own bytes.

#include <cstdio>
#include <optional>
#include <map>
#include <set>
#include <string>

#include "base/Outcome.h"

namespace os {

bool isAbsolutePath(const std::string& path);
// `path` as seen from `folder`: an absolute path stays as it is.
std::string resolvePath(const std::string& folder, const std::string& path);
// A path as a person of this system reads it in a message: Windows' own
// separators there, whichever a sheet or a user wrote ("表格\图片\a.jpg").
std::string shownPath(const std::string& path);
// The folder part of a path ("." when it has none).
std::string folderOfPath(const std::string& path);
// The last part of a path, after its last separator (Windows takes "\" and "/"
// both, and a drive's colon); empty when the path ends in a separator.
std::string nameOfPath(const std::string& path);
// Makes a folder and the folders above it that are missing.
base::Done makeFolders(const std::string& path);
bool isFolder(const std::string& path);
// The names of a folder's entries that are symbolic links (on Windows, any
// reparse point), each as nameOnDisk gives it; none when there is no such folder.
std::set<std::string> linksIn(const std::string& folder);
// A name as the folder's system tells names apart: Windows' names are one
// file whatever their case, so in capitals there; as it is elsewhere.
std::string nameOnDisk(const std::string& name);

// Finds the first part of a path below `folder` ("a/b/c.jpg", "/" between
// parts) that is a symbolic link (or, on Windows, another reparse point): a
// name a sheet gives must not lead out of the folder through one. Each folder
// on the way is listed once for all the paths asked about, so that a million
// page names cost a few listings, not a million questions to the disk.
class LinkFinder {
public:
    explicit LinkFinder(std::string folder) : folder_(std::move(folder)) {}
    // The part that is a link, as a path from the folder; empty when none is.
    std::string firstLink(const std::string& relative);

private:
    std::string folder_;
    std::map<std::string, std::set<std::string>> linksIn_;  // by the folder's path from folder_
};

// A choice of the user's, kept for the program's next run: a value by its key
// (letters, digits and dots), empty when none was kept or it cannot be read.
// Kept for each user: a small text file in the user's configuration folder,
// or the registry under HKEY_CURRENT_USER\Software\mockshot on Windows.
std::string readSetting(const std::string& key);
base::Done writeSetting(const std::string& key, const std::string& value);

bool isTerminal(std::FILE* stream);
// Columns of the terminal behind the stream, or 0.
int terminalWidth(std::FILE* stream);
// Processors this process may run on.
int processorCount();

// GB18030 (GBK's superset, the code page Chinese spreadsheets are saved in) to
// UTF-8; nothing when the bytes are not GB18030. A system that knows only GBK
// (code page 936) reads GBK, and refuses GB18030's four-byte characters.
std::optional<std::string> gb18030ToUtf8(const std::string& bytes);
bool readsAllOfGb18030();

}  // namespace os
