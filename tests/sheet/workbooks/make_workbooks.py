#!/usr/bin/env python3
"""Writes the workbooks the sheet tests read, as other programs write them:
products.xlsx by openpyxl (inline strings, number formats, a formula, a date, a
second sheet) and badrow.xlsx (a bad row between good ones), shared.xlsx by hand with Python's zipfile as Excel and WPS write
theirs (a shared-string table with rich text and a phonetic guide, a style of
format 0.00, a prefixed namespace). Run it with Debian's python3 and
python3-openpyxl to remake them; the tests read the committed files."""
import datetime
import sys
import zipfile

import openpyxl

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

# openpyxl writes no cached values for formulas: put the one a spreadsheet would.
with zipfile.ZipFile(f"{folder}/products.xlsx") as z:
    parts = {name: z.read(name) for name in z.namelist()}
sheet_xml = parts["xl/worksheets/sheet1.xml"].decode()
sheet_xml = sheet_xml.replace("<f>D4-10000</f><v></v>", "<f>D4-10000</f><v>2345</v>").replace(
    "<f>D4-10000</f><v/>", "<f>D4-10000</f><v>2345</v>")
parts["xl/worksheets/sheet1.xml"] = sheet_xml.encode()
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
