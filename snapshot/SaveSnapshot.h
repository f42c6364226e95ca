#pragma once
#include "pages/PageDef.h"
#include "platform/FileIO.h"
#include "snapshot/SaveName.h"

namespace snapshot {

// The filters of the save dialog, in the order shown.
extern const char* const kSaveFilter;

// A press on a page's bare canvas: asks for a file name and writes what the
// canvas shows there, as a JPEG or a bitmap as the name says. A failure is
// told in a message box; the file already there stays as it was.
void saveSnapshot(const pages::PageDef& page);

// Writes what the canvas of an open page shows into the target's file, in the
// target's format. Empty on success, or the reason in the user's words.
std::string writeSnapshot(const pages::PageDef& page, const SaveTarget& target,
                          platform::Existing existing = platform::Existing::Replace);

}  // namespace snapshot
