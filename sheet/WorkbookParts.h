#pragma once
// The parts of a workbook other than its sheets' cells: the list of sheets, the
// relationships that name their parts, the shared strings and the cell styles.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sheet/XmlReader.h"

namespace sheet {

// The workbook's sheets in order: name and relationship id; and whether the
// workbook asks to be calculated again when opened, its stored results not
// being what the spreadsheet will show.
class SheetList : public XmlReader {
public:
    std::vector<std::pair<std::string, std::string>> sheets;
    bool calculatedOnOpening = false;

private:
    void start(const char* name, const char** a) override {
        if (std::strcmp(name, "calcPr") == 0) {
            const char* full = attribute(a, "fullCalcOnLoad");
            calculatedOnOpening = full && (std::strcmp(full, "1") == 0 || std::strcmp(full, "true") == 0);
        }
        if (std::strcmp(name, "sheet") != 0) return;
        const char* sheetName = attribute(a, "name");
        const char* id = attribute(a, "id");
        if (sheetName && id) sheets.emplace_back(sheetName, id);
    }
    void end(const char*) override {}
};

// Relationship ids to the parts they name, and the first part of each type
// ("officeDocument", "sharedStrings", "styles": the last word of the type).
class Relationships : public XmlReader {
public:
    std::map<std::string, std::string> targets;
    std::map<std::string, std::string> byType;

private:
    void start(const char* name, const char** a) override {
        if (std::strcmp(name, "Relationship") != 0) return;
        const char* id = attribute(a, "Id");
        const char* target = attribute(a, "Target");
        const char* type = attribute(a, "Type");
        if (!target) return;
        if (id) targets[id] = target;
        if (type) byType.emplace(std::strrchr(type, '/') ? std::strrchr(type, '/') + 1 : type, target);
    }
    void end(const char*) override {}
};

// The name of a part's first element: "workbook" for a workbook's main part.
class RootName : public XmlReader {
public:
    std::string name;

private:
    void start(const char* element, const char**) override {
        name = element;
        stop("");  // nothing more is needed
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
            strings.emplace_back();
            inItem_ = true;
        } else if (std::strcmp(name, "rPh") == 0) {
            inPhonetic_ = true;
        } else if (std::strcmp(name, "t") == 0) {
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
            if (decimalCount(id, 65535) >= 0 && code && custom_.size() < 65536) custom_[int(decimalCount(id, 65535))] = code;
        } else if (std::strcmp(name, "cellXfs") == 0) {
            inCellXfs_ = true;
        } else if (inCellXfs_ && std::strcmp(name, "xf") == 0) {
            if (cellFormats.size() < 65536) cellFormats.push_back(codeOf(int(std::max(0L, decimalCount(attribute(a, "numFmtId"), 65535)))));
        }
    }
    void end(const char* name) override {
        if (std::strcmp(name, "cellXfs") == 0) inCellXfs_ = false;
    }
    std::string codeOf(int id) const {
        if (const auto it = custom_.find(id); it != custom_.end()) return it->second;
        // The built-in formats by their patterns, as a Chinese Excel shows them
        // (5 to 8 and 42, 44 in yuan); an id no such workbook uses by its number.
        switch (id) {
        case 0: return "General";
        case 1: return "0";
        case 2: return "0.00";
        case 3: return "#,##0";
        case 4: return "#,##0.00";
        case 5: return "¥#,##0;¥-#,##0";
        case 6: return "¥#,##0;[Red]¥-#,##0";
        case 7: return "¥#,##0.00;¥-#,##0.00";
        case 8: return "¥#,##0.00;[Red]¥-#,##0.00";
        case 9: return "0%";
        case 10: return "0.00%";
        case 11: return "0.00E+00";
        case 12: return "# ?/?";
        case 13: return "# ?\?/?\?";  // written so that no trigraph is read
        case 14: return "yyyy/m/d";
        case 15: return "d-mmm-yy";
        case 16: return "d-mmm";
        case 17: return "mmm-yy";
        case 18: return "h:mm AM/PM";
        case 19: return "h:mm:ss AM/PM";
        case 20: return "h:mm";
        case 21: return "h:mm:ss";
        case 22: return "yyyy/m/d h:mm";
        case 27: case 36: case 50: case 52: case 57: return "yyyy\"年\"m\"月\"";
        case 28: case 29: case 51: case 53: case 54: case 58: return "m\"月\"d\"日\"";
        case 30: return "m-d-yy";
        case 31: return "yyyy\"年\"m\"月\"d\"日\"";
        case 32: return "h\"时\"mm\"分\"";
        case 33: return "h\"时\"mm\"分\"ss\"秒\"";
        case 34: case 55: return "上午/下午h\"时\"mm\"分\"";
        case 35: case 56: return "上午/下午h\"时\"mm\"分\"ss\"秒\"";
        case 37: return "#,##0 ;(#,##0)";
        case 38: return "#,##0 ;[Red](#,##0)";
        case 39: return "#,##0.00;(#,##0.00)";
        case 40: return "#,##0.00;[Red](#,##0.00)";
        case 41: return "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)";
        case 42: return "_ ¥* #,##0_ ;_ ¥* \\-#,##0_ ;_ ¥* \"-\"_ ;_ @_ ";
        case 43: return "_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)";
        case 44: return "_ ¥* #,##0.00_ ;_ ¥* \\-#,##0.00_ ;_ ¥* \"-\"??_ ;_ @_ ";
        case 45: return "mm:ss";
        case 46: return "[h]:mm:ss";
        case 47: return "mm:ss.0";
        case 48: return "##0.0E+0";
        case 49: return "@";
        default: return "内置格式 " + std::to_string(id);
        }
    }
    std::map<int, std::string> custom_;
    bool inCellXfs_ = false;
};

}  // namespace sheet
