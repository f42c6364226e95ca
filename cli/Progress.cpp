/*
 * Counts what becomes of a batch's rows and shows it on standard output, as one line redrawn in
 * place on a terminal or as a line for each page made elsewhere. Pages and refused rows go into
 * the tally, and their messages go to standard error through warn, which clears the bar first and
 * puts it back after. draw builds the line from the tally with progressBar and skips redraws that
 * come too soon. finish is called last, to move past the bar's line.
 */
#include "cli/Progress.h"

#include <algorithm>
#include <cstdio>

#include "base/Utf8.h"
#include "os/Terminal.h"

namespace cli {

int displayWidth(const std::string& utf8) {
    int width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length = base::utf8At(utf8, i).length;
        // Everything written in three bytes or more here is CJK or full-width
        // punctuation; a malformed byte is shown as one column.
        width += length >= 3 ? 2 : 1;
        i += std::max<std::size_t>(length, 1);
    }
    return width;
}

std::string progressBar(int done, int made, int total, double seconds, int columns) {
    char counts[96];
    // The pages made are padded to the digits of the total, as in "  7/120 页", so that the text
    // does not shift as the count grows.
    std::snprintf(counts, sizeof counts, "%*d/%d 页", static_cast<int>(std::to_string(total).size()), made, total);
    std::string tail = counts;
    if (const std::string speed = batch::speedText(made, seconds); !speed.empty()) tail += "  " + speed;
    if (const std::string left = batch::timeLeftText(done, total, seconds); !left.empty()) tail += "  " + left;
    // The 4 columns are the two brackets and the two spaces after them.
    const int room = columns - displayWidth(tail) - 4;
    const int inner = std::clamp(room, 0, 40);
    if (inner < 5) return tail;
    // Multiplied as long long, so that a large batch does not overflow int. With 40 columns and 23
    // of 50 rows done, 40 * 23 / 50 gives 18 '=', then '>' and 21 spaces; an empty batch shows a
    // full bar.
    const int filled = total > 0 ? static_cast<int>(static_cast<long long>(inner) * done / total) : inner;
    std::string bar = "[";
    bar += std::string(static_cast<std::size_t>(filled), '=');
    if (filled < inner) bar += '>' + std::string(static_cast<std::size_t>(inner - filled - 1), ' ');
    bar += "]  ";
    return bar + tail;
}

Progress::Progress(int rows) : bar_(os::isTerminal(stdout)), start_(std::chrono::steady_clock::now()) {
    tally_.rows = rows;
}

double Progress::seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

std::string failureText(const batch::PageResult& result) {
    if (result.made.failedWith(base::Problem::Kind::Exists)) return "已有同名文件，没有替换（加 --force 可替换）。";
    return result.error();
}

void Progress::pageDone(const batch::PageResult& result, int row) {
    for (const std::string& note : result.notes) warn(batch::rowPrefix(row) + "注意：" + note);
    if (!result.ok()) {
        ++tally_.failed;
        const bool named = !result.path.empty() && !result.pictureRefused;  // a picture's problem names the picture
        warn(batch::rowPrefix(row) + (named ? result.path + "：" : "") + failureText(result));
    } else {
        ++tally_.made;
        if (!bar_) {
            // A line as each page is made, even into a pipe or a log being watched.
            std::printf("[%d/%d] %s%s\n", tally_.done(), tally_.rows, batch::rowPrefix(row).c_str(), result.path.c_str());
            std::fflush(stdout);
        }
    }
    draw(false);
}

void Progress::rowRefused(int row, const std::string& reason) {
    ++tally_.failed;
    warn(batch::rowPrefix(row) + reason);
}

void Progress::rowsNotMade(const batch::RowsNotMade& rows) { warn(batch::rowsNotMadeText(rows)); }

void Progress::finish() {
    if (bar_ && drawn_) {
        draw(true);
        std::fputc('\n', stdout);
    }
    std::fflush(stdout);
}

void Progress::warn(const std::string& text) {
    if (bar_ && drawn_) {
        std::fputs("\r\033[K", stdout);
        // Flushed before the message is written: the two streams are buffered apart, and a late
        // erase could wipe the message.
        std::fflush(stdout);
    }
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    if (bar_ && drawn_) draw(true);
}

void Progress::draw(bool now) {
    if (!bar_) return;
    // The first draw and the one for the last row pass the time limit below, so the full count is
    // shown.
    const auto t = std::chrono::steady_clock::now();
    // A tenth of a second between redraws is smooth and costs nothing.
    if (!now && drawn_ && tally_.done() < tally_.rows && t - lastDraw_ < std::chrono::milliseconds(100)) return;
    lastDraw_ = t;
    drawn_ = true;
    const int columns = os::terminalWidth(stdout);
    std::printf("\r%s\033[K", progressBar(tally_.done(), tally_.made, tally_.rows, seconds(), columns > 0 ? columns : 80).c_str());
    std::fflush(stdout);
}

}  // namespace cli
