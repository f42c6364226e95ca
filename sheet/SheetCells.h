/*
 * Turns a worksheet's XML events into records, one for each accepted row element. start notes a
 * cell's position, type and format, text gathers its value, and end passes it to finishCell, which
 * works out the shown text and stores it under its column. Trouble has two levels: stop is for
 * broken structure or an exceeded limit, while refuseRow marks just the current row and lets its
 * neighbours stand. Shared strings and formats are held by reference, so both lists must be filled
 * before parsing and outlive the reader.
 */
#pragma once
// The cells of a workbook's sheet, row by row, with the texts the spreadsheet shows.

#include <string>
#include <vector>

#include "sheet/Csv.h"
#include "sheet/SheetValue.h"
#include "sheet/Workbook.h"
#include "sheet/XmlReader.h"

namespace sheet {

// "B12" to column 1 (from 0) and row 12; false for no reference.
inline bool parseReference(const char* ref, int& column, long& row) {
    column = 0;
    row = 0;
    int letters = 0;
    for (; *ref >= 'A' && *ref <= 'Z'; ++ref, ++letters) {
        // Letters count from 1 to 26 with no zero: "AB" gives 1, then 1 * 26 + 2 = 28, and the
        // decrement after the loops makes it column 27. Testing the limit at each letter keeps a
        // long run from overflowing.
        column = column * 26 + (*ref - 'A' + 1);
        if (column > 16384) return false;
    }
    for (; *ref >= '0' && *ref <= '9'; ++ref) {
        row = row * 10 + (*ref - '0');
        if (row > kMaxRow) return false;
    }
    --column;
    // Letters, then digits, then the end: "B", "12", "b12" and "B12x" all fail. The outputs hold
    // partial values after a failure.
    return *ref == '\0' && letters > 0 && row > 0;
}

// The inverse of parseReference's letters. Column 27 starts as 28: 27 % 26 gives B, then 27 / 26
// leaves 1, which gives A in front: "AB".
inline std::string columnName(int column) {
    std::string name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26) name.insert(name.begin(), char('A' + (c - 1) % 26));
    return name;
}

