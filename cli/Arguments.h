#pragma once
// The command line of `mockshot render` and `mockshot batch`, read into what they ask for.

#include <string>
#include <vector>

#include "base/Outcome.h"
#include "batch/PageRequest.h"
#include "snapshot/SaveName.h"

namespace cli {

struct Arguments {
    enum class Action { Help, Version, Render, Batch } action = Action::Help;
    batch::PageRequest page;  // render; its scale, batch's too
    std::string csv;          // batch: the sheet
    std::string sheet;        // batch: a workbook's sheet by name; "" is the first
    std::string outFolder;    // batch; "" is the current folder
    int jobs = 0;             // batch; 0 is one for each processor
    int pageTimeout = 0;      // batch: seconds a page may take; 0 is the pool's own deadline
    bool force = false;       // replace files that are there
    snapshot::SaveFormat format = snapshot::SaveFormat::Jpeg;  // batch: of the pages whose names give none
    std::string helpTopic;    // help: "", "render" or "batch"
};

// A problem (Problem::Kind::Invalid) when the arguments make no command.
base::Outcome<Arguments> parseArguments(const std::vector<std::string>& args);

}  // namespace cli
