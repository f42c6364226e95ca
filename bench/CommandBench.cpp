// `mockshot render` and `mockshot batch` against their peer, the obvious
// ImageMagick script (bench/peer_page.sh), and against the floor of their own
// work (toolkit_floor for one page, render_floor for a batch): whole
// processes, timed from start to exit, on pages with a 12-megapixel JPEG picture. Also the peak memory of a batch, summed
// over all its processes, for one and two jobs and 10 and 50 rows. Pages drawn at
// 2 (--scale 2) against the page at 100 % and against the floor at the larger
// page, and the memory of a batch at 3 against the same at 1.
// Usage: command_bench MOCKSHOT RENDER_FLOOR PEER_PAGE_SCRIPT TEMPLATES_FOLDER
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "BenchUtil.h"
#include "Fixtures.h"

namespace fs = std::filesystem;

namespace {

struct Measure {
    double ms = 0;
    double cpuMs = 0;  // user and system time of the process and the children it waited for
    long peakKb = 0;  // all the processes of the run together, when sampled
};

// Resident memory of every process in a process group.
long groupResidentKb(pid_t group) {
    long total = 0;
    DIR* proc = opendir("/proc");
    if (!proc) return 0;
    while (const dirent* e = readdir(proc)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state;
        int ppid, pgrp;
        if (std::sscanf(line.c_str() + close + 2, "%c %d %d", &state, &ppid, &pgrp) != 3 || pgrp != group) continue;
        std::ifstream statm(std::string("/proc/") + e->d_name + "/statm");
        long size = 0, resident = 0;
        statm >> size >> resident;
        total += resident * (sysconf(_SC_PAGESIZE) / 1024);
    }
    closedir(proc);
    return total;
}

Measure run(const std::vector<std::string>& command, const fs::path& cwd, bool sample = false) {
    std::fflush(nullptr);  // or the child writes what is buffered once more
    // What earlier runs left unwritten is written now, not on this run's time:
    // a batch syncs its pages at its end, and would otherwise wait for theirs too.
    ::sync();
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        if (chdir(cwd.c_str()) != 0) _exit(126);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    setpgid(pid, pid);
    Measure m;
    int status = 0;
    rusage usage{};
    if (sample) {
        while (wait4(pid, &status, WNOHANG, &usage) == 0) {
            m.peakKb = std::max(m.peakKb, groupResidentKb(pid));
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    } else {
        wait4(pid, &status, 0, &usage);
    }
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    m.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    m.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "command_bench: %s failed (%d)\n", command[0].c_str(), status);
        std::exit(1);
    }
    return m;
}

void writeBytes(const fs::path& path, const fixtures::Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

struct Row {
    std::string market, title, price, sales, deals, reviews, stock, picture, output;
};

std::vector<Row> rows(int count) {
    std::vector<Row> all;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        all.push_back({i % 2 ? "sundok" : "velora", "陶瓷马克杯 礼盒装 " + n, std::to_string(50 + i) + ".00",
                       std::to_string(3000 + i), std::to_string(2000 + i), std::to_string(1000 + i),
                       std::to_string(100 + i), "photo.jpg", "page-" + n + ".jpg"});
    }
    return all;
}

// The same rows, each naming a picture of its own (copies of one photo).
std::vector<Row> ownPictures(std::vector<Row> all) {
    for (std::size_t i = 0; i < all.size(); ++i) all[i].picture = "copies/photo-" + std::to_string(i + 1) + ".jpg";
    return all;
}

