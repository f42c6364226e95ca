#pragma once
// Makes one page without a display: the very windows, handlers and save path
// of the program, in a session that shows nothing.

#include "base/Outcome.h"
#include "batch/PagePicture.h"
#include "batch/PageRequest.h"
#include "os/FileIO.h"

namespace batch {

// Loads the input window for the fields to be typed into: once in each session, before any page.
base::Done prepareRendering();

// Types the figures into the input window's fields (which cut what they do not
// take, as typing would), loads the picture, opens the market's page, writes it
// as the output name says (".jpg" added to any other name). The page window
// stays open, to be filled again for the next page of its market.
// A run of many pages defers their sync to its end (os::syncWritten).
PageResult renderPage(const PageRequest& request, os::Existing existing,
                      os::Durability durability = os::Durability::Synced);
PageResult renderPage(const PageRequest& request, os::Existing existing, const PagePicture& picture,
                      os::Durability durability = os::Durability::Synced);

}  // namespace batch
