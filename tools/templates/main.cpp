// Draws the two page templates and writes them as JPEGs into the folder given
// (pages/templates). Run on demand: the build embeds the committed files.
#include <QGuiApplication>
#include <cstdio>

#include "TemplateArt.h"
#include "gui/qt/Capture.h"
#include "os/FileIO.h"
#include "picture/JpegEncoder.h"

// Exits with 2 on a wrong argument count, 1 when a page fails, and 0 once every page is written at
// every scale.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s pages/templates\n", argv[0]);
        return 2;
    }
    // Qt's font handling needs a live application object, so this comes before any drawing.
    QGuiApplication app(argc, argv);
    const struct {
        const char* market;
        QImage (*draw)(int scale);
    } pages[] = {{"velora", templates::drawVelora}, {"sundok", templates::drawSundok}};
    for (const auto& page : pages)
        for (const int scale : templates::kScales) {
            const QImage image = page.draw(scale);
            const auto bytes = picture::encodeJpeg(gui::toImage(image), 95);
            const std::string path = std::string(argv[1]) + "/" + templates::templateFileName(page.market, scale).toStdString();
            // A failed encoding becomes a failed Done carrying its problem, so the single check
            // below covers both encoding and writing, and bytes is dereferenced only when it holds
            // a result.
            const base::Done written = bytes ? os::writeFileAtomic(path, *bytes) : base::Done(bytes.problem());
            if (!written) {
                std::fprintf(stderr, "%s: %s\n", path.c_str(), written.why().c_str());
                // Stops at the first failure; pages written earlier in the run stay in the folder.
                return 1;
            }
            std::printf("%s: %dx%d, %zu bytes\n", path.c_str(), image.width(), image.height(), bytes->size());
        }
    return 0;
}
