#!/usr/bin/env python3
"""Writes the workbooks the sheet tests read, as other programs write them:
products.xlsx by openpyxl (inline strings, number formats, a formula, a date, a
second sheet) and badrow.xlsx (a bad row between good ones), shared.xlsx by hand with Python's zipfile as Excel and WPS write
theirs (a shared-string table with rich text and a phonetic guide, a style of
format 0.00, a prefixed namespace); formulas-openpyxl.xlsx (formulas without
results, an error, a boolean, as openpyxl and pandas write them),
formats-xlsxwriter.xlsx (yuan and percent formats, formulas with the zero
results XlsxWriter stores and its recalculate-on-opening mark), package.xlsx
and backslash.xlsx (parts found through the relationships, outside xl/, and
zip names with backslashes, by hand), and encrypted.xlsx (the container of a
password-protected workbook, by hand). Run it with Debian's python3,
python3-openpyxl and python3-xlsxwriter to remake them; the tests read the
committed files."""
import datetime
import struct
import sys
import zipfile

import openpyxl
import xlsxwriter

folder = sys.argv[1] if len(sys.argv) > 1 else "."

book = openpyxl.Workbook()
sheet = book.active
sheet.title = "商品"
sheet.append(["market", "标题", "价格", "销量", "交易", "评价", "库存", "图片", "输出"])
sheet.append(["velora", "杯子, 大号", 59, 3562, 2987, 1856, 1200, "mug.jpg", "a.bmp"])
sheet["C2"].number_format = "0.00"
sheet.append([])  # an empty row keeps its number
sheet.append(["sundok", "多行\n标题", 1234.5, 12345, None, None, None, "anim.gif", "b"])
sheet["C4"].number_format = "#,##0.00"
sheet["D4"].number_format = "#,##0"
sheet["E4"] = "=D4-10000"  # a formula: its cached value is what shows
sheet.append(["velora", "日期", datetime.date(2026, 12, 12), None, None, None, None, None, "c"])
sheet["C5"].number_format = "yyyy-mm-dd"
other = book.create_sheet("第二页")
other.append(["market", "title", "output"])
other.append(["sundok", "第二页的", "d"])
book.save(f"{folder}/products.xlsx")

# openpyxl writes no cached values for formulas: put the one a spreadsheet would,
# and take away the mark that asks for calculating again, as a spreadsheet saving it does.
with zipfile.ZipFile(f"{folder}/products.xlsx") as z:
    parts = {name: z.read(name) for name in z.namelist()}
sheet_xml = parts["xl/worksheets/sheet1.xml"].decode()
sheet_xml = sheet_xml.replace("<f>D4-10000</f><v></v>", "<f>D4-10000</f><v>2345</v>").replace(
    "<f>D4-10000</f><v/>", "<f>D4-10000</f><v>2345</v>")
parts["xl/worksheets/sheet1.xml"] = sheet_xml.encode()
parts["xl/workbook.xml"] = parts["xl/workbook.xml"].decode().replace(' fullCalcOnLoad="1"', "").encode()
with zipfile.ZipFile(f"{folder}/products.xlsx", "w", zipfile.ZIP_DEFLATED) as z:
    for name, data in parts.items():
        z.writestr(name, data)

NS = 'xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" ' \
     'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'


shared = ["market", "title", "price", "output", "velora", "杯子, 大号", "a.bmp"]
items = "".join(f"<x:si><x:t>{t}</x:t></x:si>" for t in shared[:7])
# Rich text in runs, and a phonetic guide that is no part of the text.
items += '<x:si><x:r><x:t>sun</x:t></x:r><x:r><x:rPr><x:b/></x:rPr><x:t>dok</x:t></x:r></x:si>'
items += '<x:si><x:t>第四行</x:t><x:rPh sb="0" eb="1"><x:t>ダイ</x:t></x:rPh></x:si>'
items += '<x:si><x:t>b</x:t></x:si>'


def text(ref, index):
    return f'<x:c r="{ref}" t="s"><x:v>{index}</x:v></x:c>'


sheet_rows = (
    '<x:row r="1">' + "".join(text(f"{c}1", i) for c, i in zip("ABCD", range(4))) + "</x:row>"
    '<x:row r="2">' + text("A2", 4) + text("B2", 5) + '<x:c r="C2" s="1"><x:v>59</x:v></x:c>' + text("D2", 6)
    + "</x:row>"
    '<x:row r="4">' + text("A4", 7) + text("B4", 8) + '<x:c r="C4" s="1"><x:v>99.999</x:v></x:c>' + text("D4", 9)
    + "</x:row>")
