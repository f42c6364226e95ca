// The Windows program's icon file is the icon the program draws today: each
// size decoded and compared pixel by pixel with a tolerance, since the PNG bytes
// of one drawing differ between CPUs (Qt's rasteriser takes other paths).
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <vector>

#include "gui/qt/AppIcon.h"

namespace {

struct Entry {
    int size;
    QImage image;
};

unsigned u16(const QByteArray& b, qsizetype at) { return std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8; }
unsigned u32(const QByteArray& b, qsizetype at) { return u16(b, at) | u16(b, at + 2) << 16; }

// The entries of an icon file whose images are PNGs, as the icon tool writes them.
std::vector<Entry> entriesOf(const QByteArray& ico) {
    std::vector<Entry> entries;
    if (ico.size() < 6 || u16(ico, 0) != 0 || u16(ico, 2) != 1) return entries;
    const unsigned count = u16(ico, 4);
    for (unsigned i = 0; i < count && 6 + 16 * (i + 1) <= unsigned(ico.size()); ++i) {
        const qsizetype at = 6 + 16 * i;
        const unsigned length = u32(ico, at + 8), offset = u32(ico, at + 12);
        if (qsizetype(offset) + qsizetype(length) > ico.size()) break;
        const int size = std::uint8_t(ico[at]) == 0 ? 256 : std::uint8_t(ico[at]);
        entries.push_back({size, QImage::fromData(ico.mid(offset, length), "PNG")});
    }
    return entries;
}

}  // namespace

TEST(Icon, TheCommittedIconFileIsTheIconDrawnToday) {
    QFile file(QStringLiteral(MOCKSHOT_ICON_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << MOCKSHOT_ICON_FILE;
    const std::vector<Entry> entries = entriesOf(file.readAll());
    std::vector<int> sizes;
    for (const Entry& e : entries) sizes.push_back(e.size);
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 128, 256}));
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.size);
        ASSERT_EQ(e.image.size(), QSize(e.size, e.size));
        // Premultiplied, so that the colour of a transparent pixel does not count.
        const QImage stored = e.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage drawn = gui::appIconImage(e.size).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(drawn.size(), stored.size());
        int worst = 0;
        QPoint where;
        for (int y = 0; y < e.size; ++y)
            for (int x = 0; x < e.size; ++x) {
                const QRgb p = stored.pixel(x, y), q = drawn.pixel(x, y);
                const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                        std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
                if (d > worst) worst = d, where = {x, y};
            }
        // Antialiased edges round differently; a changed colour or shape differs by far more.
        EXPECT_LE(worst, 12) << "at " << where.x() << "," << where.y() << ": `make templates` redraws the icon";
    }
}
