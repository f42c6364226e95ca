// Writes the program's icon: as PNGs of the usual sizes into the folder given,
// for installing into the desktop's icon theme, or (--ico FILE) as one Windows
// icon file holding the same sizes, for the Windows program's resources.
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <vector>

#include "gui/qt/AppIcon.h"

static const int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

static QByteArray pngOf(int size) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    gui::appIconImage(size).save(&buffer, "PNG");
    return png;
}

// An icon directory, then one entry a size, then the PNGs themselves (Windows
// reads PNG-compressed entries of any size).
static QByteArray icoOf() {
    std::vector<QByteArray> images;
    for (int size : kSizes) images.push_back(pngOf(size));
    QByteArray ico;
    auto u16 = [&ico](unsigned v) { ico.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](unsigned v) { u16(v & 0xFFFF), u16(v >> 16); };
    u16(0), u16(1), u16(unsigned(images.size()));
    unsigned offset = 6 + 16 * unsigned(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int size = kSizes[i];
        ico.append(char(size >= 256 ? 0 : size)).append(char(size >= 256 ? 0 : size)).append('\0').append('\0');
        u16(1), u16(32), u32(unsigned(images[i].size())), u32(offset);
        offset += unsigned(images[i].size());
    }
    for (const QByteArray& png : images) ico.append(png);
    return ico;
}

int main(int argc, char** argv) {
    const bool ico = argc == 3 && std::strcmp(argv[1], "--ico") == 0;
    if (argc != 2 && !ico) {
        std::fprintf(stderr, "usage: %s FOLDER | --ico FILE\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    if (ico) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::WriteOnly) || file.write(icoOf()) < 0) {
            std::fprintf(stderr, "cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    for (int size : kSizes) {
        const QString path = QStringLiteral("%1/mockshot-%2.png").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        if (!gui::appIconImage(size).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
