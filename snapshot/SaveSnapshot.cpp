#include "snapshot/SaveSnapshot.h"

#include "platform/Services.h"
#include "platform/picture/JpegEncoder.h"
#include "platform/picture/BitmapEncoder.h"
#include "platform/picture/PngEncoder.h"

namespace snapshot {

const char* const kSaveFilter = "JPG图片(*.jpg)|*.jpg|PNG图片(*.png)|*.png|BMP图片(*.bmp)|*.bmp|";

void saveSnapshot(const std::string& window, const std::string& canvas, const std::string& saveDialog) {
    platform::setFileDialog(window, saveDialog, platform::DialogKind::Save, kSaveFilter, "jpg");
    if (!platform::showFileDialog(window, saveDialog)) return;

    const SaveTarget target = saveTargetFor(platform::dialogFileName(window, saveDialog));
    // The dialog asked about the name typed; ask again about the one written.
    if (target.appended && platform::pathExists(target.path) &&
        !platform::askYesNo(target.path + " 已存在。\n要替换它吗？"))
        return;

    if (const base::Done written = writeSnapshot(window, canvas, target); !written)
        platform::showError("无法保存 " + target.path + "：\n" + written.why());
}

void copySnapshot(const std::string& window, const std::string& canvas) {
    const picture::Image shot = platform::captureControl(window, canvas);
    const base::Done copied = shot.isNull() ? base::failure("无法截取页面。") : platform::copyPicture(shot);
    if (!copied) platform::showError("无法复制图片：\n" + copied.why());
}

namespace {

base::Outcome<base::Bytes> encoded(const picture::Image& shot, SaveFormat format) {
    switch (format) {
    case SaveFormat::Jpeg: return picture::encodeJpeg(shot, 95);
    case SaveFormat::Png: return picture::encodePng(shot);
    case SaveFormat::Bmp: break;
    }
    return picture::encodeBitmapFile(shot);
}

}  // namespace

base::Done writeSnapshot(const std::string& window, const std::string& canvas, const SaveTarget& target,
                         platform::Existing existing, platform::Durability durability) {
    const picture::Image shot = platform::captureControl(window, canvas);
    if (shot.isNull()) return base::failure("无法截取页面。");
    const base::Outcome<base::Bytes> file = encoded(shot, target.format);
    if (!file) return file.problem();
    return platform::writeFileAtomic(target.path, *file, existing, durability);
}

}  // namespace snapshot
