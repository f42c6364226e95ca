#pragma once
#include <QFont>
#include <QStringList>
#include <future>
#include <thread>

#include "gui/WindowDef.h"

namespace gui {

// Maps the face names of the tables to the CJK faces this desktop has and sets
// the default GUI font.
void installFonts();
// The CJK faces the program draws with that this desktop lacks, for a warning.
QStringList missingFonts();

// The font a control of the tables asks for: its face, character height and weight.
QFont fontFor(const FontDef& def);

QFont defaultGuiFont();

// Loads the system's font configuration on a thread of its own from before the
// application object exists, then the toolkit's font list as soon as it does,
// and warns of missing faces on standard error. Reading them is the largest
// part of start-up, and the window thread needs them only when it first draws
// text (it waits there if they are not ready yet).
class FontWarmup {
public:
    FontWarmup();
    ~FontWarmup() { wait(); }
    // The application object exists: the font list may be read.
    void applicationReady();
    // Returns once the system's font configuration is loaded. Called before
    // the first text is laid out: the toolkit would load it too, at the same
    // time, if it came first, and one of the two loads would be thrown away.
    void awaitConfiguration();
    // Must return before the application object goes.
    void wait();

private:
    std::promise<void> ready_;
    std::promise<void> configured_;
    std::future<void> configuredSeen_ = configured_.get_future();
    std::thread thread_;
};

}  // namespace gui
