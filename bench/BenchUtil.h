#pragma once
// Small helpers shared by the benchmarks: medians, timing, memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace bench {

// A step the measurement cannot go on without: the bench stops, saying why.
template <class Outcome>
void mustSucceed(const Outcome& done, const char* what) {
    if (done) return;
    std::fprintf(stderr, "%s: %s\n", what, done.why().c_str());
    std::exit(1);
}

inline double millis(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

inline long residentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

inline long peakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

inline void row(const char* what, double ours, double floor, const char* floorWhat) {
    std::printf("  %-40s %8.2f ms   floor %8.2f ms (%s)   ratio %.2f\n", what, ours, floor, floorWhat, ours / floor);
}

}  // namespace bench
