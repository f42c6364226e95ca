#pragma once
// Makes one page without a display: the very windows, handlers and save path
// of the program, in a session that shows nothing.

#include <optional>
#include <string>
#include <vector>

#include "cli/PageRequest.h"
#include "platform/FileIO.h"

namespace cli {

struct PageResult {
    bool ok = false;
    std::string path;                // the file written, or that would have been
    std::vector<std::string> notes;  // values cut to the length a field takes
    std::string error;               // why no page was written

    // A result travels between processes as bytes; nothing when they make no result.
    std::string serialise() const;
    static std::optional<PageResult> parse(const std::string& text);
};

// A request travels to a worker the same way.
std::string serialise(const PageRequest& page);
std::optional<PageRequest> parseRequest(const std::string& text);

// The picture a request names, read whole and known to be of a format shown;
// no bytes and no error when it names none.
struct PagePicture {
    platform::SharedBytes bytes;
    std::string error;
};
PagePicture readPagePicture(const PageRequest& request);

// Starts decoding the picture for the page's picture box on a thread of its
// own, so that it is ready when the page is made.
void decodeAheadFor(const PageRequest& request, const PagePicture& picture);

// Loads the input window for the fields to be typed into: once in each session, before any page.
bool prepareRendering(std::string* why);

// Types the figures into the input window's fields (which cut what they do not
// take, as typing would), loads the picture, opens the market's page, writes it
// as the output name says (".jpg" added to any other name), and closes it.
PageResult renderPage(const PageRequest& request, platform::Existing existing);
PageResult renderPage(const PageRequest& request, platform::Existing existing, const PagePicture& picture);

}  // namespace cli
