#include "batch/Tally.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace batch {

std::string rowPrefix(int row) { return row > 0 ? "第 " + std::to_string(row) + " 行：" : ""; }

std::string rowsNotMadeText(const RowsNotMade& rows) {
    std::string why = rows.why;
    for (const std::string stop : {"。", "."})
        if (why.size() >= stop.size() && why.compare(why.size() - stop.size(), stop.size(), stop) == 0)
            why.resize(why.size() - stop.size());
    return why + "：第 " + std::to_string(rows.firstRow) + " 行起的 " + std::to_string(rows.count) + " 行没有生成。";
}

static std::string duration(double seconds) {
    const long s = std::lround(std::max(0.0, seconds));
    char text[32];
    if (s < 60) std::snprintf(text, sizeof text, "%ld 秒", s);
    else if (s < 3600) std::snprintf(text, sizeof text, "%ld 分 %02ld 秒", s / 60, s % 60);
    else std::snprintf(text, sizeof text, "%ld 时 %02ld 分", s / 3600, s / 60 % 60);
    return text;
}

std::string speedText(int made, double seconds) {
    if (made <= 0 || seconds <= 0) return {};
    char speed[48];
    std::snprintf(speed, sizeof speed, "%.1f 页/秒", made / seconds);
    return speed;
}

std::string timeLeftText(int done, int total, double seconds) {
    if (done <= 0 || done >= total || seconds <= 0) return {};
    return "剩余 " + duration((total - done) * seconds / done);
}

}  // namespace batch
