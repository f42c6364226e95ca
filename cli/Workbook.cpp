/*
 * Reads an .xlsx workbook held in memory. minizip opens the bytes through callbacks on a
 * MemoryFile, readPart inflates one XML part under a size limit, and a class derived from
 * XmlReader gathers what it needs from expat's events. readWorkbook takes the parts in the order
 * they depend on each other: sheet list and relationships, then shared strings and styles, then
 * the cells. SheetCells turns each cell into the text to show, with formatNumber for numbers, and
 * puts an error on the row when it cannot, so that one such cell does not refuse the sheet.
 */
#include "cli/Workbook.h"

#include "cli/SheetValue.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include <expat.h>
#include <minizip/unzip.h>

namespace cli {

namespace {

// What one part may hold once inflated: far beyond a real sheet of products,
// far below what a zip bomb would make of it.
constexpr std::size_t kMaxPartBytes = 64u << 20;
// Excel's own limits of a sheet, and the cells and text a batch will hold.
constexpr long kMaxRow = 1'048'576;
// A cell with text beyond this column puts an error on its row; the other limits stop the whole
// sheet.
constexpr int kMaxColumns = 256;
constexpr std::size_t kMaxCells = 1'000'000;  // rows count as cells: an empty row costs a record
constexpr std::size_t kMaxSharedStrings = 1'000'000;
constexpr std::size_t kMaxTextBytes = 64u << 20;
// Spreadsheet parts nest a few levels deep; more is no spreadsheet.
constexpr int kMaxDepth = 64;

// A count written in decimal, or -1 when it is none or passes `max`.
long count(const char* text, long max) {
    // Null gives -1 too, so an attribute that is absent can be passed straight in. The limit is
    // tested after each digit, so a long run of digits stops before it can overflow.
    if (!text || !*text) return -1;
    long v = 0;
    for (; *text; ++text) {
        if (*text < '0' || *text > '9' || (v = v * 10 + (*text - '0')) > max) return -1;
    }
    return v;
}

// A zip held in memory, for minizip's file functions.
struct MemoryFile {
    const std::string* bytes;
    ZPOS64_T at = 0;
};

// The MemoryFile passed as `opaque` serves as the stream itself, and the path is ignored.
voidpf openMemory(voidpf opaque, const void*, int) { return opaque; }
uLong readMemory(voidpf, voidpf stream, void* buf, uLong size) {
    // The bytes left, never below zero. A read at the end gives a short count or 0, as a file
    // would.
    auto* f = static_cast<MemoryFile*>(stream);
    const ZPOS64_T left = f->bytes->size() - std::min<ZPOS64_T>(f->at, f->bytes->size());
    const uLong n = static_cast<uLong>(std::min<ZPOS64_T>(size, left));
    std::memcpy(buf, f->bytes->data() + f->at, n);
    f->at += n;
    return n;
}
uLong writeMemory(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T tellMemory(voidpf, voidpf stream) { return static_cast<MemoryFile*>(stream)->at; }
long seekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* f = static_cast<MemoryFile*>(stream);
    const ZPOS64_T size = f->bytes->size();
    ZPOS64_T to = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: to = offset; break;
    case ZLIB_FILEFUNC_SEEK_CUR: to = f->at + offset; break;
    case ZLIB_FILEFUNC_SEEK_END: to = size + offset; break;
    default: return -1;
    }
    // A position past the end is refused, which keeps `at` a valid offset for the memcpy in
    // readMemory.
    if (to > size) return -1;
    f->at = to;
    return 0;
}
int closeMemory(voidpf, voidpf) { return 0; }
int errorMemory(voidpf, voidpf) { return 0; }

struct ZipCloser {
    void operator()(unzFile z) const { unzClose(z); }
};
using Zip = std::unique_ptr<std::remove_pointer_t<unzFile>, ZipCloser>;

// The zip reads through `file` for as long as it is open, so `file` and the bytes it points to
// must outlive the result. Null when minizip finds no zip directory.
Zip openZip(MemoryFile& file) {
    zlib_filefunc64_def functions{};
    functions.zopen64_file = openMemory;
    functions.zread_file = readMemory;
    functions.zwrite_file = writeMemory;
    functions.ztell64_file = tellMemory;
    functions.zseek64_file = seekMemory;
    functions.zclose_file = closeMemory;
    functions.zerror_file = errorMemory;
    functions.opaque = &file;
    return Zip(unzOpen2_64("", &functions));
}

enum class Part { Read, Missing, Broken, TooLarge };

// One part of the zip, inflated, counting what comes out rather than trusting
// the size the zip declares.
Part readPart(unzFile zip, const std::string& name, std::string& out) {
    out.clear();
    if (unzLocateFile(zip, name.c_str(), 2 /* case-insensitive */) != UNZ_OK) return Part::Missing;
    if (unzOpenCurrentFile(zip) != UNZ_OK) return Part::Broken;
    char buffer[65536];
    for (;;) {
        const int n = unzReadCurrentFile(zip, buffer, sizeof buffer);
        if (n < 0) {
            unzCloseCurrentFile(zip);
            return Part::Broken;
        }
        if (n == 0) break;
        // Tested before appending, so `out` does not grow past the limit whatever the zip holds.
        if (out.size() + std::size_t(n) > kMaxPartBytes) {
            unzCloseCurrentFile(zip);
            return Part::TooLarge;
        }
        out.append(buffer, std::size_t(n));
    }
    // Once a part is read to its end, closing it reports a checksum that does not match, so the
    // result of the close decides whether the data is good.
    return unzCloseCurrentFile(zip) == UNZ_OK ? Part::Read : Part::Broken;
}

// An XML part parsed by expat into start, text and end events. No document
// type may come (a workbook has none: refusing it refuses entity expansion),
// and nesting past kMaxDepth stops the parse.
class XmlReader {
public:
    virtual ~XmlReader() = default;
    // False, with the reason in `error_` when the handlers set one.
    bool parse(const std::string& xml) {
        // One reader serves one parse: depth_ and error_ are not reset. The parser is freed on
        // each way out.
        std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"),
                                                                                               XML_ParserFree);
        if (!parser) return false;
        parser_ = parser.get();
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, onStart, onEnd);
        XML_SetCharacterDataHandler(parser_, onText);
        XML_SetStartDoctypeDeclHandler(parser_, onDoctype);
        // The size fits an int because readPart lets no part past 64 MiB. The whole part goes in
        // at once, marked as final, so an unclosed element is an error.
        const bool ok = XML_Parse(parser_, xml.data(), int(xml.size()), XML_TRUE) == XML_STATUS_OK;
        parser_ = nullptr;
        return ok && error_.empty();
    }
    const std::string& error() const { return error_; }

