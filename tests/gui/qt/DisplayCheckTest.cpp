/*
 * Gives gui::displayReachable a made-up environment and a made-up probe for the server, so its
 * verdicts are checked without a real display. An unset variable reads as an empty string, and the
 * probe records the path it is asked about.
 */
#include <gtest/gtest.h>

#include <map>

#include "gui/qt/DisplayCheck.h"

TEST(DisplayCheck, SaysWhyThereIsNoDisplay) {
    struct Case {
        std::map<std::string, std::string> env;
        bool serverListens;
        const char* expected;  // empty: a display is there
    };
    // The cases that succeed with serverListens false show that a remote display, the offscreen
    // platform and Wayland do not depend on the probe's answer.
    const Case cases[] = {
        {{}, false, "DISPLAY is not set"},
        {{{"DISPLAY", ":7"}}, true, ""},
        {{{"DISPLAY", ":7.0"}}, true, ""},
        {{{"DISPLAY", ":7"}}, false, "cannot connect to the X server at DISPLAY=:7"},
        {{{"DISPLAY", ":x"}}, false, "not a display name"},
        {{{"DISPLAY", "remote:0"}}, false, ""},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, false, ""},
        {{{"QT_QPA_PLATFORM", "xcb"}}, false, "DISPLAY is not set"},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, false, ""},
    };
    for (const auto& c : cases) {
        std::string probed;
        const base::Done reachable = gui::displayReachable(
            [&](const char* name) {
                const auto it = c.env.find(name);
                return it == c.env.end() ? std::string() : it->second;
            },
            [&](const std::string& path, bool) {
                probed = path;
                return c.serverListens;
            });
        const std::string problem = reachable.why();
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(reachable) << problem;
        } else {
            EXPECT_FALSE(reachable);
            EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test.
            EXPECT_EQ(problem.rfind("没有可用的显示器：", 0), 0u) << "Chinese first: " << problem;
            EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line";
        }
        // Both ":7" and ":7.0" must lead to socket X7: the screen number after the dot is no part
        // of the path.
        if (c.env.count("DISPLAY") && c.env.at("DISPLAY").rfind(":7", 0) == 0) {
            EXPECT_EQ(probed, "/tmp/.X11-unix/X7");
        }
    }
}