with zipfile.ZipFile(f"{folder}/shared.xlsx", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml",
               '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/'
               'content-types"><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-'
               'officedocument.spreadsheetml.sheet.main+xml"/></Types>')
    z.writestr("xl/workbook.xml", f'<?xml version="1.0" encoding="UTF-8"?><x:workbook {NS}><x:sheets>'
                                  '<x:sheet name="Sheet1" sheetId="1" r:id="rId1"/></x:sheets></x:workbook>')
    z.writestr("xl/_rels/workbook.xml.rels",
               '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/'
               'package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/'
               'officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet1.xml"/></Relationships>')
    z.writestr("xl/sharedStrings.xml", f'<?xml version="1.0" encoding="UTF-8"?><x:sst {NS}>{items}</x:sst>')
    z.writestr("xl/styles.xml", f'<?xml version="1.0" encoding="UTF-8"?><x:styleSheet {NS}><x:cellXfs count="2">'
                                '<x:xf numFmtId="0"/><x:xf numFmtId="2" applyNumberFormat="1"/></x:cellXfs>'
                                '</x:styleSheet>')
    z.writestr("xl/worksheets/sheet1.xml",
               f'<?xml version="1.0" encoding="UTF-8"?><x:worksheet {NS}><x:sheetData>{sheet_rows}'
               "</x:sheetData></x:worksheet>")

# A sheet with a bad row between good ones, for the Windows program's batch.
book = openpyxl.Workbook()
book.active.title = "商品"
for row in (["平台", "标题", "价格", "输出"], ["sundok", "好的", 59, "好"], ["amazonian", "坏的", 1, "坏"],
            ["velora", "也好", 2, "也好.bmp"]):
    book.active.append(row)
book.save(f"{folder}/badrow.xlsx")

# Formulas as openpyxl (and pandas through it) write them: no results stored.
book = openpyxl.Workbook()
book.active.title = "商品"
for row in (["平台", "标题", "价格", "销量", "输出"],
            ["velora", "一号", 59, 100, "a"],
            ["velora", "二号", "=C2*2", 100, "b"],
            ["sundok", "三号", 10, "#DIV/0!", "c"],
            ["sundok", True, 10, 5, "d"]):
    book.active.append(row)
book.save(f"{folder}/formulas-openpyxl.xlsx")

# XlsxWriter: formats in yuan and percent, and formulas whose stored results are
# zeros, the workbook marked to be calculated again when opened.
book = xlsxwriter.Workbook(f"{folder}/formats-xlsxwriter.xlsx")
sheet = book.add_worksheet("商品")
sheet.write_row(0, 0, ["平台", "标题", "价格", "销量", "输出"])
for r, (code, value, output) in enumerate([
        ("¥#,##0.00", 1234.5, "yuan"),
        ('"¥"#,##0.00', 1234.5, "quoted"),
        ("[$¥-804]#,##0.00", 1234.5, "locale"),
        ("¥#,##0.00;[Red]¥-#,##0.00", -1234.5, "negative"),
        ("_ ¥* #,##0.00_ ;_ ¥* \\-#,##0.00_ ;_ ¥* \"-\"??_ ;_ @_ ", 0, "accounting-zero"),
        ("0%", 0.15, "percent"),
        ("0.00%", 0.15, "percent2"),
        ("[$$-409]#,##0.00", 12.5, "dollars"),
        ("yyyy-mm-dd", 46000, "date")], start=1):
    sheet.write_row(r, 0, ["velora", code])
    sheet.write_number(r, 2, value, book.add_format({"num_format": code}))
    sheet.write_number(r, 3, 1)
    sheet.write(r, 4, output)
sheet.write_row(10, 0, ["velora", "公式"])
sheet.write_formula(10, 2, "=C2*2")
sheet.write_row(10, 3, [1, "formula"])
book.close()

# A package whose parts lie outside xl/, found through the relationships only
# (absolute and relative targets), and a shared-string cell with no value.
RELS = "http://schemas.openxmlformats.org/package/2006/relationships"
DOC = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"


