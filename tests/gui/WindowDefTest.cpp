#include <gtest/gtest.h>

#include "gui/EditLimit.h"
#include "gui/Placement.h"
#include "gui/Scale.h"
#include "tests/gui/EditLimitCases.h"
#include "gui/WindowDef.h"
#include "input/InputWindowDef.h"

using namespace gui;

namespace {

WindowDef soundWindow() {
    WindowDef w;
    w.name = "W";
    w.outerWidth = 200;
    w.outerHeight = 100;
    w.controls = {
        {.name = "e", .kind = ControlKind::EditBox, .parent = "g", .x = 5, .y = 7, .width = 10, .height = 10},
        {.name = "g", .kind = ControlKind::GroupBox, .x = 6, .y = 3, .width = 100, .height = 50},
        {.name = "dlg", .kind = ControlKind::CommonDlg, .parent = "g"},
    };
    w.tabOrder = {"e"};
    w.firstFocus = "e";
    return w;
}

}  // namespace

TEST(WindowDefinition, TheProgramsTablesAreSound) {
    EXPECT_EQ(checkDefinition(input::inputWindowDef()), std::vector<std::string>{});
    EXPECT_EQ(checkDefinition(soundWindow()), std::vector<std::string>{});
}

TEST(WindowDefinition, FaultyTablesAreReported) {
    struct Case {
        const char* what;
        std::function<void(WindowDef&)> breakIt;
        const char* expected;  // a part of the one problem reported
    };
    const Case cases[] = {
        {"duplicate name", [](WindowDef& w) { w.controls.push_back(w.controls[0]); }, "defined twice"},
        {"missing parent", [](WindowDef& w) { w.controls[0].parent = "nowhere"; }, "missing parent nowhere"},
        {"parent that holds nothing", [](WindowDef& w) { w.controls[2].parent = "e"; }, "parent of kind EditBox"},
        {"own parent", [](WindowDef& w) { w.controls[1].parent = "g"; }, "its own parent"},
        {"no size", [](WindowDef& w) { w.controls[0].width = 0; }, "has no size"},
        {"tab stop unknown", [](WindowDef& w) { w.tabOrder.push_back("x"); }, "tab stop x is not a control"},
        {"tab stop on a group", [](WindowDef& w) { w.tabOrder.push_back("g"); }, "cannot take the focus"},
        {"first focus not a stop", [](WindowDef& w) { w.tabOrder.clear(); }, "first focus e"},
        {"window smaller than its frame", [](WindowDef& w) { w.outerHeight = 20; }, "smaller than its frame"},
        {"event for unknown control",
         [](WindowDef& w) { w.events.push_back({"x", EventKind::Clicked, [](const EventArgs&) {}}); }, "unknown control x"},
        {"a change of what is no edit box",
         [](WindowDef& w) { w.events.push_back({"g", EventKind::Changed, [](const EventArgs&) {}}); }, "no edit box"},
        {"closing bound to a control",
         [](WindowDef& w) { w.events.push_back({"e", EventKind::Closed, [](const EventArgs&) {}}); }, "unknown control e"},
        {"a resizable window without a page", [](WindowDef& w) { w.resizable = true; }, "shows no page"},
    };
    for (const auto& c : cases) {
        WindowDef w = soundWindow();
        c.breakIt(w);
        const auto problems = checkDefinition(w);
        ASSERT_FALSE(problems.empty()) << c.what;
        EXPECT_NE(problems.front().find(c.expected), std::string::npos) << c.what << ": " << problems.front();
    }
}

TEST(WindowDefinition, ACycleOfParentsIsReportedNotFollowed) {
    WindowDef w = soundWindow();
    w.controls.push_back({.name = "h", .kind = ControlKind::GroupBox, .parent = "g", .width = 5, .height = 5});
    w.controls[1].parent = "h";
    const auto problems = checkDefinition(w);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find("cycle"), std::string::npos);
}

TEST(WindowDefinition, ClientSizeAndCentring) {
    WindowDef w;
    w.outerWidth = 475;
    w.outerHeight = 221;
    EXPECT_EQ(clientWidth(w), 469);
    EXPECT_EQ(clientHeight(w), 196);
    // Integer division, rounding towards zero, as the placement rule says.
    const Point p = centredOn(1366, 768, 475, 221);
    EXPECT_EQ(p.x, 445);
    EXPECT_EQ(p.y, 273);
    const Point odd = centredOn(1001, 601, 1000, 600);
    EXPECT_EQ(odd.x, 0);
    EXPECT_EQ(odd.y, 0);
}

