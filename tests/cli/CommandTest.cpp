// The commands as a user runs them: the real program, with no display at all.
#include <gtest/gtest.h>

#include <cstring>

#include <fcntl.h>
#include <filesystem>
#include <chrono>
#include <fstream>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Fixtures.h"
#include "picture/PictureFormat.h"
#include "WorkbookFixtures.h"
#include "picture/Picture.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int code = -1;
    std::string out, err;
};

class Command : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/mockshot-cli-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        put("mug.jpg", fixtures::photoLike(400, 300));
        const auto halves = [](int x, int) { return fixtures::halves(x, 0, 40); };
        const auto flipped = [](int x, int) { return fixtures::halves(39 - x, 0, 40); };
        put("anim.gif", fixtures::gif({{40, 30, halves}, {40, 30, flipped}}));
        put("scan.tif", std::string("II*\0\x08\0\0\0\0\0", 10));
        const fixtures::Bytes png = fixtures::png(20, 20, [](int, int) { return 0xFF00FF00u; });
        put("cut.png", fixtures::Bytes(png.begin(), png.end() - 40));
        fixtures::Bytes huge = png;
        fixtures::setPngSize(huge, 1'000'000, 1'000'000);
        put("huge.png", huge);
    }
    void TearDown() override { fs::remove_all(dir); }

    void put(const std::string& name, const fixtures::Bytes& bytes) const {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    void put(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    std::string get(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> files(const std::string& folder) const {
        std::vector<std::string> all;
        if (!fs::exists(dir / folder)) return all;
        for (const auto& e : fs::directory_iterator(dir / folder)) all.push_back(e.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    }
    // The width and height of a saved page, read back by the program's own decoders.
    std::pair<int, int> pageSize(const std::string& name) const {
        const std::string bytes = get(name);
        const auto image =
            picture::decodePicture(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()).valueOr({});
        return {image.width(), image.height()};
    }

    // Runs the program in the test's folder with DISPLAY and the toolkit's platform unset,
    // and the variables `env` set.
    Outcome mockshot(std::vector<std::string> args,
                     const std::vector<std::pair<std::string, std::string>>& env = {}) const {
        args.insert(args.begin(), MOCKSHOT_BINARY);
        const std::string outFile = (dir / ".stdout").string(), errFile = (dir / ".stderr").string();
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(dir.c_str()) != 0) ::_exit(127);
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            ::unsetenv("QT_QPA_PLATFORM");
            for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
            const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out, 1);
            ::dup2(err, 2);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        Outcome run;
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.out = get(".stdout");
        run.err = get(".stderr");
        fs::remove(outFile);
        fs::remove(errFile);
        return run;
    }

    // `mockshot batch ARGS` started in the test's folder, its output on a pipe the test
    // reads from `output`, its errors written to the file `errors`.
    pid_t startBatch(std::vector<std::string> args, int& output, const std::string& errors) const {
        args.insert(args.begin(), {MOCKSHOT_BINARY, "batch"});
        int pipe[2];
        if (::pipe(pipe) != 0) return -1;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setpgid(0, 0);  // a job of its own, as a shell starts one: Ctrl+C goes to it and its workers
            if (::chdir(dir.c_str()) != 0) ::_exit(127);
            ::dup2(pipe[1], 1);
            ::close(pipe[0]);
            ::dup2(::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(pipe[1]);
        output = pipe[0];
        return pid;
    }
    // The rest of what a started batch says, once it has ended; its exit status,
    // and how long it took from this call.
    struct Ended {
        std::string said;
        int status = 0;
        std::chrono::steady_clock::duration took;
    };
    static Ended readToItsEnd(pid_t batch, int output) {
        const auto from = std::chrono::steady_clock::now();
        Ended ended;
        ended.said = readUntil(output, "");
        ::close(output);
        EXPECT_EQ(::waitpid(batch, &ended.status, 0), batch);
        ended.took = std::chrono::steady_clock::now() - from;
        return ended;
    }
    // What the batch says on `output`, read until it has said `line` or its output ends.
    static std::string readUntil(int output, const std::string& line) {
        std::string said;
        char buffer[4096];
        for (ssize_t n; (line.empty() || said.find(line) == std::string::npos) &&
                        (n = ::read(output, buffer, sizeof buffer)) > 0;)
            said.append(buffer, std::size_t(n));
        return said;
    }

    fs::path dir;
};

const std::vector<std::string> kFigures = {"--price", "59.00", "--sales", "3562", "--deals", "2987",
                                           "--reviews", "1856", "--stock", "1200"};

std::vector<std::string> renderArgs(const std::string& market, const std::string& title, const std::string& output,
                                    const std::string& picture = "mug.jpg") {
    std::vector<std::string> args{"render", "--market", market, "--title", title, "--picture", picture, "-o", output};
    args.insert(args.end(), kFigures.begin(), kFigures.end());
    return args;
}

TEST_F(Command, RenderWritesThePageInTheFormatTheNameSays) {
    const struct {
        std::string market, output, written;
        std::pair<int, int> size;
    } cases[] = {
        {"velora", "v.bmp", "v.bmp", {982, 507}},
        {"sundok", "s.JPEG", "s.JPEG", {823, 366}},
        {"Sundok", "plain", "plain.jpg", {823, 366}},
        {"velora", "p.PNG", "p.PNG", {982, 507}},
    };
    for (const auto& c : cases) {
        const Outcome run = mockshot(renderArgs(c.market, "陶瓷马克杯", c.output));
        EXPECT_EQ(run.code, 0) << c.output << ": " << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(pageSize(c.written), c.size) << c.written;
    }
    EXPECT_EQ(get("v.bmp").size(), 54u + 507u * (982u * 3 + 2));  // rows padded to four bytes
    EXPECT_EQ(get("v.bmp").substr(0, 2), "BM");
    EXPECT_EQ(get("s.JPEG").substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(get("p.PNG").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// A PNG page is the bitmap page, pixel for pixel, as small as a good PNG writer makes it.
TEST_F(Command, APngPageHoldsExactlyTheBitmapsPixels) {
    put("cut-out.png", fixtures::pngOf(60, 40, [](int x, int y) { return x < 30 ? 0x00000000u : 0xFF000000u | std::uint32_t(x * 4 << 8 | y * 6); }));
    for (const std::string market : {"velora", "sundok"}) {
        for (const std::string& name : {market + ".png", market + ".bmp"}) {
            const Outcome run = mockshot({"render", "--market", market, "--title", "陶瓷马克杯 礼盒装", "--price", "59",
                                          "--picture", "cut-out.png", "-o", name});
            ASSERT_EQ(run.code, 0) << run.err;
        }
        const std::string png = get(market + ".png"), bmp = get(market + ".bmp");
        const picture::Image fromPng = picture::decodePicture(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()).valueOr({});
        const picture::Image fromBmp = picture::decodePicture(reinterpret_cast<const std::uint8_t*>(bmp.data()), bmp.size()).valueOr({});
        ASSERT_FALSE(fromPng.isNull());
        ASSERT_EQ(fromPng.size(), fromBmp.size());
        EXPECT_EQ(std::memcmp(fromPng.data(), fromBmp.data(), std::size_t(fromPng.width() * fromPng.height()) * 4), 0) << market;
        // 24-bit colour: no alpha channel, no palette.
        EXPECT_EQ(png[25], 2) << "colour type";
        EXPECT_LT(png.size(), bmp.size() / 4);
    }
}

// The toolkit's own screen scaling (which also turns its font hinting off)
// changes nothing of a page: a page at a scale is a picture of fixed pixels.
TEST_F(Command, APageIsTheSamePictureAtAnyScreenScaling) {
    for (const std::string market : {"velora", "sundok"})
        for (const std::string scale : {"1", "2"}) {
            auto args = [&](const std::string& name) {
                auto a = renderArgs(market, "陶瓷马克杯 礼盒装 𠮷", name);
                a.insert(a.end(), {"--scale", scale});
                return a;
            };
            const std::string plain = market + "-at-" + scale + ".bmp";
            ASSERT_EQ(mockshot(args(plain)).code, 0);
            for (const std::string factor : {"1.25", "1.5", "2"}) {
                const std::string name = market + "-" + factor + "-at-" + scale + ".bmp";
                const Outcome run = mockshot(args(name), {{"QT_SCALE_FACTOR", factor}});
                ASSERT_EQ(run.code, 0) << run.err;
                EXPECT_TRUE(get(name) == get(plain)) << market << " at " << scale << " on a screen at " << factor;
            }
        }
}

// --scale draws the page larger: its size times the scale, rounded half up;
// a batch's pages, made here or by workers, are each the page rendered alone.
TEST_F(Command, AScaleDrawsThePageLargerForEveryCommand) {
    const struct {
        std::string market, scale;
        std::pair<int, int> size;
    } cases[] = {{"velora", "1.5", {1473, 761}}, {"sundok", "2", {1646, 732}}, {"velora", "3", {2946, 1521}},
                 {"sundok", "1.25", {1029, 458}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.market + " at " + c.scale);
        auto args = renderArgs(c.market, "陶瓷马克杯", c.market + c.scale + ".bmp");
        args.insert(args.end(), {"--scale", c.scale});
        const Outcome run = mockshot(args);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(pageSize(c.market + c.scale + ".bmp"), c.size);
    }
    put("rows.csv", "market,title,picture,output\nvelora,陶瓷马克杯,mug.jpg,v.bmp\nsundok,陶瓷马克杯,mug.jpg,s.bmp\n");
    for (const char* jobs : {"1", "2"}) {
        const std::string out = std::string("run") + jobs;
        const Outcome run = mockshot({"batch", "rows.csv", "-o", out, "--jobs", jobs, "--scale", "2"});
        ASSERT_EQ(run.code, 0) << run.err;
        for (const auto& [market, file] : {std::pair{"velora", "v.bmp"}, std::pair{"sundok", "s.bmp"}}) {
            const Outcome alone = mockshot({"render", "--market", market, "--title", "陶瓷马克杯", "--picture", "mug.jpg",
                                            "-o", std::string("alone-") + file, "--scale", "2", "--force"});
            ASSERT_EQ(alone.code, 0) << alone.err;
            EXPECT_EQ(get(out + "/" + file), get(std::string("alone-") + file)) << "--jobs " << jobs << ", " << market;
        }
    }
    EXPECT_EQ(pageSize("run2/v.bmp"), (std::pair{1964, 1014}));
    for (const std::string bad : {"0.5", "4", "二", "2x"}) {
        const Outcome refused = mockshot({"batch", "rows.csv", "-o", "bad", "--scale", bad});
        EXPECT_EQ(refused.code, 2) << bad;
        EXPECT_NE(refused.err.find("--scale 应为 1 到 3 之间"), std::string::npos) << refused.err;
        EXPECT_FALSE(fs::exists(dir / "bad"));
    }
}

TEST_F(Command, RenderCutsWhatAFieldDoesNotTakeAndSaysSo) {
    auto args = renderArgs("velora", "t", "cut.bmp");
    args.insert(args.end(), {"--deals", "1234567", "--stock", "陶瓷马克杯礼盒"});
    const Outcome cut = mockshot(args);
    EXPECT_EQ(cut.code, 0) << cut.err;
    EXPECT_NE(cut.err.find("交易只能填 5 个字符，“1234567”截为“12345”"), std::string::npos) << cut.err;
    EXPECT_NE(cut.err.find("库存只能填 5 个字符，“陶瓷马克杯礼盒”截为“陶瓷马克杯”"), std::string::npos) << cut.err;
    // A huge value is echoed shortened, its length said: the notice never floods the terminal
    // (a single argument may be 128 KiB at most; a sheet's cell may be far more).
    args = renderArgs("velora", "t", "huge.bmp");
    args.insert(args.end(), {"--deals", std::string(100000, '7')});
    const Outcome huge = mockshot(args);
    EXPECT_EQ(huge.code, 0) << huge.err.substr(0, 300);
    EXPECT_LT(huge.err.size(), 1000u);
    EXPECT_NE(huge.err.find("交易只能填 5 个字符"), std::string::npos) << huge.err;
    EXPECT_NE(huge.err.find("100000"), std::string::npos) << huge.err;
    // The page is the one made from the values the fields kept.
    args = renderArgs("velora", "t", "kept.bmp");
    args.insert(args.end(), {"--deals", "12345", "--stock", "陶瓷马克杯"});
    EXPECT_EQ(mockshot(args).code, 0);
    EXPECT_EQ(get("cut.bmp"), get("kept.bmp"));
}

TEST_F(Command, RenderRefusesWhatItCannotMakeAndWritesNothing) {
    put("taken.jpg", std::string("mine"));
    fs::create_directory(dir / "folder.jpg");
    const struct {
        std::vector<std::string> args;
        int code;
        std::string message;
    } cases[] = {
        {renderArgs("velora", "t", "a.jpg", "missing.jpg"), 1, "无法读取图片 missing.jpg：文件不存在。"},
        {renderArgs("velora", "t", "a.jpg", "scan.tif"), 1, "图片 scan.tif 不能显示：TIFF 图片"},
        {renderArgs("velora", "t", "a.jpg", "cut.png"), 1, "图片 cut.png 不能显示：数据不完整（文件可能被截断）。"},
        {renderArgs("velora", "t", "a.jpg", "huge.png"), 1, "图片 huge.png 不能显示：尺寸过大（1000000 × 1000000，超过一边 65535 像素）。"},
        {renderArgs("velora", "t", "taken.jpg"), 1, "已有同名文件，没有替换（加 --force 可替换）"},
        // -o names a file: a folder, or what can only be one, is refused before anything is written.
        {renderArgs("velora", "t", "folder.jpg"), 2, "-o 要给文件名，例如 页面/杯子.jpg；“folder.jpg”是文件夹。"},
        {renderArgs("velora", "t", "folder.jpg/"), 2, "-o 要给文件名，例如 页面/杯子.jpg"},
        {renderArgs("velora", "t", "pages/"), 2, "-o 要给文件名，例如 页面/杯子.jpg；“pages/”是文件夹。"},
        {renderArgs("velora", "t", "."), 2, "-o 要给文件名"},
        {renderArgs("velora", "t", ".."), 2, "-o 要给文件名"},
        {renderArgs("velora", "t", "folder.jpg/."), 2, "-o 要给文件名"},
        {renderArgs("velora", "t", "folder.jpg/.."), 2, "-o 要给文件名"},
        {renderArgs("velora", "t", dir.string()), 2, "-o 要给文件名"},
        {renderArgs("velora", "t", "no/such/a.jpg"), 1, "文件夹不存在"},
        // The system's own words reach the user in Chinese.
        {renderArgs("velora", "t", "a.jpg", std::string(300, 'p') + ".jpg"), 1, "路径太长，系统不接受。"},
        {renderArgs("amazonian", "t", "a.jpg"), 2, "平台“amazonian”不认识"},
        {{"render", "--market", "velora", "--colour", "red", "-o", "a.jpg"}, 2, "没有选项 --colour"},
        {{"paint"}, 2, "未知命令“paint”"},
    };
    for (const auto& c : cases) {
        const Outcome run = mockshot(c.args);
        EXPECT_EQ(run.code, c.code) << testing::PrintToString(c.args);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(get("taken.jpg"), "mine");
    EXPECT_EQ(files("."), (std::vector<std::string>{"anim.gif", "cut.png", "folder.jpg", "huge.png", "mug.jpg", "scan.tif", "taken.jpg"}));
    EXPECT_EQ(files("folder.jpg"), std::vector<std::string>{});  // no hidden ".jpg" in it
    EXPECT_FALSE(fs::exists(dir.parent_path() / ".jpg"));

    auto force = renderArgs("velora", "t", "taken.jpg");
    force.push_back("--force");
    EXPECT_EQ(mockshot(force).code, 0);
    EXPECT_EQ(pageSize("taken.jpg"), (std::pair{982, 507}));
}

TEST_F(Command, HelpAndVersionNeedNoDisplay) {
    const Outcome help = mockshot({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("mockshot render"), std::string::npos);
    EXPECT_NE(help.out.find("mockshot batch"), std::string::npos);
    const Outcome version = mockshot({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind("mockshot ", 0), 0u) << version.out;
}

// The same two pages, from spreadsheets written every way a user's may be.
// UTF-16 with its byte-order mark, from UTF-8.
std::string utf16(const std::string& utf8, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        std::uint32_t code = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n; ++k) code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += std::size_t(n);
        auto unit = [&](std::uint32_t u) {
            out += bigEndian ? char(u >> 8) : char(u & 0xFF);
            out += bigEndian ? char(u & 0xFF) : char(u >> 8);
        };
        if (code >= 0x10000) unit(0xD800 + ((code - 0x10000) >> 10)), unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        else unit(code);
    }
    return out;
}

TEST_F(Command, BatchReadsEveryTextSheetAsSpreadsheetsWriteThem) {
    // Made one by one, for comparison.
    fs::create_directory(dir / "one");
    ASSERT_EQ(mockshot(renderArgs("velora", "杯子, 大号", "one/a.bmp")).code, 0);
    ASSERT_EQ(mockshot(renderArgs("sundok", "多行\n标题", "one/b.jpg", "anim.gif")).code, 0);

    const std::string english =
        "market,title,price,sales,deals,reviews,stock,picture,output\n"
        "velora,\"杯子, 大号\",59.00,3562,2987,1856,1200,mug.jpg,a.bmp\n"
        "sundok,\"多行\n标题\",59.00,3562,2987,1856,1200,anim.gif,b\n";
    const std::string chinese =
        "输出,图片,平台,标题,价格,销量,交易,评价,库存\r\n"
        "a.bmp,mug.jpg,Velora,\"杯子, 大号\",59.00,3562,2987,1856,1200\r\n"
        "b,anim.gif,SUNDOK,\"多行\n标题\",59.00,3562,2987,1856,1200\r\n";
    // The Chinese sheet in GBK, as a Chinese spreadsheet program saves it.
    const std::string gbk =
        "\xCA\xE4\xB3\xF6,\xCD\xBC\xC6\xAC,\xC6\xBD\xCC\xA8,\xB1\xEA\xCC\xE2,\xBC\xDB\xB8\xF1,\xCF\xFA\xC1\xBF,"
        "\xBD\xBB\xD2\xD7,\xC6\xC0\xBC\xDB,\xBF\xE2\xB4\xE6\r\n"
        "a.bmp,mug.jpg,Velora,\"\xB1\xAD\xD7\xD3, \xB4\xF3\xBA\xC5\",59.00,3562,2987,1856,1200\r\n"
        "b,anim.gif,SUNDOK,\"\xB6\xE0\xD0\xD0\n\xB1\xEA\xCC\xE2\",59.00,3562,2987,1856,1200\r\n";
    const struct {
        std::string name, text, encoding;
    } sheets[] = {
        {"english.csv", english, "UTF-8 编码，逗号分隔"},
        {"bom.csv", "\xEF\xBB\xBF" + chinese, "带 BOM 的 UTF-8 编码，逗号分隔"},
        {"gbk.csv", gbk, "GBK/GB18030 编码，逗号分隔"},
        // Excel's CSV keeps the empty cells of columns once used; a header name may carry full-width spaces.
        {"excel.csv",
         "market,\u3000title\u3000,price,sales,deals,reviews,stock,picture,output,,,\r\n"
         "velora,\"杯子, 大号\",59.00,3562,2987,1856,1200,mug.jpg,a.bmp,,,\r\n"
         "sundok,\"多行\n标题\",59.00,3562,2987,1856,1200,anim.gif,b,,,\r\n"
         ",,,,,,,,,,,\r\n",
         "UTF-8 编码，逗号分隔"},
        {"tabs.txt",
         "输出\t图片\t平台\t标题\t价格\t销量\t交易\t评价\t库存\n"
         "a.bmp\tmug.jpg\tVelora\t杯子, 大号\t59.00\t3562\t2987\t1856\t1200\n"
         "b\tanim.gif\tSUNDOK\t\"多行\n标题\"\t59.00\t3562\t2987\t1856\t1200\n",
         "UTF-8 编码，制表符分隔"},
        // Excel's "Unicode text": UTF-16 LE, tab-separated, CRLF lines.
        {"unicode.txt",
         utf16("market\ttitle\tprice\tsales\tdeals\treviews\tstock\tpicture\toutput\r\n"
               "velora\t杯子, 大号\t59.00\t3562\t2987\t1856\t1200\tmug.jpg\ta.bmp\r\n"
               "sundok\t\"多行\n标题\"\t59.00\t3562\t2987\t1856\t1200\tanim.gif\tb\r\n",
               false),
         "UTF-16 LE 编码，制表符分隔"},
        {"big-endian.txt", utf16(english, true), "UTF-16 BE 编码，逗号分隔"},
    };
    for (const auto& sheet : sheets) {
        put(sheet.name, sheet.text);
        const std::string out = "out-" + sheet.name;
        const Outcome run = mockshot({"batch", sheet.name, "-o", out, "--jobs", "2"});
        EXPECT_EQ(run.code, 0) << sheet.name << ": " << run.err;
        EXPECT_NE(run.out.find("读取 " + sheet.name + "（" + sheet.encoding + "）：2 行。"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("完成：生成 2 页，0 行失败"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(files(out), (std::vector<std::string>{"a.bmp", "b.jpg"})) << sheet.name;
        EXPECT_EQ(get(out + "/a.bmp"), get("one/a.bmp")) << sheet.name;
        EXPECT_EQ(get(out + "/b.jpg"), get("one/b.jpg")) << sheet.name;
    }
}

// A picture that cannot be shown is blamed, not the save, and says why: the
// decoder's reason, in render's message and in a batch's row alike.
TEST_F(Command, EveryRefusedPictureSaysWhy) {
    const auto quarters = [](int x, int y) { return fixtures::halves(x, y, 16); };
    const auto text = [](const fixtures::Bytes& b) { return std::string(b.begin(), b.end()); };
    // An 8-bit JPEG whose frame header says 12 bits a sample.
    fixtures::Bytes twelve = fixtures::jpeg(16, 8, quarters);
    for (std::size_t i = 0; i + 4 < twelve.size(); ++i)
        if (twelve[i] == 0xFF && twelve[i + 1] == 0xC0) {
            twelve[i + 4] = 12;
            break;
        }
    // An icon whose one image is a PNG.
    const fixtures::Bytes inner = fixtures::png(16, 16, quarters);
    fixtures::Bytes pngIcon = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0};
    for (const std::uint32_t v : {std::uint32_t(inner.size()), std::uint32_t(22)})
        for (int b = 0; b < 4; ++b) pngIcon.push_back(std::uint8_t(v >> (8 * b)));
    pngIcon.insert(pngIcon.end(), inner.begin(), inner.end());
    fixtures::Bytes hugeBmp = fixtures::bmp(16, 8, quarters);
    for (const std::size_t at : {18u, 22u}) hugeBmp[at] = 0x20, hugeBmp[at + 1] = 0x4E;  // 20000 x 20000
    const fixtures::Bytes photo = fixtures::jpeg(64, 48, quarters);
    fixtures::Bytes damagedPng = fixtures::png(20, 20, quarters);
    damagedPng[damagedPng.size() - 20] ^= 0x55;  // inside the image data: its checksum fails
    fixtures::Bytes pcx16(128, 0);
    pcx16[0] = 0x0A, pcx16[1] = 5, pcx16[2] = 1, pcx16[3] = 1, pcx16[65] = 4;
    // HEIC and AVIF are read where libheif is, and refused as formats elsewhere.
    const std::string shown = picture::kShowsHeif ? "JPEG、PNG、WebP、HEIC、AVIF、GIF、BMP、ICO、CUR" : "JPEG、PNG、WebP、GIF、BMP、ICO、CUR";
    const struct {
        std::string name;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"scans.jpg", text(fixtures::manyScanJpeg(16, 8, quarters, 2)), "扫描次数超过 100 次的渐进式 JPEG"},
        {"twelve.jpg", text(twelve), "12 位精度的 JPEG"},
        {"rle.bmp", text(fixtures::bmp(16, 8, quarters, {.bitsPerPixel = 8, .compression = 1})),
         "压缩的位图（RLE 等）"},
        {"masks.bmp", text(fixtures::bmp(16, 8, quarters, {.bitsPerPixel = 32, .compression = 3,
                                                                         .masks = {0x00FFF000, 0x0000FF00, 0x000000FF}})),
         "颜色的位域掩码零散、重叠或为空的位图"},
        {"png.ico", text(pngIcon), "图标里只有以 PNG 格式保存的图像"},
        {"huge.bmp", text(hugeBmp), "尺寸过大（20000 × 20000，超过一边 16384 像素或 4000 万像素）"},
        {"cut.jpg", text(fixtures::Bytes(photo.begin(), photo.begin() + std::ptrdiff_t(photo.size() * 6 / 10))),
         "数据不完整（文件可能被截断）"},
        {"damaged.png", text(damagedPng), "数据已损坏"},
        {"scan.tif", std::string("MM\0*\0\0\0\x08\0\0", 10), "TIFF 图片，能显示的是 " + shown + " 和 PCX"},
        {"photo.heic", std::string("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24),
         picture::kShowsHeif ? "数据已损坏" : "HEIC 图片，能显示的是"},
        {"photo.avif", std::string("\0\0\0\x1c" "ftypavif\0\0\0\0avifmif1", 24),
         picture::kShowsHeif ? "数据已损坏" : "AVIF 图片，能显示的是"},
        {"sixteen.pcx", text(pcx16), "16 色 PCX 图片，能显示的 PCX 是 256 色、24 位和两色的"},
        {"notes.txt", "just some words", "不是能显示的格式（" + shown + " 或 PCX）"},
    };
    std::string sheet = "market,picture,output\n";
    for (const auto& c : cases) {
        put(c.name, c.bytes);
        sheet += "sundok," + c.name + ",page-" + c.name + ".jpg\n";
        const Outcome run = mockshot(renderArgs("sundok", "t", "one.jpg", c.name));
        EXPECT_EQ(run.code, 1) << c.name;
        EXPECT_EQ(run.err.rfind("mockshot: 图片 " + c.name + " 不能显示：" + c.reason, 0), 0u) << run.err;
        EXPECT_EQ(run.err.find("无法保存"), std::string::npos) << run.err;
    }
    put("sheet.csv", sheet);
    const Outcome batch = mockshot({"batch", "sheet.csv", "-o", "pages", "--jobs", "2"});
    EXPECT_EQ(batch.code, 1);
    int row = 2;
    for (const auto& c : cases)
        EXPECT_NE(batch.err.find("第 " + std::to_string(row++) + " 行：图片 " + c.name + " 不能显示：" + c.reason),
                  std::string::npos) << batch.err;
    EXPECT_EQ(files("pages"), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(dir / "one.jpg"));
}

TEST_F(Command, ABadRowIsToldByNumberAndEveryOtherRowIsMade) {
    fs::create_directory(dir / "pics");
    put("pics/mug.jpg", fixtures::photoLike(64, 48));
    fs::create_directory(dir / "out");
    fs::create_directory(dir / "out" / "folder.jpg");
    put("pics/sheet.csv",
        "market,title,picture,output\n"
        "velora,好,mug.jpg,good1\n"              // 2: the picture beside the sheet
        "amazonian,坏,,bad-market\n"             // 3
        "sundok,坏,missing.jpg,bad-missing\n"     // 4
        "sundok,坏,../scan.tif,bad-tif\n"         // 5: a picture of a format not shown
        "sundok,坏,,folder.jpg\n"                 // 6: an output that cannot be written
        "sundok,好,,\n"                           // 7: no output name: 7.jpg
        "velora,好,../mug.jpg,good2.bmp\n");      // 8
    const Outcome run = mockshot({"batch", "pics/sheet.csv", "-o", "out"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(files("out"), (std::vector<std::string>{"7.jpg", "folder.jpg", "good1.jpg", "good2.bmp"}));
    for (const std::string& expected : std::vector<std::string>{"第 3 行：平台“amazonian”不认识", "第 4 行：无法读取图片 pics/missing.jpg：文件不存在",
                                       "第 5 行：图片 pics/../scan.tif 不能显示：TIFF 图片",
                                       "第 6 行：out/folder.jpg：已有同名的文件夹"})
        EXPECT_NE(run.err.find(expected), std::string::npos) << expected << "\n" << run.err;
    EXPECT_NE(run.out.find("完成：生成 3 页，4 行失败"), std::string::npos) << run.out;
    // Not a terminal: a plain line for each page made.
    EXPECT_NE(run.out.find("第 8 行：out/good2.bmp"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
}

TEST_F(Command, NothingASheetSaysCanWriteOutsideTheOutputFolder) {
    fs::create_directories(dir / "victim");
    put("victim/photo.jpg", std::string("precious"));
    fs::create_directory(dir / "out");
    fs::create_directory_symlink(dir / "victim", dir / "out" / "link");
    fs::create_symlink(dir / "victim" / "photo.jpg", dir / "out" / "linkfile.jpg");
    const std::string absolute = (dir / "victim" / "photo.jpg").string();
    const struct {
        std::string output, reason;
    } hostile[] = {
        {"../victim/photo.jpg", "“..”"},
        {absolute, "绝对路径"},
        {std::string("notes.txt\0.jpg", 15), "NUL"},
        {"a\x1b]0;pwned\x07.jpg", "控制字符"},
        {"link/photo.jpg", "符号链接 link"},
        {"linkfile.jpg", "符号链接 linkfile.jpg"},
        {"./good.jpg", "与第 2 行的相同"},
        {"sub\\..\\..\\victim\\photo.jpg", "“..”"},
    };
    std::string sheet = "market,title,output\nvelora,好,good.jpg\n";
    for (const auto& h : hostile) sheet += "velora,坏,\"" + h.output + "\"\n";
    sheet += "sundok,好,good2.bmp\n";
    put("sheet.csv", sheet);
    for (const bool force : {false, true}) {
        SCOPED_TRACE(force ? "--force" : "without --force");
        std::vector<std::string> args{"batch", "sheet.csv", "-o", "out"};
        if (force) args.push_back("--force");
        const Outcome run = mockshot(args);
        EXPECT_EQ(run.code, 1) << run.err;
        EXPECT_EQ(get("victim/photo.jpg"), "precious");
        EXPECT_EQ(files("victim"), std::vector<std::string>{"photo.jpg"});
        EXPECT_EQ(files("out"), (std::vector<std::string>{"good.jpg", "good2.bmp", "link", "linkfile.jpg"}));
        for (std::size_t i = 0; i < std::size(hostile); ++i) {
            const std::string line = "第 " + std::to_string(i + 3) + " 行：";
            const auto at = run.err.find(line);
            ASSERT_NE(at, std::string::npos) << line << "\n" << run.err;
            EXPECT_NE(run.err.substr(at, run.err.find('\n', at) - at).find(hostile[i].reason), std::string::npos)
                << hostile[i].reason << "\n" << run.err;
        }
        // Nothing raw reaches the terminal: no escape, bell or NUL.
        for (const char c : {'\x1b', '\x07', '\0'}) EXPECT_EQ(run.err.find(c), std::string::npos) << int(c);
        EXPECT_NE(run.err.find("\\x1b]0;pwned\\x07"), std::string::npos) << run.err;
    }
}

TEST_F(Command, BatchReadsWorkbooksWithTheFiguresTheSpreadsheetShows) {
    for (const char* book : {"products.xlsx", "shared.xlsx"})
        fs::copy_file(fs::path(MOCKSHOT_WORKBOOKS) / book, dir / book);
    fs::create_directory(dir / "one");
    auto render = [&](std::vector<std::string> args, const std::string& output) {
        args.insert(args.begin(), "render");
        args.insert(args.end(), {"-o", "one/" + output});
        ASSERT_EQ(mockshot(args).code, 0) << output;
    };
    // openpyxl's workbook: inline strings, 59 in a 0.00 cell, grouped thousands, a formula, an empty row, a date.
    render({"--market", "velora", "--title", "杯子, 大号", "--price", "59.00", "--sales", "3562", "--deals", "2987",
            "--reviews", "1856", "--stock", "1200", "--picture", "mug.jpg"},
           "a.bmp");
    render({"--market", "sundok", "--title", "多行\n标题", "--price", "1,234.50", "--sales", "12,345", "--deals", "2345",
            "--picture", "anim.gif"},
           "b.jpg");
    const Outcome products = mockshot({"batch", "products.xlsx", "-o", "products"});
    EXPECT_EQ(products.code, 1) << products.err;
    EXPECT_NE(products.out.find("读取 products.xlsx（Excel 工作簿）：3 行。"), std::string::npos) << products.out;
    EXPECT_NE(products.err.find("第 5 行：单元格 C5 的格式（yyyy-mm-dd）"), std::string::npos) << products.err;
    EXPECT_EQ(files("products"), (std::vector<std::string>{"a.bmp", "b.jpg"}));
    EXPECT_EQ(get("products/a.bmp"), get("one/a.bmp"));
    EXPECT_EQ(get("products/b.jpg"), get("one/b.jpg"));

    // A workbook with a shared-string table (rich text, a phonetic guide), as Excel and WPS write.
    render({"--market", "velora", "--title", "杯子, 大号", "--price", "59.00"}, "shared-a.bmp");
    render({"--market", "sundok", "--title", "第四行", "--price", "100.00"}, "shared-b.jpg");
    const Outcome shared = mockshot({"batch", "shared.xlsx", "-o", "shared"});
    EXPECT_EQ(shared.code, 0) << shared.err;
    EXPECT_EQ(get("shared/a.bmp"), get("one/shared-a.bmp"));
    EXPECT_EQ(get("shared/b.jpg"), get("one/shared-b.jpg"));

    // Another sheet by name; a name that is not there says which are.
    const Outcome second = mockshot({"batch", "products.xlsx", "--sheet", "第二页", "-o", "second"});
    EXPECT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(files("second"), std::vector<std::string>{"d.jpg"});
    const Outcome missing = mockshot({"batch", "products.xlsx", "--sheet", "价目", "-o", "none"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("没有名为“价目”的工作表。有：“商品”、“第二页”"), std::string::npos) << missing.err;
    EXPECT_FALSE(fs::exists(dir / "none"));
}

// The sub-folders an output names are made inside -o; -o naming a file says so.
TEST_F(Command, BatchFormatSetsTheTypeOfThePagesWhoseNamesGiveNone) {
    put("rows.csv", "market,title,output\nvelora,杯子,\nsundok,碗,碗\nsundok,盘,盘.JPG\nvelora,壶,壶.bmp\n");
    for (const std::string format : {"png", "BMP", "jpeg"}) {
        SCOPED_TRACE(format);
        fs::remove_all(dir / "out");
        const Outcome run = mockshot({"batch", "rows.csv", "--format", format, "-o", "out"});
        ASSERT_EQ(run.code, 0) << run.err;
        const std::string ext = format == "png" ? ".png" : format == "BMP" ? ".bmp" : ".jpg";
        std::vector<std::string> expected{"2" + ext, "壶.bmp", "盘.JPG", "碗" + ext};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(files("out"), expected);
        EXPECT_EQ(pageSize("out/2" + ext), (std::pair{982, 507}));
    }
    const Outcome gif = mockshot({"batch", "rows.csv", "--format", "gif"});
    EXPECT_EQ(gif.code, 2);
    EXPECT_NE(gif.err.find("--format 应为 jpg、png 或 bmp，而不是“gif”。"), std::string::npos) << gif.err;
}

TEST_F(Command, BatchMakesTheFoldersItsOutputsName) {
    put("rows.csv", "market,title,output\nvelora,杯子,图\\杯子\nsundok,碗,图/碗/大.bmp\n");
    const Outcome run = mockshot({"batch", "rows.csv", "-o", "out"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(fs::is_regular_file(dir / "out" / "图" / "杯子.jpg"));
    EXPECT_TRUE(fs::is_regular_file(dir / "out" / "图" / "碗" / "大.bmp"));
    const Outcome file = mockshot({"batch", "rows.csv", "-o", "rows.csv"});
    EXPECT_EQ(file.code, 1);
    EXPECT_NE(file.err.find("“rows.csv”是一个文件，不是文件夹。"), std::string::npos) << file.err;
}

// A page window serves every page of its market in a run, filled again for each:
// each page must be the one a window of its own makes, nothing kept from the
// page before (a longer title, a picture where the row has none, another
// picture of the same size).
TEST_F(Command, EachPageOfARunIsThePageRenderedAlone) {
    put("other.jpg", fixtures::jpeg(400, 300, [](int x, int y) { return 0xFF000000u | std::uint32_t(x * 255 / 400) << 8 | std::uint32_t(y % 256); }));
    put("rows.csv", "market,title,price,sales,picture,output\n"
                    "velora,很长很长很长很长的标题 一号,9999.99,123456,mug.jpg,1.bmp\n"
                    "velora,短,1.00,,other.jpg,2.bmp\n"
                    "velora,没有图片,2.00,7,,3.bmp\n"
                    "sundok,图片,3.00,8,mug.jpg,4.bmp\n"
                    "velora,又有图片,4.00,9,mug.jpg,5.bmp\n"
                    "sundok,没有,5.00,,,6.bmp\n");
    fs::create_directory(dir / "alone");
    const std::vector<std::vector<std::string>> rows = {
        {"velora", "很长很长很长很长的标题 一号", "9999.99", "123456", "mug.jpg"},
        {"velora", "短", "1.00", "", "other.jpg"},
        {"velora", "没有图片", "2.00", "7", ""},
        {"sundok", "图片", "3.00", "8", "mug.jpg"},
        {"velora", "又有图片", "4.00", "9", "mug.jpg"},
        {"sundok", "没有", "5.00", "", ""}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::vector<std::string> args{"render", "--market", rows[i][0], "--title", rows[i][1], "--price", rows[i][2]};
        if (!rows[i][3].empty()) args.insert(args.end(), {"--sales", rows[i][3]});
        if (!rows[i][4].empty()) args.insert(args.end(), {"--picture", rows[i][4]});
        args.insert(args.end(), {"-o", "alone/" + std::to_string(i + 1) + ".bmp"});
        ASSERT_EQ(mockshot(args).code, 0) << i;
    }
    for (const char* jobs : {"1", "2"}) {
        const std::string out = std::string("run") + jobs;
        const Outcome run = mockshot({"batch", "rows.csv", "-o", out, "--jobs", jobs});
        ASSERT_EQ(run.code, 0) << run.err;
        for (std::size_t i = 1; i <= rows.size(); ++i) {
            const std::string name = std::to_string(i) + ".bmp";
            EXPECT_EQ(get(out + "/" + name), get("alone/" + name)) << "--jobs " << jobs << ", row " << i;
        }
    }
}

TEST_F(Command, WorkersEndWithTheirParentAndTheNextRunClearsWhatWasLeft) {
    std::string sheet = "market,title,picture\n";
    for (int i = 0; i < 200; ++i) sheet += "sundok,第 " + std::to_string(i) + " 页,mug.jpg\n";
    put("many.csv", sheet);
    fs::create_directory(dir / "out");
    // Left by a run killed outright: its process is gone.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    put("out/.mockshot-" + std::to_string(gone) + "-AbCdEfGh", std::string("half a page"));

    // Orphaned workers come to this process, so that it can see them end.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int output = -1;
    const pid_t batch = startBatch({"many.csv", "-o", "out", "--jobs", "2"}, output, "/dev/null");
    ASSERT_GT(batch, 0);
    // Once the first pages are made, the parent alone is killed outright.
    const std::string said = readUntil(output, "[2/200]");
    ASSERT_NE(said.find("清除了中断的运行留下的 1 个临时文件。"), std::string::npos) << said;
    ASSERT_EQ(::kill(batch, SIGKILL), 0);
    ::close(output);
    // Every process of the batch ends, the workers once their page under way is saved.
    for (pid_t pid; (pid = ::wait(nullptr)) > 0 || errno == EINTR;) {
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    const std::vector<std::string> made = files("out");
    EXPECT_LT(made.size(), 20u) << "the workers went on without their parent";
    for (const std::string& name : made) EXPECT_TRUE(name.ends_with(".jpg") && !name.starts_with(".")) << name;
}

// The processes whose parent is `parent`, from /proc.
std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
        // "pid (comm) state ppid ...": the name may hold spaces, the rest does not.
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        char state = 0;
        long ppid = 0;
        if (rest >> state >> ppid && ppid == parent) children.push_back(pid_t(std::stol(name)));
    }
    return children;
}

TEST_F(Command, AWorkerThatStopsAnsweringCostsOneRowAndTheBatchEnds) {
    std::string sheet = "market,title,picture\n";
    for (int i = 0; i < 30; ++i) sheet += "sundok,第 " + std::to_string(i) + " 页,mug.jpg\n";
    put("many.csv", sheet);
    // Orphaned workers come to this process, so that none can be left unseen.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int output = -1;
    const pid_t batch =
        startBatch({"many.csv", "-o", "out", "--jobs", "2", "--timeout", "3"}, output, (dir / ".stderr").string());
    ASSERT_GT(batch, 0);
    // Once pages are being made, one worker is stopped, as a stalled share or a debugger stops it.
    std::string said = readUntil(output, "[3/30]");
    const std::vector<pid_t> workers = childrenOf(batch);
    ASSERT_FALSE(workers.empty()) << said;
    ASSERT_EQ(::kill(workers.front(), SIGSTOP), 0);
    const Ended ended = readToItsEnd(batch, output);
    said += ended.said;
    // The deadline of three seconds, the grace of the run's end and the pages left: well within fifteen.
    EXPECT_LT(ended.took, std::chrono::seconds(15));
    EXPECT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 1) << said;
    const std::string err = get(".stderr");
    std::size_t timeouts = 0;
    for (std::size_t at = 0; (at = err.find("生成超时（3 秒）", at)) != std::string::npos; ++at) ++timeouts;
    EXPECT_EQ(timeouts, 1u) << err;
    EXPECT_NE(said.find("完成：生成 29 页，1 行失败"), std::string::npos) << said;
    // Every other row's page is there; the row given up may have been saved before its worker
    // stopped, but no half-written temporary of it is left.
    const std::size_t timedOut = err.find("生成超时");
    ASSERT_NE(timedOut, std::string::npos);
    const int given = std::stoi(err.substr(err.rfind("第 ", timedOut) + std::string("第 ").size()));
    for (int row = 2; row <= 31; ++row) {
        if (row != given) {
            EXPECT_TRUE(fs::exists(dir / "out" / (std::to_string(row) + ".jpg"))) << row;
        }
    }
    for (const std::string& name : files("out")) EXPECT_FALSE(name.starts_with(".")) << name << " was left";
    // No process of the batch is left: every worker was ended and waited for by the batch itself.
    const pid_t left = ::waitpid(-1, nullptr, WNOHANG);
    EXPECT_TRUE(left == -1 && errno == ECHILD) << "a process of the batch was left: " << left;
    for (const pid_t worker : workers) ::kill(worker, SIGKILL);  // should the batch have left one
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// Ctrl+C reaches the batch and its workers, as a terminal sends it: the pages
// under way are finished, no other is begun, and the summary's count is what
// is on the disk.
TEST_F(Command, CtrlCEndsTheBatchWithASummaryOfWhatIsOnTheDisk) {
    std::string sheet = "market,title,picture\n";
    for (int i = 0; i < 3000; ++i) sheet += "sundok,第 " + std::to_string(i) + " 页,mug.jpg\n";
    put("many.csv", sheet);
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        fs::remove_all(dir / "out");
        int output = -1;
        const pid_t batch = startBatch({"many.csv", "-o", "out", "--jobs", jobs}, output, (dir / ".stderr").string());
        ASSERT_GT(batch, 0);
        // The progress lines come through a pipe, a buffer at a time: many more pages may be made by then.
        std::string said = readUntil(output, "[5/3000]");
        ASSERT_EQ(::kill(-batch, SIGINT), 0);
        const Ended ended = readToItsEnd(batch, output);
        said += ended.said;
        EXPECT_LT(ended.took, std::chrono::seconds(5));
        EXPECT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 1) << said;
        const std::size_t summary = said.find("已中断：生成 ");
        ASSERT_NE(summary, std::string::npos) << said << get(".stderr");
        const int made = std::stoi(said.substr(summary + std::string("已中断：生成 ").size()));
        std::size_t pages = 0;
        for (const std::string& name : files("out")) {
            EXPECT_FALSE(name.starts_with(".")) << name << " was left";
            pages += name.ends_with(".jpg");
        }
        EXPECT_EQ(std::size_t(made), pages) << said;
        EXPECT_LT(made, 3000) << said;
        EXPECT_NE(said.find("行没有生成"), std::string::npos) << said;
        // No worker outlives the run.
        const pid_t left = ::waitpid(-1, nullptr, WNOHANG);
        EXPECT_TRUE(left == -1 && errno == ECHILD) << "a process of the batch was left: " << left;
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

TEST_F(Command, AnExistingPageIsKeptUnlessForced) {
    fs::create_directory(dir / "out");
    put("out/a.jpg", std::string("mine"));
    put("sheet.csv", "market,output\nvelora,a\nsundok,b\n");
    const Outcome kept = mockshot({"batch", "sheet.csv", "-o", "out"});
    EXPECT_EQ(kept.code, 1);
    EXPECT_NE(kept.err.find("第 2 行：out/a.jpg：已有同名文件，没有替换（加 --force 可替换）"), std::string::npos) << kept.err;
    EXPECT_EQ(get("out/a.jpg"), "mine");
    EXPECT_EQ(pageSize("out/b.jpg"), (std::pair{823, 366}));

    const Outcome forced = mockshot({"batch", "sheet.csv", "-o", "out", "--force"});
    EXPECT_EQ(forced.code, 0) << forced.err;
    EXPECT_EQ(pageSize("out/a.jpg"), (std::pair{982, 507}));
}

TEST_F(Command, ASheetThatCannotBeReadStopsBeforeAnythingIsWritten) {
    put("columns.csv", "market,colour\nvelora,red\n");
    put("quote.csv", "market,title\nvelora,\"open\n");
    put("binary.csv", std::string("\xFF\xFF\xFF\x00", 4));
    put("old.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0", 12));
    put("sheet.ods", fixtures::zipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", "<x/>"}}, false));
    const struct {
        std::string sheet, message;
    } cases[] = {
        {"missing.csv", "无法读取表格 missing.csv：文件不存在。"},
        {"columns.csv", "列名“colour”不认识"},
        {"quote.csv", "第 2 行的引号没有结束"},
        {"binary.csv", "不是 UTF-8、GBK 或 UTF-16 编码的文本。能读的表格格式：CSV（UTF-8 或 GBK 编码）"},
        {"old.xls", "旧版 Excel 工作簿（.xls），读不了。能读的表格格式"},
        {"sheet.ods", "不是能读的 Excel 工作簿（可能是 .ods 或 .numbers）。能读的表格格式"},
    };
    for (const auto& c : cases) {
        const Outcome run = mockshot({"batch", c.sheet, "-o", "out"});
        EXPECT_EQ(run.code, 2) << c.sheet;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(dir / "out"));
}

}  // namespace