def package(name, separator):
    parts = {
        "[Content_Types].xml": '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/'
                               'content-types"><Override PartName="/book/main.xml" ContentType="application/'
                               'vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/></Types>',
        "_rels/.rels": f'<?xml version="1.0"?><Relationships xmlns="{RELS}"><Relationship Id="r1" '
                       f'Type="{DOC}/officeDocument" Target="book/main.xml"/></Relationships>',
        "book/main.xml": f'<?xml version="1.0"?><workbook xmlns="{MAIN}" xmlns:r="{DOC}"><sheets>'
                         '<sheet name="表" sheetId="1" r:id="s1"/></sheets></workbook>',
        "book/_rels/main.xml.rels": f'<?xml version="1.0"?><Relationships xmlns="{RELS}">'
                                    f'<Relationship Id="s1" Type="{DOC}/worksheet" Target="../data/one.xml"/>'
                                    f'<Relationship Id="t" Type="{DOC}/sharedStrings" Target="/book/words.xml"/>'
                                    f'<Relationship Id="y" Type="{DOC}/styles" Target="looks.xml"/>'
                                    '</Relationships>',
        "book/words.xml": f'<?xml version="1.0"?><sst xmlns="{MAIN}"><si><t>market</t></si><si><t>title</t></si>'
                          '<si><t>price</t></si><si><t>sundok</t></si><si><t>在别处的表</t></si></sst>',
        "book/looks.xml": f'<?xml version="1.0"?><styleSheet xmlns="{MAIN}"><cellXfs count="2"><xf numFmtId="0"/>'
                          '<xf numFmtId="2"/></cellXfs></styleSheet>',
        "data/one.xml": f'<?xml version="1.0"?><worksheet xmlns="{MAIN}"><sheetData>'
                        '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c></row>'
                        '<row r="2"><c r="A2" t="s"><v>3</v></c><c r="B2" t="s"><v>4</v></c><c r="C2" s="1"><v>5</v></c></row>'
                        '<row r="3"><c r="A3" t="s"><v>3</v></c><c r="B3" t="s"/><c r="C3" s="1"><v>7</v></c></row>'
                        "</sheetData></worksheet>",
    }
    with zipfile.ZipFile(f"{folder}/{name}", "w", zipfile.ZIP_DEFLATED) as z:
        for part, text in parts.items():
            z.writestr(part.replace("/", separator), text)


package("package.xlsx", "/")
package("backslash.xlsx", "\\")


# A password-protected workbook: no zip, but a compound file holding the two
# streams EncryptionInfo and EncryptedPackage (their content is not read). Both
# streams are 4096 bytes, so that they lie in sectors of their own, without a mini stream.
def compound_file(streams):
    sector = 512
    data_sectors = sum(len(body) // sector for _, body in streams)
    # Sector 0: the FAT; sector 1: the directory; then each stream's sectors.
    fat = [0xFFFFFFFD, 0xFFFFFFFE]
    starts = []
    for _, body in streams:
        first = len(fat)
        starts.append(first)
        count = len(body) // sector
        fat += [first + i + 1 for i in range(count - 1)] + [0xFFFFFFFE]
    fat += [0xFFFFFFFF] * (sector // 4 - len(fat))

    def entry(name, kind, start, size, child=0xFFFFFFFF, right=0xFFFFFFFF):
        encoded = (name + "\0").encode("utf-16-le")
        return (encoded.ljust(64, b"\0") + struct.pack("<HBB", len(encoded), kind, 1)
                + struct.pack("<III", 0xFFFFFFFF, right, child) + b"\0" * 16 + struct.pack("<I", 0) + b"\0" * 16
                + struct.pack("<IQ", start, size))

    directory = entry("Root Entry", 5, 0xFFFFFFFE, 0, child=1)
    directory += entry(streams[0][0], 2, starts[0], len(streams[0][1]), right=2)
    directory += entry(streams[1][0], 2, starts[1], len(streams[1][1]))
    directory += b"\0" * (sector - len(directory))
    header = (bytes.fromhex("D0CF11E0A1B11AE1") + b"\0" * 16 + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6)
              + b"\0" * 6 + struct.pack("<IIIIIIIII", 0, 1, 1, 0, 4096, 0xFFFFFFFE, 0, 0xFFFFFFFE, 0))
    header += struct.pack("<I", 0) + struct.pack("<I", 0xFFFFFFFF) * 108
    assert len(header) == 512 and data_sectors + 2 <= sector // 4
    return header + struct.pack(f"<{sector // 4}I", *fat) + directory + b"".join(body for _, body in streams)


with open(f"{folder}/encrypted.xlsx", "wb") as f:
    f.write(compound_file([("EncryptionInfo", b"\x04\x00\x04\x00" + b"\0" * 4092),
                           ("EncryptedPackage", b"\0" * 4096)]))
