// Writes the workbook fuzzer's seeds into the folder given: plain workbooks, and
// small versions of the hostile ones (the large ones stay in the tests).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "WorkbookFixtures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    // The stream is a temporary, flushed and closed at the end of the statement, so the file is
    // complete when the call returns. A std::string is written by its length, so zero bytes inside
    // a zip do not cut it short.
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(std::string(argv[1]) + "/" + name, std::ios::binary) << bytes;
    };
    using namespace fixtures;
    write("plain.xlsx", workbook({{"market", "title", "price"}, {"velora", "杯子", "59.00"}}));
    // The parts lead to one another: the sheet's rId1 is looked up in the relationships, whose
    // target is relative to xl/, and cell A1 of type s holds 0, the index of the shared string
    // "market". Renaming one part breaks the chain.
    write("stored.xlsx", zipOf({{"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
                                {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/s.xml\"/></Relationships>"},
                                {"xl/worksheets/s.xml", "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData></worksheet>"},
                                {"xl/sharedStrings.xml", "<sst><si><t>market</t></si></sst>"},
                                {"xl/styles.xml", "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"0.00\"/></numFmts>"
                                                  "<cellXfs><xf numFmtId=\"164\"/></cellXfs></styleSheet>"}},
                               false));
    // Only those under 64 KiB are written: 65535 bytes pass, 65536 do not.
    for (const HostileWorkbook& h : hostileWorkbooks())
        if (h.bytes.size() < 65536) write(h.name, h.bytes);
    return 0;
}