protected:
    virtual void start(const char* name, const char** attributes) = 0;
    virtual void end(const char* name) = 0;
    virtual void text(const char* s, int length) { (void)s, (void)length; }
    // Keeps the first reason, since expat may still deliver an event after it is stopped. A
    // handler should return right after calling this.
    void stop(const std::string& why) {
        if (error_.empty()) error_ = why;
        if (parser_) XML_StopParser(parser_, XML_FALSE);
    }
    // Compares names without their prefix, so "id" finds "r:id". Null when there is none.
    // `attributes` holds names and values in turn and ends with a null.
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
    static void onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
        auto* r = static_cast<XmlReader*>(self);
        // An element that is too deep stops the parse before the derived class sees it.
        if (++r->depth_ > kMaxDepth) return r->stop("XML 嵌套得太深");
        r->start(localName(name), attributes);
    }
    static void onEnd(void* self, const XML_Char* name) {
        auto* r = static_cast<XmlReader*>(self);
        --r->depth_;
        r->end(localName(name));
    }
    static void onText(void* self, const XML_Char* s, int length) { static_cast<XmlReader*>(self)->text(s, length); }
    static void onDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        static_cast<XmlReader*>(self)->stop("含有文档类型声明（DTD）");
    }

    XML_Parser parser_ = nullptr;
    int depth_ = 0;
    std::string error_;
};

// The workbook's sheets in order: name and relationship id.
class SheetList : public XmlReader {
public:
    std::vector<std::pair<std::string, std::string>> sheets;

private:
    void start(const char* name, const char** a) override {
        if (std::strcmp(name, "sheet") != 0) return;
        const char* sheetName = attribute(a, "name");
        const char* id = attribute(a, "id");
        // The id is the key into Relationships; an entry without a name or an id is left out.
        if (sheetName && id) sheets.emplace_back(sheetName, id);
    }
    void end(const char*) override {}
};

