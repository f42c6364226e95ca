#pragma once
// Saving what a page's canvas shows, at 100 % or drawn larger (`scale`, from
// 1 to 3). A page is addressed by its window and the names of its canvas and
// save dialog, so that this layer knows nothing of pages.

#include <string>

#include "base/Outcome.h"
#include "os/FileIO.h"
#include "snapshot/SaveName.h"

namespace snapshot {

// The filters of the save dialog, in the order shown.
extern const char* const kSaveFilter;

// A press on a page's bare canvas: asks for a file name with the window's
// dialog and writes what the canvas shows there, as a JPEG, a PNG or a bitmap
// as the name says. A failure is told in a message box; the file already there stays as it was.
void saveSnapshot(const std::string& window, const std::string& canvas, const std::string& saveDialog,
                  double scale = 1);

// Puts what the canvas of an open window shows on the clipboard; a failure is
// told in a message box.
void copySnapshot(const std::string& window, const std::string& canvas, double scale = 1);

// Writes what the canvas of an open window shows into the target's file, in the target's format.
base::Done writeSnapshot(const std::string& window, const std::string& canvas, const SaveTarget& target,
                         os::Existing existing = os::Existing::Replace,
                         os::Durability durability = os::Durability::Synced, double scale = 1);

}  // namespace snapshot
