// A product picture pasted or dropped on the input window, the same on either
// system: this source is compiled into the tests of both window layers, which
// differ only in the gestures of tests/support/WindowLayer.h.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "gui/Services.h"
#include "input/InputCommands.h"
#include "input/InputWindowDef.h"
#include "pages/ProductPicture.h"
#include "picture/Picture.h"
#include "tests/support/WindowLayer.h"

namespace {

using testing_support::pumpMessages;

const std::string kInput = "InputWindow";
const std::string kTitle = "编辑框3", kPictureButton = "按钮1";

// The input window made afresh with a picture already loaded, the messages it
// says and the sheets it opens collected; closed at the end, with nothing kept.
class InputWindow {
public:
    InputWindow() {
        gui::setMessageHook([this](const std::string& m) { messages.push_back(m); });
        input::setSheetOpener([this](const std::string& path) {
            sheetsOpened.push_back(path);
            return base::Done{};
        });
        EXPECT_TRUE(gui::loadWindow(input::inputWindowDef(), gui::Modality::Modeless));
        pumpMessages();
        pages::productPicture().replace(loaded);
        testing_support::clearClipboard();
    }
    ~InputWindow() {
        if (gui::windowLoaded(kInput)) testing_support::closeByPerson(kInput);
        pumpMessages();
        pages::productPicture().release();
        input::setSheetOpener(nullptr);
        gui::setMessageHook(nullptr);
        gui::setMenuHook(nullptr);
        testing_support::clearClipboard();
    }
    InputWindow(const InputWindow&) = delete;
    InputWindow& operator=(const InputWindow&) = delete;

    const base::Bytes loaded = fixtures::jpeg(16, 16, [](int, int) { return 0xFF00A000u; });
    std::vector<std::string> messages, sheetsOpened;
};

// A folder of the test's own, with files written into it.
class Folder {
public:
    Folder() : path_(std::filesystem::temp_directory_path() / ("mockshot-paste-" + std::to_string(std::rand()))) {
        std::filesystem::create_directories(path_);
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    std::string write(const std::string& name, const base::Bytes& bytes) const {
        const std::filesystem::path file = path_ / std::filesystem::u8path(name);
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        const std::u8string utf8 = file.u8string();
        return std::string(utf8.begin(), utf8.end());
    }

private:
    std::filesystem::path path_;
};

const base::Bytes kRedPng = fixtures::pngOf(12, 8, [](int, int) { return 0xFFE01010u; });

TEST(PastePicture, CtrlVTakesThePictureOnTheClipboardWhereverTheFocusIs) {
    InputWindow window;
    // A browser's "copy image": the PNG file's own bytes, kept as they are.
    testing_support::copyPngBytes(kRedPng);
    testing_support::pressCtrlV(kInput, kTitle);
    EXPECT_EQ(pages::productPicture().bytes(), kRedPng);
    EXPECT_EQ(gui::readText(kInput, kTitle), "") << "the title box took nothing";
    EXPECT_TRUE(window.messages.empty());

    // A cutout's pixels alone (a screenshot tool, a chat window): kept as a PNG, alpha and all.
    picture::Image cutout(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) cutout.row(y)[x] = x < 4 ? 0x00000000u : 0xFF2050E0u;
    testing_support::copyBitmap(cutout);
    testing_support::pressCtrlV(kInput, kPictureButton);
    const base::Bytes& held = pages::productPicture().bytes();
    ASSERT_EQ(picture::recognise(held.data(), held.size()), picture::PictureFormat::Png);
    const picture::Image shown = picture::decodePicture(held.data(), held.size()).valueOr({});
    ASSERT_EQ(shown.size(), cutout.size());
    EXPECT_EQ(picture::alphaOf(shown.pixel(1, 1)), 0);
    EXPECT_EQ(shown.pixel(6, 6), 0xFF2050E0u);

    // A picture file copied in a file manager: its bytes, read from the disk.
    const Folder folder;
    const base::Bytes webp = fixtures::webp(8, 8, [](int, int) { return 0xFF808000u; }, true);
    testing_support::copyFiles({folder.write("杯子.webp", webp)});
    testing_support::pressCtrlV(kInput, kTitle);
    EXPECT_EQ(pages::productPicture().bytes(), webp);
    EXPECT_TRUE(window.messages.empty());
}

TEST(PastePicture, TextIsTheEditBoxsAndWhatIsNoPictureLeavesThePictureAsItWas) {
    InputWindow window;
    testing_support::copyText("陶瓷马克杯");
    testing_support::pressCtrlV(kInput, kTitle);
    EXPECT_EQ(gui::readText(kInput, kTitle), "陶瓷马克杯");
    EXPECT_EQ(pages::productPicture().bytes(), window.loaded);
    EXPECT_TRUE(window.messages.empty());

    // A copied file that is no picture: said, with what is shown; the picture stays.
    const Folder folder;
    testing_support::copyFiles({folder.write("说明.txt", {'h', 'i', '\n'})});
    testing_support::pressCtrlV(kInput, kTitle);
    EXPECT_EQ(pages::productPicture().bytes(), window.loaded);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_NE(window.messages[0].find("说明.txt"), std::string::npos) << window.messages[0];
    EXPECT_NE(window.messages[0].find("不能显示"), std::string::npos) << window.messages[0];
}

TEST(PastePicture, ThePictureButtonsMenuPastesToo) {
    InputWindow window;
    std::vector<std::string> offered;
    gui::setMenuHook([&](const std::vector<std::string>& items) {
        offered = items;
        return 1;
    });
    testing_support::copyPngBytes(kRedPng);
    testing_support::rightClick(kInput, kPictureButton);
    pumpMessages();
    EXPECT_EQ(offered, (std::vector<std::string>{"加载图片…", "粘贴图片"}));
    EXPECT_EQ(pages::productPicture().bytes(), kRedPng);
    // With nothing on the clipboard, the person is told how to copy one; the picture stays.
    testing_support::clearClipboard();
    testing_support::rightClick(kInput, kPictureButton);
    pumpMessages();
    EXPECT_EQ(pages::productPicture().bytes(), kRedPng);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_NE(window.messages[0].find("剪贴板里没有图片"), std::string::npos) << window.messages[0];
}

TEST(DropFiles, APictureLoadsASheetOpensItsWindowAndAnythingElseIsSaid) {
    InputWindow window;
    const Folder folder;
    // Dropped on an edit box: the window's, not the box's text.
    const std::string picture = folder.write("杯子.png", kRedPng);
    testing_support::dropFiles(kInput, kTitle, {picture});
    EXPECT_EQ(pages::productPicture().bytes(), kRedPng);
    EXPECT_EQ(gui::readText(kInput, kTitle), "");

    const std::string sheet = folder.write("商品表.CSV", {'a', '\n'});
    testing_support::dropFiles(kInput, kPictureButton, {sheet});
    EXPECT_EQ(window.sheetsOpened, std::vector<std::string>{sheet});
    EXPECT_EQ(pages::productPicture().bytes(), kRedPng) << "a sheet is no picture";

    testing_support::dropFiles(kInput, kTitle, {folder.write("说明.txt.bak", {'x'})});
    EXPECT_EQ(pages::productPicture().bytes(), kRedPng);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_NE(window.messages[0].find("不能显示"), std::string::npos) << window.messages[0];
}

}  // namespace