// A page window's client area of 988 x 569 (Velora's) on screens of several
// scales and sizes, the room each way in device pixels.
TEST(WindowDefinition, APageWindowIsDrawnAtTheLargestScaleThatFitsNeverBelow100) {
    struct Case {
        double screen;
        int roomWidth, roomHeight;
        double drawn;
    } const cases[] = {
        {1, 800, 600, 1},              // 100 %: as it is, whether it fits or not
        {0.75, 800, 600, 0.75},        // below 100 %: the screen's, as every window
        {2, 3840, 2100, 2},            // fits at the screen's scale
        {1.5, 1482, 854, 1.5},         // fits exactly
        {1.5, 1481, 854, 143 / 96.0},  // a pixel short: one DPI step down
        {2, 1588, 850, 143 / 96.0},    // a laptop at 200 %: 1472 x 848 fits, 1482 x 854 would not
        {2, 2000, 700, 118 / 96.0},    // the height decides: 699 fits, 705 would not
        {2, 900, 500, 1},              // not even 100 % fits: 100 %
        {1.25, 990, 700, 1},           // 988 wide at 100 % fits, 998 at 97/96 does not
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(fittingScale(988, 569, c.screen, c.roomWidth, c.roomHeight), c.drawn)
            << c.screen << " " << c.roomWidth << "x" << c.roomHeight;
}

// A window the person sizes draws its page at the largest step of 1/96 that
// fits, from a quarter to three times; a page too large for even a quarter is drawn at a quarter.
TEST(WindowDefinition, AResizedPageIsDrawnAtTheLargestScaleThatFitsItsWindow) {
    struct Case {
        int roomWidth, roomHeight;
        double drawn;
    } const cases[] = {
        {988, 569, 1},              // exactly the page
        {987, 569, 95 / 96.0},      // a pixel short: one step down
        {1976, 1138, 2},            // twice the page
        {4000, 4000, 3},            // never above three times
        {494, 2000, 48 / 96.0},     // the width decides
        {3000, 285, 48 / 96.0},     // the height decides: 284.5 rounds up to 285
        {100, 100, kMinFitScale},   // not even a quarter fits
        {0, 0, kMinFitScale},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(scaleToFit(988, 569, c.roomWidth, c.roomHeight), c.drawn) << c.roomWidth << "x" << c.roomHeight;
}

// The preview opens right of the input window, tops level, where there is room
// for three quarters of it or more than below; else below it; made smaller in proportion to fit the room;
// at the work area's edge over the input window where neither side has room.
TEST(WindowPlacement, AWindowOpensBesideAnotherInTheRoomThereIs) {
    const Rect work{0, 0, 1920, 1040};
    struct Case {
        const char* what;
        Rect anchor;
        int width, height;
        Rect placed;
    } const cases[] = {
        {"room on the right", {100, 200, 475, 221}, 845, 400, {575, 200, 845, 400}},
        {"three quarters of the room on the right", {245, 200, 475, 221}, 1600, 400, {720, 200, 1200, 300}},
        {"half the room on the right, all of it below", {1000, 200, 475, 221}, 890, 400, {1000, 421, 890, 400}},
        {"half on the right, less below", {1200, 700, 475, 221}, 490, 400, {1675, 700, 245, 200}},
        {"kept inside at the bottom", {100, 900, 475, 221}, 845, 400, {575, 640, 845, 400}},
        {"too little on the right, room below", {1500, 100, 400, 221}, 845, 400, {1075, 321, 845, 400}},
        {"neither side has room", {1700, 900, 220, 140}, 1900, 1000, {20, 40, 1900, 1000}},
    };
    for (const Case& c : cases) EXPECT_EQ(besideWindow(c.anchor, work, c.width, c.height), c.placed) << c.what;
}

// A place kept from an earlier run (a client area, its caption just above) is
// taken only where its caption can still be taken hold of.
TEST(WindowPlacement, AKeptPlaceIsTakenOnlyWhereItsCaptionCanBeReached) {
    const Rect work{0, 0, 1366, 728};
    EXPECT_TRUE(reachable({900, 100, 800, 500}, work)) << "partly off the right edge";
    EXPECT_TRUE(reachable({-700, 30, 800, 500}, work)) << "100 pixels of it on the left";
    EXPECT_TRUE(reachable({100, 20, 800, 500}, work)) << "its caption at the top of the work area";
    EXPECT_FALSE(reachable({1330, 100, 800, 500}, work)) << "36 pixels left on screen";
    EXPECT_FALSE(reachable({100, 10, 800, 500}, work)) << "caption above the work area";
    EXPECT_FALSE(reachable({100, 740, 800, 500}, work)) << "caption below the work area";
    EXPECT_FALSE(reachable({2000, 100, 800, 500}, work)) << "on a screen no longer there";
    EXPECT_FALSE(reachable({100, 100, 0, 500}, work)) << "no size";
}

// A place is kept as four whole numbers; whatever else a settings file holds there is no place.
TEST(WindowPlacement, APlaceKeptAsTextIsReadBackAndNothingElseIs) {
    for (const Rect r : {Rect{40, 60, 1002, 603}, Rect{-1920, -8, 800, 500}, Rect{0, 0, 0, 0}})
        EXPECT_EQ(rectNamed(rectText(r)), r) << rectText(r);
    for (const char* text : {"", "1,2,3", "1,2,3,4,", "1,2,3,4,5", "1,,3,4", "a,2,3,4", "1,2,3,4x", " 1,2,3,4",
                             "1;2;3;4", "99999999999,2,3,4", "1,2,3,-"})
        EXPECT_EQ(rectNamed(text), std::nullopt) << text;
}

TEST(EditLimit, AWrittenTextKeepsItsFirstUnitsAndACharacterWholeOrNotAtAll) {
    for (const edit_limit::Case& c : edit_limit::kCases)
        EXPECT_EQ(cutToEditLimit(c.written, edit_limit::kLimit), c.kept) << c.written;
    // A malformed byte is what the control shows for it, one unit.
    EXPECT_EQ(cutToEditLimit("ab\xFF" "cdef", 4), "ab\xEF\xBF\xBD" "c");
    EXPECT_EQ(cutToEditLimit("abc", 0), "");
}