// Relationship ids to the parts they name.
class Relationships : public XmlReader {
public:
    std::map<std::string, std::string> targets;

private:
    void start(const char* name, const char** a) override {
        if (std::strcmp(name, "Relationship") != 0) return;
        const char* id = attribute(a, "Id");
        const char* target = attribute(a, "Target");
        if (id && target) targets[id] = target;
    }
    void end(const char*) override {}
};

// The shared-string table: each <si>'s text, its runs joined, its phonetic guides left out.
class SharedStrings : public XmlReader {
public:
    std::vector<std::string> strings;

private:
    void start(const char* name, const char**) override {
        if (std::strcmp(name, "si") == 0) {
            if (strings.size() >= kMaxSharedStrings) return stop("共享字符串太多");
            // An item is added even if it turns out to have no text, because cells refer to the
            // strings by position.
            strings.emplace_back();
            inItem_ = true;
        } else if (std::strcmp(name, "rPh") == 0) {
            inPhonetic_ = true;
        } else if (std::strcmp(name, "t") == 0) {
            // Text counts only inside an item and outside a phonetic guide, so runs "ab" and "c"
            // join as "abc" and a guide between them adds nothing.
            inText_ = inItem_ && !inPhonetic_;
        }
    }
    void end(const char* name) override {
        if (std::strcmp(name, "si") == 0) inItem_ = false;
        else if (std::strcmp(name, "rPh") == 0) inPhonetic_ = false;
        else if (std::strcmp(name, "t") == 0) inText_ = false;
    }
    void text(const char* s, int length) override {
        if (!inText_) return;
        // Counts the text of all the items together, not of one string.
        if ((bytes_ += std::size_t(length)) > kMaxTextBytes) return stop("共享字符串太长");
        strings.back().append(s, std::size_t(length));
    }
    bool inItem_ = false, inPhonetic_ = false, inText_ = false;
    std::size_t bytes_ = 0;
};

// Each cell style's number format code.
class Styles : public XmlReader {
public:
    std::vector<std::string> cellFormats;  // by style index

private:
    void start(const char* name, const char** a) override {
        if (std::strcmp(name, "numFmt") == 0) {
            const char* id = attribute(a, "numFmtId");
            const char* code = attribute(a, "formatCode");
            // A custom code replaces a built-in one of the same number, since codeOf looks here
            // first.
            if (count(id, 65535) >= 0 && code && custom_.size() < 65536) custom_[int(count(id, 65535))] = code;
        } else if (std::strcmp(name, "cellXfs") == 0) {
            // Only the <xf> elements in this list are numbered by a cell's style. The part has
            // others in cellStyleXfs, and counting those would shift each index.
            inCellXfs_ = true;
        } else if (inCellXfs_ && std::strcmp(name, "xf") == 0) {
            // The code is looked up at once, which works because number formats stand before the
            // cell styles in a styles part. A missing or bad number becomes 0, "General".
            if (cellFormats.size() < 65536) cellFormats.push_back(codeOf(int(std::max(0L, count(attribute(a, "numFmtId"), 65535)))));
        }
    }
    void end(const char* name) override {
        if (std::strcmp(name, "cellXfs") == 0) inCellXfs_ = false;
    }
    std::string codeOf(int id) const {
        if (const auto it = custom_.find(id); it != custom_.end()) return it->second;
        // The built-in formats such sheets use; the others (dates, times,
        // fractions, percentages) by their number, so that they are named.
        switch (id) {
        case 0: return "General";
        case 1: return "0";
        case 2: return "0.00";
        case 3: return "#,##0";
        case 4: return "#,##0.00";
        case 49: return "@";
        default: return "内置格式 " + std::to_string(id);
        }
    }
    std::map<int, std::string> custom_;
    bool inCellXfs_ = false;
};

// "B12" to column 1 (from 0) and row 12; false for no reference.
bool parseReference(const char* ref, int& column, long& row) {
    // Letters are digits in base 26 from A = 1, so "AA7" gives 1 * 26 + 1 = 27, less one: column
    // 26, row 7. Lower case, "A0" and anything after the digits are refused. The outputs mean
    // nothing on false.
    column = 0;
    row = 0;
    int letters = 0;
    for (; *ref >= 'A' && *ref <= 'Z'; ++ref, ++letters) {
        column = column * 26 + (*ref - 'A' + 1);
        // Stops here so that a long run of letters cannot overflow the int. Columns from
        // kMaxColumns up to this point are valid references that finishCell deals with.
        if (column > 16384) return false;
    }
    for (; *ref >= '0' && *ref <= '9'; ++ref) {
        row = row * 10 + (*ref - '0');
        if (row > kMaxRow) return false;
    }
    --column;
    return *ref == '\0' && letters > 0 && row > 0;
}