// The cells of a sheet, row by row, with the texts the spreadsheet shows. A
// cell whose shown text is not certain (a formula with no stored result, or in
// a workbook to be calculated again on opening; an error) makes its row's
// error name it.
class SheetCells : public XmlReader {
public:
    SheetCells(const std::vector<std::string>& shared, const std::vector<std::string>& formats, bool calculatedOnOpening)
        : shared_(shared), formats_(formats), calculatedOnOpening_(calculatedOnOpening) {}
    std::vector<CsvRecord> records;

private:
    void start(const char* name, const char** a) override {
        if (std::strcmp(name, "row") == 0) {
            const char* number = attribute(a, "r");
            const long r = number ? decimalCount(number, kMaxRow) : lastRow_ + 1;
            // Rows must strictly increase, so a repeated number is refused, but gaps are fine:
            // rows 1 and 5 make two neighbouring records that keep their own numbers.
            if (r <= lastRow_ || r > kMaxRow)
                return stop("行号不对（" + shownValue(number ? number : "") + "）：行号从 1 到 1048576，依次增加");
            // Rows and cells share one count, so a flood of empty rows meets the limit as well.
            if (++cells_ > kMaxCells) return stop("行和单元格超过 " + std::to_string(kMaxCells) + " 个");
            lastRow_ = r;
            records.emplace_back();
            records.back().row = int(r);
            records.back().line = int(r);
            nextColumn_ = 0;
        } else if (std::strcmp(name, "c") == 0 && !records.empty()) {
            if (++cells_ > kMaxCells) return stop("行和单元格超过 " + std::to_string(kMaxCells) + " 个");
            const char* ref = attribute(a, "r");
            long r = 0;
            // A reference must name the row it stands in. A cell without one takes the column
            // after the cell before it: after C5 that is column 3, D.
            if (ref ? !parseReference(ref, column_, r) || r != lastRow_ : false) return stop("单元格位置不对");
            if (!ref) column_ = nextColumn_;
            nextColumn_ = column_ + 1;
            const char* type = attribute(a, "t");
            type_ = type ? type : "n";
            const long s = decimalCount(attribute(a, "s"), 65535);
            // A style index outside the known formats falls back to General.
            format_ = s >= 0 && std::size_t(s) < formats_.size() ? formats_[std::size_t(s)] : "General";
            value_.clear();
            inCell_ = true;
            formula_ = false;
        } else if (inCell_ && std::strcmp(name, "f") == 0) {
            formula_ = true;
        } else if (inCell_ && (std::strcmp(name, "v") == 0 || std::strcmp(name, "t") == 0)) {
            inValue_ = true;
        } else if (inCell_ && std::strcmp(name, "rPh") == 0) {
            // A phonetic guide has its own t element, which sets inValue_ as well; this separate
            // flag keeps its reading out of the cell's text.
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
        // The byte count is not reset between cells, so the limit holds for the sheet's gathered
        // text as a whole.
        if ((bytes_ += std::size_t(length)) > kMaxTextBytes) return stop("单元格的文字太长");
        value_.append(s, std::size_t(length));
    }
    // The first reason of a row is the one it is refused with.
    void refuseRow(const std::string& why) {
        CsvRecord& record = records.back();
        if (record.error.empty()) record.error = "单元格 " + columnName(column_) + std::to_string(record.row) + why;
    }
    void finishCell() {
        static const char* const kSaveAgain = "；请用 Excel 或 WPS 打开、保存后再试。";
        // A formula's stored text may be empty; a stored number never is.
        if (formula_ && value_.empty() && type_ != "str")
            return refuseRow(std::string(" 是公式，文件里没有保存它算出的值") + kSaveAgain);
        // Checked before the type, so a stored result of whatever kind, an error value included,
        // gets this reason.
        if (formula_ && calculatedOnOpening_)
            return refuseRow(std::string(" 是公式，而文件要求打开时重新计算，里面保存的值不一定是表格显示的值") + kSaveAgain);
        if (type_ == "e") return refuseRow(" 是错误值 " + shownValue(value_) + "；请在表格里改正后再试。");
        std::string shown;
        if (type_ == "s" && value_.empty()) {
            return;  // no string at all: an empty cell
        } else if (type_ == "s") {
            const long index = decimalCount(value_.c_str(), long(kMaxSharedStrings));
            if (index < 0 || std::size_t(index) >= shared_.size())
                return stop("单元格 " + columnName(column_) + std::to_string(records.back().row) + " 的共享字符串编号不对");
            shown = shared_[std::size_t(index)];
        } else if (type_ == "inlineStr" || type_ == "str") {
            shown = value_;
        } else if (type_ == "b") {
            shown = value_ == "1" ? "TRUE" : "FALSE";
        } else if (value_.empty()) {
            return;  // an empty cell with a style
        } else if (const auto number = formatNumber(value_, format_)) {
            // Type "n" and types not named above arrive here: 0.256 in the format "0.0%" shows as
            // "25.6%". A value that is no number, or a format formatNumber cannot show, refuses
            // the row instead.
            shown = *number;
        } else {
            return refuseRow(" 的格式（" + shownValue(format_) +
                             "）读不出表格里显示的样子；请把这一列设为“常规”、“数值”或“文本”格式。");
        }
        // Leaving before the column check means a blank cell far to the right does not cost its
        // row.
        if (shown.empty()) return;
        CsvRecord& record = records.back();
        if (column_ >= kMaxColumns) return refuseRow(" 超出了前 " + std::to_string(kMaxColumns) + " 列。");
        // Fields grow just as far as the cell being stored: a first value in column 3 makes four
        // fields, three of them empty. Records can therefore differ in length.
        if (record.fields.size() <= std::size_t(column_)) record.fields.resize(std::size_t(column_) + 1);
        record.fields[std::size_t(column_)] = std::move(shown);
    }

    const std::vector<std::string>& shared_;
    const std::vector<std::string>& formats_;
    long lastRow_ = 0;
    int column_ = 0, nextColumn_ = 0;
    std::size_t cells_ = 0, bytes_ = 0;
    std::string type_, format_, value_;
    const bool calculatedOnOpening_;
    // formula_ outlives its element: it stays set until the next cell starts, because finishCell
    // asks for it after the f element has closed.
    bool inCell_ = false, inValue_ = false, inPhonetic_ = false, formula_ = false;
};

}  // namespace sheet
