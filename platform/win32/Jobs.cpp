#include "platform/Jobs.h"

namespace platform {

// One worker, in this process: worker processes of their own are not made on
// this system yet.
void runJobs(int count, int, const JobRunner& runner) {
    if (count > 0) runJobsHere(count, runner);
}

}  // namespace platform