std::string columnName(int column) {
    std::string name;
    // The reverse of parseReference. There is no zero digit, so one is taken off before each
    // division: column 26 starts at 27, gives 'A', goes on with 1 and gives "AA".
    for (int c = column + 1; c > 0; c = (c - 1) / 26) name.insert(name.begin(), char('A' + (c - 1) % 26));
    return name;
}

// The cells of a sheet, row by row, with the texts the spreadsheet shows.
class SheetCells : public XmlReader {
public:
    SheetCells(const std::vector<std::string>& shared, const std::vector<std::string>& formats)
        : shared_(shared), formats_(formats) {}
    std::vector<CsvRecord> records;

private:
    void start(const char* name, const char** a) override {
        if (std::strcmp(name, "row") == 0) {
            const char* number = attribute(a, "r");
            // A row without a number follows the one before it. A malformed number comes back as
            // -1 and fails the test below, as do repeated rows and rows out of order.
            const long r = number ? count(number, kMaxRow) : lastRow_ + 1;
            if (r <= lastRow_ || r > kMaxRow)
                return stop("行号不对（" + shownValue(number ? number : "") + "）：行号从 1 到 1048576，依次增加");
            if (++cells_ > kMaxCells) return stop("行和单元格超过 " + std::to_string(kMaxCells) + " 个");
            lastRow_ = r;
            records.emplace_back();
            // Rows the sheet leaves out get no record, so the sheet's own number is stored for
            // messages to point to.
            records.back().row = int(r);
            records.back().line = int(r);
            nextColumn_ = 0;
        } else if (std::strcmp(name, "c") == 0 && !records.empty()) {
            if (++cells_ > kMaxCells) return stop("行和单元格超过 " + std::to_string(kMaxCells) + " 个");
            const char* ref = attribute(a, "r");
            long r = 0;
            // A reference must name the row that holds the cell. Columns may come in any order,
            // and a later cell for the same column replaces the earlier text.
            if (ref ? !parseReference(ref, column_, r) || r != lastRow_ : false) return stop("单元格位置不对");
            // A cell without a reference stands right after the previous one, or in the first
            // column of its row.
            if (!ref) column_ = nextColumn_;
            nextColumn_ = column_ + 1;
            const char* type = attribute(a, "t");
            type_ = type ? type : "n";
            const long s = count(attribute(a, "s"), 65535);
            // A style that is missing or beyond the table is treated as "General", so a workbook
            // without a styles part can still be read.
            format_ = s >= 0 && std::size_t(s) < formats_.size() ? formats_[std::size_t(s)] : "General";
            value_.clear();
            inCell_ = true;
        } else if (inCell_ && (std::strcmp(name, "v") == 0 || std::strcmp(name, "t") == 0)) {
            // Both kinds of value land here: <v> for numbers and indexes, <t> for inline strings.
            // A formula's own text is in neither, so only its stored result is gathered.
            inValue_ = true;
        } else if (inCell_ && std::strcmp(name, "rPh") == 0) {
            inPhonetic_ = true;
        }
    }
    void end(const char* name) override {
        if (std::strcmp(name, "c") == 0 && inCell_) {
            inCell_ = false;
            finishCell();
        } else if (std::strcmp(name, "v") == 0 || std::strcmp(name, "t") == 0) {
            inValue_ = false;
        } else if (std::strcmp(name, "rPh") == 0) {
            inPhonetic_ = false;
        }
    }
    void text(const char* s, int length) override {
        if (!inValue_ || inPhonetic_) return;
        // A total for the sheet. Shared strings count by their index here and have their own
        // limit.
        if ((bytes_ += std::size_t(length)) > kMaxTextBytes) return stop("单元格的文字太长");
        value_.append(s, std::size_t(length));
    }
    // Runs when a cell closes, since only then is its value complete. A bad string index stops the
    // sheet, because the file contradicts itself; a number that cannot be shown faithfully only
    // marks its row.
    void finishCell() {
        std::string shown;
        if (type_ == "s") {
            const long index = count(value_.c_str(), long(kMaxSharedStrings));
            if (index < 0 || std::size_t(index) >= shared_.size()) return stop("共享字符串的编号不对");
            shown = shared_[std::size_t(index)];
        } else if (type_ == "inlineStr" || type_ == "str" || type_ == "e") {
            shown = value_;
        } else if (type_ == "b") {
            shown = value_ == "1" ? "TRUE" : "FALSE";
        } else if (value_.empty()) {
            // Such cells add no field, so formatting far to the right does not widen the record.
            return;  // an empty cell with a style
        } else if (const auto number = formatNumber(value_, format_)) {
            shown = *number;
        } else {
            CsvRecord& record = records.back();
            // The first error of a row stays, and the fields read so far remain in the record.
            if (record.error.empty())
                record.error = "单元格 " + columnName(column_) + std::to_string(record.row) + " 的格式（" +
                               shownValue(format_) + "）读不出表格里显示的样子；请把这一列设为“常规”、“数值”或“文本”格式。";
            return;
        }
        if (shown.empty()) return;
        CsvRecord& record = records.back();
        // Tested after empty text is dropped, so only a cell with something to show is too far
        // right.
        if (column_ >= kMaxColumns) {
            if (record.error.empty())
                record.error = "单元格 " + columnName(column_) + std::to_string(record.row) + " 超出了前 " +
                               std::to_string(kMaxColumns) + " 列。";
            return;
        }
        // Columns skipped on the way get empty fields, so a field's index remains its column. The
        // record grows only as far as its last filled cell.
        if (record.fields.size() <= std::size_t(column_)) record.fields.resize(std::size_t(column_) + 1);
        record.fields[std::size_t(column_)] = std::move(shown);
    }

