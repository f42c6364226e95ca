#include "snapshot/SaveSnapshot.h"

#include "platform/FileIO.h"
#include "platform/Services.h"
#include "platform/picture/JpegEncoder.h"
#include "snapshot/Bitmap.h"
#include "snapshot/SaveName.h"

namespace snapshot {

const char* const kSaveFilter = "JPG图片(*.jpg)|*.jpg|BMP图片(*.bmp)|*.bmp|";

void saveSnapshot(const pages::PageDef& page) {
    const std::string& window = page.window.name;
    platform::setFileDialog(window, page.saveDialog, platform::DialogKind::Save, kSaveFilter, "jpg");
    if (!platform::showFileDialog(window, page.saveDialog)) return;

    const SaveTarget target = saveTargetFor(platform::dialogFileName(window, page.saveDialog));
    // The dialog asked about the name typed; ask again about the one written.
    if (target.appended && platform::pathExists(target.path) &&
        !platform::askYesNo(target.path + " 已存在。\n要替换它吗？"))
        return;

    const std::string why = writeSnapshot(page, target);
    if (!why.empty()) platform::showError("无法保存 " + target.path + "：\n" + why);
}

std::string writeSnapshot(const pages::PageDef& page, const SaveTarget& target, platform::Existing existing) {
    const picture::Image shot = platform::captureControl(page.window.name, page.canvas);
    std::string why;
    const std::vector<std::uint8_t> bytes =
        target.format == SaveFormat::Bmp ? encodeBitmap(shot) : picture::encodeJpeg(shot, 95, &why);
    if (bytes.empty()) return why.empty() ? "无法截取页面。" : why;
    return platform::writeFileAtomic(target.path, bytes, existing);
}

}  // namespace snapshot
