/*
 * Takes a canvas's picture to a file or to the clipboard. Saving asks for a name, settles path and
 * format with saveTargetFor and leaves the work to writeSnapshot, which shows no messages and
 * returns its failure, so it can also be called without a dialog. Copying captures the whole
 * picture at once instead of in bands.
 */
#include "snapshot/SaveSnapshot.h"

#include "gui/Services.h"
#include "picture/BitmapEncoder.h"
#include "picture/JpegEncoder.h"
#include "picture/PngEncoder.h"

namespace snapshot {

const char* const kSaveFilter = "JPG图片(*.jpg)|*.jpg|PNG图片(*.png)|*.png|BMP图片(*.bmp)|*.bmp|";

void saveSnapshot(const std::string& window, const std::string& canvas, const std::string& saveDialog,
                  double scale) {
    gui::setFileDialog(window, saveDialog, gui::DialogKind::Save, kSaveFilter, "jpg");
    // A cancelled dialog ends the save silently, with nothing drawn or written.
    if (!gui::showFileDialog(window, saveDialog)) return;

    const SaveTarget target = saveTargetFor(gui::dialogFileName(window, saveDialog));
    // The dialog asked about the name typed; ask again about the one written.
    if (target.appended && os::pathExists(target.path) &&
        !gui::askYesNo(target.path + " 已存在。\n要替换它吗？"))
        return;

    // Replace is passed because the questions about an existing file have been answered by this
    // point.
    if (const base::Done written = writeSnapshot(window, canvas, target, os::Existing::Replace, os::Durability::Synced, scale);
        !written)
        gui::showError("无法保存 " + target.path + "：\n" + written.why());
}

void copySnapshot(const std::string& window, const std::string& canvas, double scale) {
    const base::Outcome<picture::Image> shot = gui::captureControl(window, canvas, scale);
    // A failed capture is turned into the same result type as a failed copy, so one message below
    // serves both, and *shot is read only when there is a picture.
    const base::Done copied = shot ? gui::copyPicture(*shot) : base::Done(shot.problem());
    if (!copied) gui::showError("无法复制图片：\n" + copied.why());
}

namespace {

std::unique_ptr<picture::RowEncoder> encoderFor(SaveFormat format) {
    switch (format) {
    case SaveFormat::Jpeg: return picture::jpegEncoder(95);
    case SaveFormat::Png: return picture::pngEncoder();
    // Leaves the switch for the return below, which also gives the function a result for a value
    // outside the enumeration.
    case SaveFormat::Bmp: break;
    }
    return picture::bitmapFileEncoder();
}

}  // namespace

base::Done writeSnapshot(const std::string& window, const std::string& canvas, const SaveTarget& target,
                         os::Existing existing, os::Durability durability, double scale) {
    // Drawn and encoded a band at a time: only the file is ever whole.
    const std::unique_ptr<picture::RowEncoder> encoder = encoderFor(target.format);
    // The order protects the target: a failure while drawing, or in finish(), returns before the
    // path is touched, and the file is written only from complete encoded bytes.
    if (const base::Done drawn = gui::captureControlRows(window, canvas, scale, *encoder); !drawn) return drawn;
    const base::Outcome<base::Bytes> file = encoder->finish();
    if (!file) return file.problem();
    return os::writeFileAtomic(target.path, *file, existing, durability);
}

}  // namespace snapshot
