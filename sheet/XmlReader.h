#pragma once
// The XML parts of a workbook, parsed by expat into start, text and end events,
// and the bounds every part is read within: a workbook is data from anyone.

#include <cstddef>
#include <cstring>
#include <string>

#include <expat.h>

#include "base/Outcome.h"

namespace sheet {

// What one part may hold once inflated: far beyond a real sheet of products,
// far below what a zip bomb would make of it.
constexpr std::size_t kMaxPartBytes = 64u << 20;
// Excel's own limits of a sheet, and the cells and text a batch will hold.
constexpr long kMaxRow = 1'048'576;
constexpr int kMaxColumns = 256;
constexpr std::size_t kMaxCells = 1'000'000;  // rows count as cells: an empty row costs a record
constexpr std::size_t kMaxSharedStrings = 1'000'000;
constexpr std::size_t kMaxTextBytes = 64u << 20;
// Spreadsheet parts nest a few levels deep; more is no spreadsheet.
constexpr int kMaxDepth = 64;
// A count written in decimal, or -1 when it is none or passes `max`.
long decimalCount(const char* text, long max);

// No document type may come (a workbook has none: refusing it refuses entity
// expansion), and nesting past kMaxDepth stops the parse.
class XmlReader {
public:
    virtual ~XmlReader() = default;
    // Whether the part parsed whole: a damaged one says why, in the handlers'
    // words where they stopped it, else "XML 有误".
    base::Done parse(const std::string& xml);

protected:
    virtual void start(const char* name, const char** attributes) = 0;
    virtual void end(const char* name) = 0;
    virtual void text(const char* s, int length) { (void)s, (void)length; }
    void stop(const std::string& why) {
        if (error_.empty()) error_ = why;
        if (parser_) XML_StopParser(parser_, XML_FALSE);
    }
    static const char* attribute(const char** attributes, const char* name) {
        for (int i = 0; attributes[i]; i += 2)
            if (std::strcmp(localName(attributes[i]), name) == 0) return attributes[i + 1];
        return nullptr;
    }
    // "x:row" and "row" alike: some writers give the spreadsheet namespace a prefix.
    static const char* localName(const char* name) {
        const char* colon = std::strrchr(name, ':');
        return colon ? colon + 1 : name;
    }

private:
    static void onStart(void* self, const XML_Char* name, const XML_Char** attributes);
    static void onEnd(void* self, const XML_Char* name);
    static void onText(void* self, const XML_Char* s, int length);
    static void onDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int);

    XML_Parser parser_ = nullptr;
    int depth_ = 0;
    std::string error_;
};

}  // namespace sheet