void writeSheet(const fs::path& path, const std::vector<Row>& all) {
    std::ofstream csv(path);
    csv << "market,title,price,sales,deals,reviews,stock,picture,output\n";
    for (const Row& r : all)
        csv << r.market << ',' << r.title << ',' << r.price << ',' << r.sales << ',' << r.deals << ',' << r.reviews
            << ',' << r.stock << ',' << r.picture << ',' << r.output << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: command_bench MOCKSHOT RENDER_FLOOR PEER_PAGE_SCRIPT TEMPLATES\n");
        return 2;
    }
    const std::string mockshot = fs::absolute(argv[1]), floor = fs::absolute(argv[2]), peer = fs::absolute(argv[3]),
                      templates = fs::absolute(argv[4]);
    char tmpl[] = "/tmp/mockshot-bench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const fs::path work = tmpl;
    writeBytes(work / "photo.jpg", fixtures::photoLike(4000, 3000));
    const auto all = rows(50);
    writeSheet(work / "rows50.csv", all);
    writeSheet(work / "rows10.csv", rows(10));
    // The peer over the same rows: a loop, one convert a page.
    {
        std::ofstream script(work / "peer_batch.sh");
        script << "#!/usr/bin/env bash\nset -eu\nmkdir -p peer\n"
                  "tail -n +2 \"$1\" | while IFS=, read -r market title price sales deals reviews stock picture output; do\n"
                  "  '" << peer << "' '" << templates << "' \"$market\" \"$title\" \"$price\" \"$sales\" \"$deals\" "
                  "\"$reviews\" \"$stock\" \"$picture\" \"peer/$output\"\ndone\n";
    }
    const unsigned cores = std::thread::hardware_concurrency();
    std::printf("command_bench: 12-megapixel JPEG picture (%.1f MB), %u cores\n",
                fs::file_size(work / "photo.jpg") / 1e6, cores);

    // One page: render, its floor and the peer, interleaved so that drift hits all alike.
    // The floor starts the toolkit as render must, draws a label over the
    // template and the picture in its box, and saves the page as render does.
    const Row& r = all[0];
    const std::vector<std::string> render = {mockshot, "render", "--market", r.market, "--title", r.title, "--price",
                                             r.price, "--sales", r.sales, "--deals", r.deals, "--reviews", r.reviews,
                                             "--stock", r.stock, "--picture", "photo.jpg", "-o", "one.jpg", "--force"};
    const std::string toolkitFloor = (fs::path(floor).parent_path() / "toolkit_floor").string();
    const std::vector<std::string> floorRun = {toolkitFloor, (fs::path(templates) / (r.market + ".jpg")).string(),
                                               "photo.jpg", "17", "100", "355", "375", "floor.jpg"};
    const std::vector<std::string> peerRun = {peer, templates, r.market, r.title, r.price, r.sales, r.deals,
                                              r.reviews, r.stock, "photo.jpg", "peer-one.jpg"};
    std::vector<std::string> renderAt2 = render;
    renderAt2.insert(renderAt2.end(), {"--scale", "2"});
    run(render, work), run(floorRun, work), run(peerRun, work), run(renderAt2, work);  // warm the caches
    std::vector<double> ours, floors, peers, oursCpu, floorsCpu, oursAt2;
    for (int i = 0; i < 31; ++i) {
        const Measure mine = run(render, work), bare = run(floorRun, work);
        ours.push_back(mine.ms), oursCpu.push_back(mine.cpuMs);
        floors.push_back(bare.ms), floorsCpu.push_back(bare.cpuMs);
        oursAt2.push_back(run(renderAt2, work).ms);
        if (i < 5) peers.push_back(run(peerRun, work).ms);
    }
    const double one = bench::median(ours), oneFloor = bench::median(floors), onePeer = bench::median(peers);
    const double oneCpu = bench::median(oursCpu), oneFloorCpu = bench::median(floorsCpu);
    std::printf("  one page, whole process        render %7.1f ms   toolkit floor %6.1f ms (ratio %.2f)   peer %7.1f ms (%.1f times)\n",
                one, oneFloor, one / oneFloor, onePeer, onePeer / one);
    std::printf("  the same, CPU time             render %7.1f ms   toolkit floor %6.1f ms (ratio %.2f)\n", oneCpu,
                oneFloorCpu, oneCpu / oneFloorCpu);
    const double oneAt2 = bench::median(oursAt2);
    std::printf("  one page at 2 (--scale 2)      render %7.1f ms   render at 1 %8.1f ms (ratio %.2f)\n", oneAt2, one,
                oneAt2 / one);

    // Fifty pages.
    std::vector<double> batches;
    for (int i = 0; i < 3; ++i) {
        fs::remove_all(work / "out");
        batches.push_back(run({mockshot, "batch", "rows50.csv", "-o", "out"}, work).ms);
    }
    const double batch = bench::median(batches);
    const double peerBatch = run({"bash", (work / "peer_batch.sh").string(), "rows50.csv"}, work).ms;
    std::printf("  50 pages                       batch  %7.0f ms = %5.1f pages/s   peer loop %7.0f ms = %4.2f pages/s (%.1f times)\n",
                batch, 50000 / batch, peerBatch, 50000 / peerBatch, peerBatch / batch);

    // Two hundred rows naming one photo, as sheets often do: a worker decodes it once,
    // not once a row; its floor is one decode and 200 pages encoded, shared over the
    // cores. Fifty rows with a photo each (copies of it): a decode a row, and so in
    // their floor.
    writeSheet(work / "rows200.csv", rows(200));
    writeSheet(work / "own50.csv", ownPictures(rows(50)));
    fs::create_directory(work / "copies");
    for (int i = 1; i <= 50; ++i) fs::copy_file(work / "photo.jpg", work / "copies" / ("photo-" + std::to_string(i) + ".jpg"));
    std::vector<double> shared, own, floors200, floorsOwn;
    for (int i = 0; i < 3; ++i) {
        fs::remove_all(work / "out");
        shared.push_back(run({mockshot, "batch", "rows200.csv", "-o", "out"}, work).ms);
        floors200.push_back(run({floor, "photo.jpg", "355", "375", "982", "507", "floor200", "200"}, work).ms / cores);
        fs::remove_all(work / "out");
        own.push_back(run({mockshot, "batch", "own50.csv", "-o", "out"}, work).ms);
        floorsOwn.push_back(run({floor, "photo.jpg", "355", "375", "982", "507", "floor50", "50", "each"}, work).ms / cores);
    }
    const double one200 = bench::median(shared), floor200 = bench::median(floors200);
    const double own50 = bench::median(own), floorOwn = bench::median(floorsOwn);
    std::printf("  200 pages of one photo         batch  %7.0f ms = %5.1f pages/s   floor %5.0f ms (one decode, 200 encodes, "
                "over %u cores; ratio %.2f)\n",
                one200, 200000 / one200, floor200, cores, one200 / floor200);
    std::printf("  50 pages, a photo each         batch  %7.0f ms = %5.1f pages/s   floor %5.0f ms (50 decodes, 50 encodes, "
                "over %u cores; ratio %.2f)\n",
                own50, 50000 / own50, floorOwn, cores, own50 / floorOwn);
    std::printf("  peer (its 50-page rate) %.2f pages/s: the batch of one photo %.0f times its rate\n", 50000 / peerBatch,
                (200000 / one200) / (50000 / peerBatch));

    // The same 200 pages drawn at 2, against the floor at the larger page: the
    // box's picture decoded for a box twice as large, and pages of twice the sides.
    std::vector<double> sharp, floorsSharp;
    for (int i = 0; i < 3; ++i) {
        fs::remove_all(work / "out");
        sharp.push_back(run({mockshot, "batch", "rows200.csv", "-o", "out", "--scale", "2"}, work).ms);
        floorsSharp.push_back(run({floor, "photo.jpg", "710", "750", "1964", "1014", "floor200", "200"}, work).ms / cores);
    }
    const double sharp200 = bench::median(sharp), floorSharp200 = bench::median(floorsSharp);
    std::printf("  200 pages at 2 (--scale 2)     batch  %7.0f ms = %5.1f pages/s   floor %5.0f ms (one decode, 200 encodes "
                "of 1964 x 1014, over %u cores; ratio %.2f)\n",
                sharp200, 200000 / sharp200, floorSharp200, cores, sharp200 / floorSharp200);

    // The same 200 rows as PNG pages (--format png), against a floor that decodes
    // the photo once and encodes the two pages' own pixels 200 times with the
    // same settings, over the cores. And the size of a page in each format,
    // beside ImageMagick's PNG of the same page.
    std::vector<Row> unnamed = rows(200);
    for (Row& r : unnamed) r.output = r.output.substr(0, r.output.size() - 4);
    writeSheet(work / "rows200png.csv", unnamed);
    const std::string pngFloor = (fs::path(floor).parent_path() / "png_floor").string();
    for (const std::string market : {"velora", "sundok"})
        run({mockshot, "render", "--market", market, "--title", "陶瓷马克杯 礼盒装 1", "--price", "50.00", "--sales", "3000",
             "--deals", "2000", "--reviews", "1000", "--stock", "100", "--picture", "photo.jpg", "-o", market + ".bmp", "--force"},
            work);
    std::vector<double> pngBatches, pngFloors;
    for (int i = 0; i < 3; ++i) {
        fs::remove_all(work / "out");
        pngBatches.push_back(run({mockshot, "batch", "rows200png.csv", "--format", "png", "-o", "out"}, work).ms);
        pngFloors.push_back(run({pngFloor, "photo.jpg", "velora.bmp", "sundok.bmp", "pngfloor", "200"}, work).ms / cores);
    }
    const double png200 = bench::median(pngBatches), pngFloor200 = bench::median(pngFloors);
    std::printf("  200 PNG pages of one photo     batch  %7.0f ms = %5.1f pages/s   floor %5.0f ms (one decode, 200 PNG "
                "encodes, over %u cores; ratio %.2f)\n",
                png200, 200000 / png200, pngFloor200, cores, png200 / pngFloor200);
    for (const std::string market : {"velora", "sundok"}) {
        for (const std::string ext : {"jpg", "png"})
            run({mockshot, "render", "--market", market, "--title", "陶瓷马克杯 礼盒装 1", "--price", "50.00", "--sales", "3000",
                 "--deals", "2000", "--reviews", "1000", "--stock", "100", "--picture", "photo.jpg", "-o", market + "." + ext,
                 "--force"},
                work);
        run({"/usr/bin/convert", market + ".bmp", market + "-magick.png"}, work);
        std::printf("  a %s page: JPEG %6.0f KB   PNG %6.0f KB   bitmap %6.0f KB   ImageMagick's PNG %6.0f KB (ours %.2f of it)\n",
                    market.c_str(), fs::file_size(work / (market + ".jpg")) / 1e3, fs::file_size(work / (market + ".png")) / 1e3,
                    fs::file_size(work / (market + ".bmp")) / 1e3, fs::file_size(work / (market + "-magick.png")) / 1e3,
                    double(fs::file_size(work / (market + ".png"))) / double(fs::file_size(work / (market + "-magick.png"))));
    }

    // Memory: all the batch's processes together, at their peak.
    std::printf("  peak memory of a batch (all its processes):\n");
    for (const int jobs : {1, 2})
        for (const int count : {10, 50}) {
            fs::remove_all(work / "out");
            const Measure m = run({mockshot, "batch", "rows" + std::to_string(count) + ".csv", "-o", "out", "--jobs",
                                   std::to_string(jobs)},
                                  work, true);
            std::printf("    --jobs %d, %2d rows: %6.1f MiB\n", jobs, count, m.peakKb / 1024.0);
        }
    for (const int jobs : {1, 2}) {
        double peak[2] = {};
        for (const int scale : {1, 3}) {
            fs::remove_all(work / "out");
            peak[scale == 3] = run({mockshot, "batch", "rows50.csv", "-o", "out", "--jobs", std::to_string(jobs), "--scale",
                                    std::to_string(scale)},
                                   work, true)
                                   .peakKb /
                               1024.0;
        }
        std::printf("    --jobs %d, 50 rows at 3 (--scale 3): %6.1f MiB, at 1 %6.1f MiB (ratio %.2f)\n", jobs, peak[1], peak[0],
                    peak[1] / peak[0]);
    }
    fs::remove_all(work);
    return 0;
}
