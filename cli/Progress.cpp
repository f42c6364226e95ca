#include "cli/Progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace cli {

std::string rowPrefix(int row) { return row > 0 ? "第 " + std::to_string(row) + " 行：" : ""; }

int displayWidth(const std::string& utf8) {
    int width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // Everything written in three bytes or more here is CJK or full-width punctuation.
        width += length >= 3 ? 2 : 1;
        i += static_cast<std::size_t>(length);
    }
    return width;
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

std::string progressBar(int done, int made, int total, double seconds, int columns) {
    char counts[96];
    std::snprintf(counts, sizeof counts, "%*d/%d 页", static_cast<int>(std::to_string(total).size()), made, total);
    std::string tail = counts;
    if (const std::string speed = speedText(made, seconds); !speed.empty()) tail += "  " + speed;
    if (const std::string left = timeLeftText(done, total, seconds); !left.empty()) tail += "  " + left;
    const int room = columns - displayWidth(tail) - 4;
    const int inner = std::clamp(room, 0, 40);
    if (inner < 5) return tail;
    const int filled = total > 0 ? static_cast<int>(static_cast<long long>(inner) * done / total) : inner;
    std::string bar = "[";
    bar += std::string(static_cast<std::size_t>(filled), '=');
    if (filled < inner) bar += '>' + std::string(static_cast<std::size_t>(inner - filled - 1), ' ');
    bar += "]  ";
    return bar + tail;
}

}  // namespace cli
