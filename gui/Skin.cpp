/*
 * Holds the tick as a grid of characters and the three colour tables a scheme selects. The tables
 * are built on the first call and last as long as the program, so callers may keep the reference.
 */
#include "gui/Skin.h"


namespace gui {

// With fewer rows than kTickSize the last pointers would be null.
const char* const kTick[kTickSize] = {
    ".........",
    "........#",
    ".......##",
    "#.....##.",
    "##...##..",
    ".##.##...",
    "..###....",
    "...#.....",
    ".........",
};

const ColorScheme& colorScheme(SkinScheme scheme) {
    // The colours are matched to ColorScheme's fields by position alone, so reordering those
    // fields means reordering all three tables.
    static const ColorScheme blue{{123, 158, 189}, {61, 126, 190}, {255, 255, 255}, {216, 230, 243},
                                  {196, 214, 233}, {226, 236, 246}, {30, 63, 102}};
    static const ColorScheme olive{{148, 166, 108}, {110, 138, 52}, {255, 255, 255}, {229, 236, 208},
                                   {210, 222, 178}, {236, 241, 222}, {72, 92, 28}};
    static const ColorScheme silver{{150, 150, 168}, {104, 104, 130}, {255, 255, 255}, {228, 228, 236},
                                    {206, 206, 218}, {236, 236, 242}, {64, 64, 82}};
    switch (scheme) {
    case SkinScheme::OliveGreen: return olive;
    case SkinScheme::Silver: return silver;
    // Blue shares the final return with a value outside the enum.
    case SkinScheme::Blue: break;
    }
    return blue;
}

}  // namespace gui
