/*
 * Picks the fallback list by one exact, case-sensitive comparison of the name: "SimSun" gets the
 * serif order, "simsun" the plain one.
 */
#include "gui/ChineseFaces.h"


namespace gui {

bool isSongFace(const std::string& face) { return face == "宋体" || face == "新宋体" || face == "SimSun" || face == "NSimSun"; }

std::vector<std::string> chineseFacesFor(const std::string& face) {
    if (isSongFace(face)) return {"SimSun", "NSimSun", "Microsoft YaHei", "SimHei", "Noto Serif CJK SC"};
    return {"Microsoft YaHei", "SimHei", "SimSun", "NSimSun", "Noto Sans CJK SC"};
}

}  // namespace gui
