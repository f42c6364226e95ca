// libFuzzer target: every byte string goes the way a user's file goes, through
// recognition and decoding at the picture box's size, and for an animation
// through its first frames. Run with -timeout=1: a second is a finding.
#include <QBuffer>
#include <QImageReader>

#include "platform/picture/Decoders.h"
#include "platform/picture/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QImage boxed = picture::decodePicture(data, size, QSize(355, 375));
    const picture::PictureFormat format = picture::recognise(data, size);
    // Bitmaps, icons and PCX are held at about the box's size: under twice it on a side.
    const bool blockScaled = format != picture::PictureFormat::Jpeg && format != picture::PictureFormat::Gif;
    if (blockScaled && !boxed.isNull() && (boxed.width() >= 2 * 355 || boxed.height() >= 2 * 375)) __builtin_trap();
    if (format == picture::PictureFormat::Gif && picture::gifAffordable(data, size)) {
        QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "gif");
        for (int frame = 0; frame < 8 && !reader.read().isNull(); ++frame) {
        }
    }
    return 0;
}
