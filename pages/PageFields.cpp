#include "pages/PageFields.h"

#include <iterator>

namespace pages {

namespace {

// Market first and the picture and output last; the typed figures between, in
// the order of the input window's edit boxes.
constexpr FieldInfo kFields[] = {
    {Field::Market, "market", "平台", "", 0, "velora 或 sundok（必填）", "velora or sundok (required)"},
    {Field::Title, "title", "标题", "编辑框1"},
    {Field::Price, "price", "价格", "编辑框2"},
    {Field::Sales, "sales", "销量", "编辑框3"},
    {Field::Deals, "deals", "交易", "编辑框4", 5},
    {Field::Reviews, "reviews", "评价", "编辑框5"},
    {Field::Stock, "stock", "库存", "编辑框6", 5},
    {Field::Picture, "picture", "图片", "", 0, "商品图片（JPEG、PNG、WebP、GIF、BMP、ICO、CUR、PCX）；不给则图片框为白色",
     "the product picture (JPEG, PNG, WebP, GIF, BMP, ICO, CUR, PCX); without one the picture box is white"},
    {Field::Output, "output", "输出", "", 0,
     "以 .jpg/.jpeg 结尾存为 JPEG，以 .png 结尾存为 PNG，以 .bmp 结尾存为位图，其他名字加上 .jpg",
     "a name ending in .jpg or .jpeg is saved as a JPEG, in .png as a PNG, in .bmp as a bitmap; any other gets .jpg"},
};
constexpr std::size_t kFirstTyped = 1, kTyped = 6;

std::string joined(const char* FieldInfo::*part) {
    std::string list;
    for (const FieldInfo& f : kFields) list += (list.empty() ? "" : ", ") + std::string(f.*part);
    return list;
}

}  // namespace

std::span<const FieldInfo> pageFields() { return kFields; }

const FieldInfo& fieldInfo(Field field) { return kFields[static_cast<std::size_t>(field)]; }

std::span<const FieldInfo> typedFields() { return std::span<const FieldInfo>(kFields).subspan(kFirstTyped, kTyped); }

std::string fieldKeys() { return joined(&FieldInfo::key); }
std::string fieldLabels() { return joined(&FieldInfo::label); }

// fieldInfo() finds a field by its place, and typedFields() are the ones with an edit box.
constexpr bool tableInOrder() {
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        if (static_cast<std::size_t>(kFields[i].field) != i) return false;
        const bool typed = i >= kFirstTyped && i < kFirstTyped + kTyped;
        if (typed != (kFields[i].control[0] != '\0')) return false;
    }
    return true;
}
static_assert(tableInOrder());

}  // namespace pages