    // References to the tables of the other readers, which must outlive this one.
    const std::vector<std::string>& shared_;
    const std::vector<std::string>& formats_;
    long lastRow_ = 0;
    int column_ = 0, nextColumn_ = 0;
    std::size_t cells_ = 0, bytes_ = 0;
    std::string type_, format_, value_;
    bool inCell_ = false, inValue_ = false, inPhonetic_ = false;
};

// "worksheets/sheet1.xml" from the workbook's folder, "/xl/worksheets/sheet1.xml" from the root.
std::string partPath(const std::string& target) {
    if (target.starts_with("/")) return target.substr(1);
    return "xl/" + target;
}

// Takes digits alone, without sign or point. Working from the right keeps the positions still to
// come valid: "1234567" becomes "1234,567", then "1,234,567".
std::string groupedThousands(std::string digits) {
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(std::size_t(at), ",");
    return digits;
}

}  // namespace

// Gives a number as text in one of the few formats known here, or nothing when the format is
// another one or the value is no finite number. Nothing is better than a guess, since the text may
// end up on a page.
std::optional<std::string> formatNumber(const std::string& value, const std::string& formatCode) {
    if (formatCode == "@") return value;
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    // The whole text must be the number: "12x" and an empty text are refused, as are infinities.
    if (end == value.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    char text[64];
    if (formatCode == "General") {
        // A whole number as it is; anything else with the digits a double holds, trailing zeros dropped.
        if (std::fabs(v) < 1e15 && v == std::trunc(v)) {
            std::snprintf(text, sizeof text, "%.0f", v);
        } else {
            // Fifteen digits hide the noise of binary fractions: a stored 0.30000000000000004
            // shows as 0.3.
            std::snprintf(text, sizeof text, "%.15g", v);
        }
        return std::string(text) == "-0" ? "0" : text;
    }
    const bool grouped = formatCode.starts_with("#,##");
    // "#,##0.00" leaves "0.00", so the grouped and the plain formats share the choice of decimals
    // below.
    const std::string plain = grouped ? formatCode.substr(4) : formatCode;
    int decimals = -1;
    if (plain == "0") decimals = 0;
    else if (plain == "0.00") decimals = 2;
    if (decimals < 0 || std::fabs(v) >= 1e15) return std::nullopt;
    // Halves away from zero, as the spreadsheet rounds, not to even.
    const double scale = decimals == 2 ? 100.0 : 1.0;
    // The factor lifts products that fall just under a half: 1.005 * 100 is 100.49999999999999 in
    // a double, and with it rounds to 101, which gives 1.01.
    const double rounded = std::round(v * scale * (1 + 4 * DBL_EPSILON)) / scale;
    // Printed without its sign, so that grouping sees digits only; -1234.5 becomes "1234.50", then
    // "1,234.50", and gets its "-" back at the end.
    std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(rounded));
    std::string s = text;
    if (grouped) {
        const auto dot = s.find('.');
        s = groupedThousands(s.substr(0, dot)) + (dot == std::string::npos ? "" : s.substr(dot));
    }
    // The sign comes from the rounded value, so -0.001 with two decimals is "0.00" and not
    // "-0.00".
    return (rounded < 0 ? "-" : "") + s;
}

