#pragma once
// The records of a sheet, handed out one at a time. A text sheet keeps its text
// once, and where each record starts in it (a few bytes a row), and reads a
// record again when it is asked for: a million rows cost little more than their
// text. A workbook's records are kept as they were read. (Defined in Csv.cpp,
// beside the reader it shares with parseCsv.)

#include <cstdint>
#include <string>
#include <vector>

#include "base/Outcome.h"
#include "sheet/Csv.h"

namespace sheet {

class Records {
public:
    Records() = default;
    // Records read already (a workbook's, or a few made by hand).
    Records(std::vector<CsvRecord> records) : kept_(std::move(records)) {}
    // The records of a text sheet, its fields separated by `separator`; a
    // problem when a quoted field is never closed.
    static base::Outcome<Records> ofText(std::string text, char separator);

    std::size_t size() const { return text_.empty() ? kept_.size() : starts_.size(); }
    bool empty() const { return size() == 0; }
    CsvRecord operator[](std::size_t index) const;

private:
    std::vector<CsvRecord> kept_;
    std::string text_;
    char separator_ = ',';
    struct Start {
        std::size_t offset;
        int line;
    };
    std::vector<Start> starts_;
};

}  // namespace sheet
