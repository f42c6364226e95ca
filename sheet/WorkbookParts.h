#pragma once
// The parts of a workbook other than its sheets' cells: the list of sheets, the
// relationships that name their parts, the shared strings and the cell styles.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sheet/XmlReader.h"

namespace sheet {

// The workbook's sheets in order: name and relationship id.
class SheetList : public XmlReader {
public:
    std::vector<std::pair<std::string, std::string>> sheets;

private:
    void start(const char* name, const char** a) override {
        if (std::strcmp(name, "sheet") != 0) return;
        const char* sheetName = attribute(a, "name");
        const char* id = attribute(a, "id");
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

}  // namespace sheet
