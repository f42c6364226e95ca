/*
 * Runs the jobs in index order inside one session, noting which were reported, so that those never
 * served still get their done call, with null.
 */
#include "platform/Jobs.h"

#include <algorithm>
#include <vector>

namespace platform {

void runJobsHere(int count, const JobRunner& runner) {
    // A negative count becomes an empty list.
    std::vector<bool> reported(static_cast<std::size_t>(std::max(count, 0)));
    runner.session([&] {
        for (int i = 0; i < count; ++i) {
            const std::string report = runner.job(i);
            reported[static_cast<std::size_t>(i)] = true;
            runner.done(i, &report);
        }
    });
    // A session that could not start served none.
    for (int i = 0; i < count; ++i)
        if (!reported[static_cast<std::size_t>(i)]) runner.done(i, nullptr);
}

}  // namespace platform
