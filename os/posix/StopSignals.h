#pragma once
// Ctrl+C, a hang-up or a kill while a save has its temporary file would leave
// that file behind, so those signals wait until every save under way is done.

namespace os::posix {

// Held while a save is under way: a stop signal that arrives meanwhile takes
// effect once the last such save has ended.
class StopSignalsWait {
public:
    StopSignalsWait();
    ~StopSignalsWait();
    StopSignalsWait(const StopSignalsWait&) = delete;
    StopSignalsWait& operator=(const StopSignalsWait&) = delete;
};

}  // namespace os::posix
