/*
 * Checks how a confirmed path and a fallback format decide the file name and format to write. A
 * known extension wins in any letter case and leaves the path as typed; otherwise the fallback's
 * extension is appended and the flag is set.
 */
#include <gtest/gtest.h>

#include "snapshot/SaveName.h"

using snapshot::SaveFormat;
using snapshot::SaveTarget;

TEST(SaveName, TheNameConfirmedIsTheFileWritten) {
    struct Case {
        std::string confirmed;
        SaveTarget expected;
        // Used by the rows that give no third value. It matters only without a known extension:
        // with Png, "/x/a.webp" becomes "/x/a.webp.png", while "/x/a.jpg" stays a JPEG.
        SaveFormat unnamed = SaveFormat::Jpeg;
    };
    const Case cases[] = {
        {"/x/a.jpg", {"/x/a.jpg", SaveFormat::Jpeg, false}},
        {"/x/a.JPG", {"/x/a.JPG", SaveFormat::Jpeg, false}},
        {"/x/a.jpeg", {"/x/a.jpeg", SaveFormat::Jpeg, false}},
        {"/x/b.bmp", {"/x/b.bmp", SaveFormat::Bmp, false}},
        {"/x/b.BMP", {"/x/b.BMP", SaveFormat::Bmp, false}},
        {"/x/a.png", {"/x/a.png", SaveFormat::Png, false}},
        {"/x/a.Png", {"/x/a.Png", SaveFormat::Png, false}},
        {"/x/a.gif", {"/x/a.gif.jpg", SaveFormat::Jpeg, true}},
        {"/x/a", {"/x/a.png", SaveFormat::Png, true}, SaveFormat::Png},
        {"/x/a", {"/x/a.bmp", SaveFormat::Bmp, true}, SaveFormat::Bmp},
        {"/x/a.jpg", {"/x/a.jpg", SaveFormat::Jpeg, false}, SaveFormat::Png},
        {"/x/a.webp", {"/x/a.webp.png", SaveFormat::Png, true}, SaveFormat::Png},
        {"/x/a", {"/x/a.jpg", SaveFormat::Jpeg, true}},
        {"/x.d/a", {"/x.d/a.jpg", SaveFormat::Jpeg, true}},
        {"/x/.bmp", {"/x/.bmp.jpg", SaveFormat::Jpeg, true}},
        {"/x/a.jpg.bmp", {"/x/a.jpg.bmp", SaveFormat::Bmp, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(snapshot::saveTargetFor(c.confirmed, c.unnamed), c.expected) << c.confirmed;
}
