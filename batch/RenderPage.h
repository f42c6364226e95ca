#pragma once
// Makes one page without a display: the very windows, handlers and save path
// of the program, in a session that shows nothing.

#include "base/Outcome.h"
#include "batch/PagePicture.h"
#include "batch/PageRequest.h"
#include "os/FileIO.h"

namespace batch {

// Fills the market's page with the figures, each cut as the input window's
// edit box would cut it when typed into (a note says so), and with the
// picture, then writes it as the output name says (".jpg" added to any other
// name). No input window is made: nobody sees it. The page window
// stays open, to be filled again for the next page of its market.
// A run of many pages defers their sync to its end (os::syncWritten). The
// run's pictures are read and decoded through `pictures`, once for the rows
// that share them.
PageResult renderPage(const PageRequest& request, os::Existing existing, PagePictures& pictures,
                      os::Durability durability = os::Durability::Synced);
// The same with the picture read already.
PageResult renderPage(const PageRequest& request, os::Existing existing, PagePictures& pictures,
                      const PagePicture& picture, os::Durability durability = os::Durability::Synced);

}  // namespace batch
