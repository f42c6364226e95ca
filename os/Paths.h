#pragma once
// Paths and folders as the system has them: its own bytes, its separators, and
// how it tells names apart.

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
// The extension of a file's name, in lower case and without the dot; empty when it has none.
std::string extensionOf(const std::string& path);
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

}  // namespace os
