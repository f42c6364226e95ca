/*
 * Builds xlsx files in memory, both ordinary ones and ones made to strain a reader. The XML of a
 * workbook becomes a list of parts, and zipOfParts writes these as a zip, headers and directory
 * included, with zlib doing only the compression and the checksums. A part can repeat its data
 * many times, and the deflating path feeds the repeats one by one, so the huge sheets are never
 * held unpacked. hostileWorkbooks puts the same pieces together with one thing wrong in each file.
 */
#include "WorkbookFixtures.h"

#include <cstdint>
#include <stdexcept>
#include <zlib.h>

namespace fixtures {

namespace {

// A part of a zip: `data` `repeat` times over between a prefix and a suffix, so
// that a bomb needs no memory of its size.
struct Part {
    std::string name;
    std::string data;
    // One by default, so a part given as a name and data alone is written once.
    std::size_t repeat = 1;
    std::string prefix, suffix;
};

// Appends low byte first, as zip wants it.
void put16(std::string& b, unsigned v) { b += char(v & 0xFF), b += char(v >> 8 & 0xFF); }
void put32(std::string& b, std::uint32_t v) { put16(b, v & 0xFFFF), put16(b, v >> 16); }

// Raw deflate (as zips hold it) of the part's whole data, and its CRC.
std::string deflated(const Part& part, std::uint32_t& crc) {
    z_stream z{};
    // The negative window size asks zlib for raw deflate, without the header and checksum of its
    // own format, which a zip entry must not contain.
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflate");
    std::string out;
    char buffer[65536];
    crc = std::uint32_t(crc32(0, nullptr, 0));
    // Carries the CRC on from call to call over the unpacked bytes. A completely filled buffer
    // means that more output may be waiting, so deflate is called again until it leaves room.
    auto feed = [&](const std::string& data, bool last) {
        crc = std::uint32_t(crc32(crc, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        z.avail_in = uInt(data.size());
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(buffer, sizeof buffer - z.avail_out);
        } while (z.avail_out == 0);
    };
    feed(part.prefix, false);
    for (std::size_t i = 0; i < part.repeat; ++i) feed(part.data, false);
    // Has to run even with an empty suffix, because Z_FINISH is what closes the stream.
    feed(part.suffix, true);
    deflateEnd(&z);
    return out;
}

// Writes each part as a local header and its bytes, gathering a matching directory entry on the
// side, then adds the directory and the end record. Sizes and offsets are 32-bit, so a part must
// unpack to less than 4 GiB.
std::string zipOfParts(const std::vector<Part>& parts, bool deflate) {
    std::string zip, directory;
    for (const Part& p : parts) {
        std::uint32_t crc = 0;
        std::string stored;
        if (deflate) {
            stored = deflated(p, crc);
        } else {
            stored = p.prefix;
            for (std::size_t i = 0; i < p.repeat; ++i) stored += p.data;
            stored += p.suffix;
            crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(stored.data()), uInt(stored.size())));
        }
        // Worked out from the lengths, not from the data: 256 repeats of 1 MiB come to 268,435,456
        // bytes plus prefix and suffix.
        const std::uint32_t size = std::uint32_t(p.prefix.size() + p.data.size() * p.repeat + p.suffix.size());
        // Taken before the local header is written, as the directory must point to that header.
        const std::uint32_t offset = std::uint32_t(zip.size());
        // Writes both kinds of header from the same values, so that they cannot disagree; the
        // central one has further fields, the last of them the offset of the local header.
        auto header = [&](std::string& b, bool central) {
            put32(b, central ? 0x02014b50 : 0x04034b50);
            if (central) put16(b, 20);
            put16(b, 20), put16(b, 0x0800 /* UTF-8 names */), put16(b, deflate ? 8 : 0), put16(b, 0), put16(b, 0x21);
            put32(b, crc), put32(b, std::uint32_t(stored.size())), put32(b, size);
            put16(b, unsigned(p.name.size())), put16(b, 0);
            if (central) put16(b, 0), put16(b, 0), put16(b, 0), put32(b, 0), put32(b, offset);
            b += p.name;
        };
        header(zip, false);
        zip += stored;
        header(directory, true);
    }
    // The directory's start, noted before it is appended; the end record needs it.
    const std::uint32_t at = std::uint32_t(zip.size());
    zip += directory;
    put32(zip, 0x06054b50), put16(zip, 0), put16(zip, 0);
    put16(zip, unsigned(parts.size())), put16(zip, unsigned(parts.size()));
    put32(zip, std::uint32_t(directory.size())), put32(zip, at), put16(zip, 0);
    return zip;
}

const char* const kNamespaces =
    R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";

// The order matters: hostileWorkbooks picks the workbook as part 0 and the sheet as part 2.
std::vector<Part> workbookParts(const std::string& sheetXml, const std::string& sharedStringsXml,
                                const std::string& stylesXml = "") {
    std::vector<Part> parts = {
        {"xl/workbook.xml", std::string("<workbook ") + kNamespaces +
                                R"(><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
        {"xl/worksheets/sheet1.xml", sheetXml},
    };
    // An empty text leaves the part out altogether, rather than adding an empty one.
    if (!sharedStringsXml.empty()) parts.push_back({"xl/sharedStrings.xml", sharedStringsXml});
    if (!stylesXml.empty()) parts.push_back({"xl/styles.xml", stylesXml});
    return parts;
}

// Enough for text between tags, which is where it is used; quotes are left as they are, so it does
// not suit attribute values.
std::string escaped(const std::string& s) {
    std::string out;
    for (const char c : s) {
        if (c == '<') out += "&lt;";
        else if (c == '&') out += "&amp;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

// Counts from 0, and has no zero digit: 25 is Z and 26 is AA. For 27, c starts at 28 and gives B,
// then (28 - 1) / 26 = 1 gives A in front, so AB.
std::string columnName(std::size_t column) {
    std::string name;
    for (std::size_t c = column + 1; c > 0; c = (c - 1) / 26) name.insert(name.begin(), char('A' + (c - 1) % 26));
    return name;
}

}  // namespace

std::string zipOf(const std::vector<std::pair<std::string, std::string>>& parts, bool deflate) {
    std::vector<Part> all;
    for (const auto& [name, data] : parts) all.push_back({name, data});
    return zipOfParts(all, deflate);
}

std::string workbookWithSheet(const std::string& sheetXml, const std::string& sharedStringsXml,
                              const std::string& stylesXml) {
    return zipOfParts(workbookParts(sheetXml, sharedStringsXml, stylesXml), true);
}

// Cells are written as inline strings, so no shared-string table is needed and a number arrives as
// text too. Rows count from 1 in the references, and a row may be shorter than its neighbours.
std::string workbook(const std::vector<std::vector<std::string>>& rows) {
    std::string xml = std::string("<worksheet ") + kNamespaces + "><sheetData>";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string row = std::to_string(r + 1);
        xml += "<row r=\"" + row + "\">";
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            xml += "<c r=\"" + columnName(c) + row + "\" t=\"inlineStr\"><is><t>" + escaped(rows[r][c]) + "</t></is></c>";
        xml += "</row>";
    }
    return workbookWithSheet(xml + "</sheetData></worksheet>");
}

std::vector<HostileWorkbook> hostileWorkbooks() {
    const std::string head = std::string("<worksheet ") + kNamespaces + "><sheetData>";
    const std::string tail = "</sheetData></worksheet>";
    std::vector<HostileWorkbook> all;

    // Sheets of many parts that repeat: a workbook around the one part given.
    auto around = [&](const Part& part) {
        // Starts from a workbook with an empty sheet. A part with the sheet's name takes its
        // place, since two entries of one name would leave it open which is read; any other part
        // is added.
        std::vector<Part> parts = workbookParts(head + tail, "");
        if (part.name == parts[2].name) parts[2] = part;
        else parts.push_back(part);
        return zipOfParts(parts, true);
    };
    // A 256 MiB sheet (four times what is read) that deflates to a quarter of a megabyte.
    all.push_back({"zip-bomb.xlsx", around({"xl/worksheets/sheet1.xml", std::string(1 << 20, ' '), 256, head, tail})});
    // A 256 MiB shared-string table, and one of more strings than any sheet needs.
    all.push_back({"huge-shared-strings.xlsx",
                   around({"xl/sharedStrings.xml", std::string(1 << 20, 'x'), 256, "<sst><si><t>", "</t></si></sst>"})});
    all.push_back({"many-shared-strings.xlsx", around({"xl/sharedStrings.xml", "<si><t>x</t></si>", 2'000'000, "<sst>", "</sst>"})});
    // A row numbered past four billion; more rows than a sheet has; more cells than a batch holds.
    all.push_back({"row-4e9.xlsx", workbookWithSheet(head + R"(<row r="4000000000"><c r="A1"><v>1</v></c></row>)" + tail)});
    // A sheet has at most 1,048,576 rows. These rows carry no number, so a reader has to count
    // them itself.
    all.push_back({"two-million-rows.xlsx", around({"xl/worksheets/sheet1.xml", "<row><c><v>1</v></c></row>", 2'000'000, head, tail})});
    all.push_back({"three-million-cells.xlsx",
                   around({"xl/worksheets/sheet1.xml", "<c><v>1</v></c>", 3'000'000, head + "<row r=\"1\">", "</row>" + tail})});

    // Elements nested a hundred thousand deep.
    std::string deep = head + "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is>";
    // Nothing is closed afterwards, so the text stops at its deepest point.
    for (int i = 0; i < 100000; ++i) deep += "<r>";
    all.push_back({"deep.xlsx", workbookWithSheet(deep)});

    // Entities that expand a billion times.
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"lol\">";
    // Each entity is ten of the one before: b is ten a, and j comes to 10^9 times "lol", three
    // billion characters from a few hundred.
    for (int i = 1; i < 10; ++i) {
        laughs += "<!ENTITY " + std::string(1, char('a' + i)) + " \"";
        for (int k = 0; k < 10; ++k) laughs += "&" + std::string(1, char('a' + i - 1)) + ";";
        laughs += "\">";
    }
    laughs += "]>" + head + R"(<row r="1"><c r="A1" t="inlineStr"><is><t>&j;</t></is></c></row>)" + tail;
    all.push_back({"billion-laughs.xlsx", workbookWithSheet(laughs)});

    // A zip cut short, and a workbook without its relationships.
    const std::string whole = workbook({{"market"}, {"velora"}});
    // The end record stands last in a zip, so the first half has lost it.
    all.push_back({"truncated.xlsx", whole.substr(0, whole.size() / 2)});
    // Only the workbook part is kept, so its rId1 leads nowhere.
    all.push_back({"no-relationships.xlsx", zipOf({{"xl/workbook.xml", workbookParts("", "")[0].data}})});
    return all;
}

}  // namespace fixtures
