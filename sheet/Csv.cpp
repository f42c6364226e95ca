#include "sheet/Csv.h"

#include <cstdint>

#include "base/Utf8.h"
#include "platform/System.h"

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

bool isUtf8(const std::string& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned c = *p;
        int more;
        std::uint32_t code;
        if (c < 0x80) {
            ++p;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            more = 1, code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2, code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3, code = c & 0x07;
        } else {
            return false;
        }
        if (end - p <= more) return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are no UTF-8.
        if ((more == 2 && code < 0x800) || (more == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += more + 1;
    }
    return true;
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

std::optional<DecodedText> decodeSpreadsheetText(const std::string& bytes) {
    for (const bool bigEndian : {false, true})
        if (bytes.starts_with(bigEndian ? "\xFE\xFF" : "\xFF\xFE")) {
            auto text = utf16ToUtf8(bytes, bigEndian);
            if (!text) return std::nullopt;
            return DecodedText{std::move(*text), bigEndian ? TextEncoding::Utf16Be : TextEncoding::Utf16Le};
        }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        std::string text = bytes.substr(3);
        if (!isUtf8(text)) return std::nullopt;
        return DecodedText{std::move(text), TextEncoding::Utf8WithBom};
    }
    if (isUtf8(bytes)) return DecodedText{bytes, TextEncoding::Utf8};
    if (auto text = platform::gb18030ToUtf8(bytes)) return DecodedText{std::move(*text), TextEncoding::Gb18030};
    return std::nullopt;
}

char separatorOf(const std::string& text) {
    const std::string first = text.substr(0, text.find_first_of("\r\n"));
    return first.find('\t') != std::string::npos && first.find(',') == std::string::npos ? '\t' : ',';
}

base::Outcome<std::vector<CsvRecord>> parseCsv(const std::string& text, char separator) {
    std::vector<CsvRecord> records;
    CsvRecord record;
    std::string field;
    bool quoted = false;     // inside a quoted field
    bool anything = false;   // the record has a character or a comma
    int line = 1;
    record.line = 1;
    const std::size_t n = text.size();
    // A blank line is a record too (one empty field), so that records keep the
    // numbers a spreadsheet gives its rows; only the end of the text is no record.
    auto endRecord = [&](bool last) {
        record.fields.push_back(std::move(field));
        field.clear();
        if (anything || !last) records.push_back(std::move(record));
        record = CsvRecord{};
        anything = false;
    };
    int quoteLine = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < n && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n' || (c == '\r' && !(i + 1 < n && text[i + 1] == '\n'))) ++line;
                field += c;
            }
            continue;
        }
        if (c == '"' && field.empty()) {
            quoted = true;
            anything = true;
            quoteLine = line;
        } else if (c == separator) {
            record.fields.push_back(std::move(field));
            field.clear();
            anything = true;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            endRecord(false);
            ++line;
            record.line = line;
        } else {
            // A quote inside an unquoted field, or after a closing one, is kept as it is.
            field += c;
            anything = true;
        }
    }
    if (quoted) return base::problem(base::Problem::Kind::Damaged, "第 " + std::to_string(quoteLine) + " 行的引号没有结束。");
    endRecord(true);
    return records;
}

}  // namespace sheet
