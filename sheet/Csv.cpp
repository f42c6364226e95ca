#include "sheet/Csv.h"

#include <string_view>

#include <cstdint>

#include "base/Utf8.h"
#include "os/CodePage.h"
#include "sheet/Records.h"

namespace sheet {

const char* encodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::Utf8WithBom: return "带 BOM 的 UTF-8";
    case TextEncoding::Gb18030: return "GBK/GB18030";
    case TextEncoding::Utf16Le: return "UTF-16 LE";
    case TextEncoding::Utf16Be: return "UTF-16 BE";
    }
    return "";
}


namespace {

// UTF-16 after its byte-order mark, as UTF-8; nothing for an odd length or a lone surrogate.
std::optional<std::string> utf16ToUtf8(const std::string& bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    auto unit = [&](std::size_t i) {
        const unsigned a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? a << 8 | b : b << 8 | a;
    };
    for (std::size_t i = 2; i < bytes.size(); i += 2) {
        std::uint32_t code = unit(i);
        if (code >= 0xDC00 && code <= 0xDFFF) return std::nullopt;
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (i + 3 >= bytes.size()) return std::nullopt;
            const std::uint32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        base::appendUtf8(out, code);
    }
    return out;
}

}  // namespace

std::optional<DecodedText> decodeSpreadsheetText(std::string bytes) {
    for (const bool bigEndian : {false, true})
        if (bytes.starts_with(bigEndian ? "\xFE\xFF" : "\xFF\xFE")) {
            auto text = utf16ToUtf8(bytes, bigEndian);
            if (!text) return std::nullopt;
            return DecodedText{std::move(*text), bigEndian ? TextEncoding::Utf16Be : TextEncoding::Utf16Le};
        }
    // UTF-8 is the text itself: moved, never copied (a sheet may be tens of megabytes).
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.erase(0, 3);
        if (!base::isUtf8(bytes)) return std::nullopt;
        return DecodedText{std::move(bytes), TextEncoding::Utf8WithBom};
    }
    if (base::isUtf8(bytes)) return DecodedText{std::move(bytes), TextEncoding::Utf8};
    if (auto text = os::gb18030ToUtf8(bytes)) return DecodedText{std::move(*text), TextEncoding::Gb18030};
    return std::nullopt;
}

char separatorOf(const std::string& text) {
    const std::string first = text.substr(0, text.find_first_of("\r\n"));
    return first.find('\t') != std::string::npos && first.find(',') == std::string::npos ? '\t' : ',';
}

namespace {

// Where a record read from some place of a text ends: the next one's place and
// line, or the line of a quoted field that is never closed.
struct RecordEnd {
    std::size_t next = 0;
    int nextLine = 0;
    int unclosedQuoteLine = 0;  // 0: every quote closed
};

// Reads the record that starts at `i`, on line `line`: its fields go into
// `record` when one is given (without one, the record is only passed over).
RecordEnd readRecord(std::string_view text, std::size_t i, int line, char separator, CsvRecord* record) {
    std::string field;
    std::size_t fieldSize = 0;  // what `field` holds, also when nothing is kept
    bool quoted = false;        // inside a quoted field
    int quoteLine = 0;
    const std::size_t n = text.size();
    const auto take = [&](char c) {
        if (record) field += c;
        ++fieldSize;
    };
    const auto endField = [&] {
        if (record) record->fields.push_back(std::move(field));
        field.clear();
        fieldSize = 0;
    };
    for (; i < n; ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < n && text[i + 1] == '"') {
                    take('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n' || (c == '\r' && !(i + 1 < n && text[i + 1] == '\n'))) ++line;
                take(c);
            }
            continue;
        }
        if (c == '"' && fieldSize == 0) {
            quoted = true;
            quoteLine = line;
        } else if (c == separator) {
            endField();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            endField();
            return {i + 1, line + 1, 0};
        } else {
            // A quote inside an unquoted field, or after a closing one, is kept as it is.
            take(c);
        }
    }
    if (quoted) return {n, line, quoteLine};
    endField();
    return {n, line, 0};
}

}  // namespace

base::Outcome<Records> Records::ofText(std::string text, char separator) {
    // A blank line is a record too (one empty field), so that records keep the
    // numbers a spreadsheet gives its rows; only the end of the text is no record.
    Records records;
    int line = 1;
    for (std::size_t at = 0; at < text.size();) {
        const RecordEnd end = readRecord(text, at, line, separator, nullptr);
        if (end.unclosedQuoteLine > 0)
            return base::problem(base::Problem::Kind::Damaged,
                                 "第 " + std::to_string(end.unclosedQuoteLine) + " 行的引号没有结束。");
        records.starts_.push_back({at, line});
        at = end.next;
        line = end.nextLine;
    }
    records.text_ = std::move(text);
    records.separator_ = separator;
    return records;
}

CsvRecord Records::operator[](std::size_t index) const {
    if (text_.empty()) return kept_[index];
    CsvRecord record;
    record.line = starts_[index].line;
    readRecord(text_, starts_[index].offset, record.line, separator_, &record);
    return record;
}

base::Outcome<std::vector<CsvRecord>> parseCsv(const std::string& text, char separator) {
    base::Outcome<Records> records = Records::ofText(text, separator);
    if (!records) return records.problem();
    std::vector<CsvRecord> all;
    all.reserve(records->size());
    for (std::size_t i = 0; i < records->size(); ++i) all.push_back((*records)[i]);
    return all;
}

}  // namespace sheet