// Tells a workbook from other zips by the part it must have, found in the zip's directory without
// inflating anything. A file that begins as a zip but does not open is Broken, as one cut short
// would be.
ZipKind zipKind(const std::string& bytes) {
    if (!bytes.starts_with("PK\x03\x04")) return ZipKind::NotAZip;
    MemoryFile file{&bytes};
    const Zip zip = openZip(file);
    if (!zip) return ZipKind::Broken;
    return unzLocateFile(zip.get(), "xl/workbook.xml", 2) == UNZ_OK ? ZipKind::Workbook : ZipKind::Other;
}

bool readWorkbook(const std::string& bytes, const std::string& sheetName, std::vector<CsvRecord>& records,
                  std::string* why) {
    records.clear();
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    // Declared before the zip that reads through it, so that it is destroyed after it.
    MemoryFile file{&bytes};
    const Zip zip = openZip(file);
    if (!zip) return fail("这个工作簿已损坏：它不是完整的 zip 文件。");
    std::string xml;
    // Inflates a part and runs a reader over it, turning each failure into a message. An absent
    // part that is not required succeeds and leaves the reader empty. `xml` is reused, so a reader
    // must not keep pointers into it.
    auto read = [&](const std::string& name, bool required, XmlReader* reader) {
        switch (readPart(zip.get(), name, xml)) {
        case Part::Read: break;
        case Part::Missing: return !required || fail("这个工作簿缺少 " + shownValue(name) + "，已损坏。");
        case Part::Broken: return fail("这个工作簿已损坏：无法解压 " + shownValue(name) + "。");
        case Part::TooLarge:
            return fail("工作簿里的 " + shownValue(name) + " 解压后超过 " + std::to_string(kMaxPartBytes >> 20) +
                        " MiB，不读。");
        }
        if (!reader->parse(xml))
            return fail("工作簿里的 " + shownValue(name) + " 读不了" +
                        (reader->error().empty() ? "：XML 有误。" : "：" + reader->error() + "。"));
        return true;
    };

    SheetList list;
    Relationships relationships;
    if (!read("xl/workbook.xml", true, &list) || !read("xl/_rels/workbook.xml.rels", true, &relationships)) return false;
    if (list.sheets.empty()) return fail("这个工作簿里没有工作表。");
    // The first sheet unless a name is given; names must match exactly, and a miss lists those
    // there are.
    auto chosen = list.sheets.begin();
    if (!sheetName.empty()) {
        while (chosen != list.sheets.end() && chosen->first != sheetName) ++chosen;
        if (chosen == list.sheets.end()) {
            std::string names;
            for (const auto& s : list.sheets) names += (names.empty() ? "“" : "、“") + shownValue(s.first) + "”";
            return fail("工作簿里没有名为“" + shownValue(sheetName) + "”的工作表。有：" + names + "。");
        }
    }
    // The sheet list gives only an id; the relationships say which part holds the cells.
    const auto target = relationships.targets.find(chosen->second);
    if (target == relationships.targets.end())
        return fail("这个工作簿已损坏：找不到工作表“" + shownValue(chosen->first) + "”。");

    SharedStrings shared;
    Styles styles;
    // Both are read before the cells, because each cell looks up its string or format as it ends.
    // Either may be absent, as in a workbook of plain numbers.
    if (!read("xl/sharedStrings.xml", false, &shared) || !read("xl/styles.xml", false, &styles)) return false;
    SheetCells cells(shared.strings, styles.cellFormats);
    if (!read(partPath(target->second), true, &cells)) return false;
    // Handed over only when all went well, so a failure leaves `records` empty.
    records = std::move(cells.records);
    return true;
}

}  // namespace cli
