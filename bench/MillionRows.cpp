// A sheet of a million rows through `mockshot batch --jobs 1`: the time to its
// first page and its peak memory, beside the floor of reading the file once
// (the time of that read, and the file's bytes held in memory).
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BenchUtil.h"
#include "Fixtures.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 1'000'000;

bool anyPage(const fs::path& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    bool found = false;
    while (const dirent* e = ::readdir(dir))
        if (std::string(e->d_name).ends_with(".jpg")) found = true;
    ::closedir(dir);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: million_rows_bench MOCKSHOT\n");
        return 2;
    }
    char tmpl[] = "/tmp/mockshot-million-XXXXXX";
    if (!::mkdtemp(tmpl)) return 1;
    const fs::path dir = tmpl;
    {
        const auto mug = fixtures::photoLike(400, 300);
        std::ofstream(dir / "mug.jpg", std::ios::binary).write(reinterpret_cast<const char*>(mug.data()), mug.size());
        std::ofstream sheet(dir / "rows.csv", std::ios::binary);
        sheet << "market,title,price,sales,deals,reviews,stock,picture\n";
        for (int i = 1; i <= kRows; ++i)
            sheet << (i % 2 ? "velora" : "sundok") << ",第" << i << "个杯子,59.00,3562,2987,1856,1200,mug.jpg\n";
    }
    const std::string sheet = (dir / "rows.csv").string();
    const double megabytes = double(fs::file_size(sheet)) / (1024 * 1024);

    // The floor: the file read whole into memory, as the program reads it.
    std::vector<double> reads;
    for (int i = 0; i < 3; ++i)
        reads.push_back(bench::millis([&] {
            std::string bytes(fs::file_size(sheet), '\0');
            std::ifstream(sheet, std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
            if (bytes.back() != '\n') std::abort();
        }));

    const std::string program = fs::absolute(argv[1]).string();
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        ::chdir(dir.c_str());
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(program.c_str(), program.c_str(), "batch", "rows.csv", "-o", "out", "--jobs", "1", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    double firstPage = -1;
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (anyPage(dir / "out")) {
            firstPage = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            // Ctrl+C: the rows are read and planned by now, and its peak reached.
            ::kill(-pid, SIGINT);
            ::wait4(pid, &status, 0, &usage);
            break;
        }
        ::usleep(2000);
    }
    const double peak = double(usage.ru_maxrss) / 1024;
    std::printf("A million-row sheet (%.0f MB CSV), mockshot batch --jobs 1:\n", megabytes);
    bench::row("time to the first page", firstPage, bench::median(reads), "reading the sheet once");
    std::printf("  %-40s %8.1f MiB  floor %8.1f MiB (the sheet's bytes)   ratio %.2f\n", "peak memory", peak, megabytes,
                peak / megabytes);
    std::printf("  targets: first page under 3000 ms, peak under 300 MiB\n");
    fs::remove_all(dir);
    return firstPage < 0 ? 1 : 0;
}
