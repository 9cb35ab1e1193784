#!/usr/bin/env python3
"""Reads or makes .xlsx files with openpyxl, for the workbook tests.

dump FILE: prints the sheets as JSON: names in order; per sheet its cells
  {"B3": ["n", 1.5] | ["s", "text"] | ["f", "=A1*2"]} and its column widths.
  The formula cells' last values come from a second, values-only read: "v" maps them.
make FILE: writes a workbook as another program would: shared strings, a formula with
  a last value cannot be stored by openpyxl, so the formula sheet is made by the caller.
"""
import json
import sys

import openpyxl


def dump(path):
    book = openpyxl.load_workbook(path)
    values = openpyxl.load_workbook(path, data_only=True)
    out = {"sheets": []}
    for ws in book.worksheets:
        cells = {}
        last = {}
        for row in ws.iter_rows():
            for c in row:
                if c.value is None:
                    continue
                if c.data_type == "f":
                    cells[c.coordinate] = ["f", c.value]
                    last[c.coordinate] = values[ws.title][c.coordinate].value
                elif c.data_type == "n":
                    cells[c.coordinate] = ["n", c.value]
                else:
                    cells[c.coordinate] = ["s", str(c.value)]
        widths = {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth}
        out["sheets"].append({"name": ws.title, "cells": cells, "v": last, "widths": widths})
    print(json.dumps(out, ensure_ascii=False))


def make(path):
    book = openpyxl.Workbook()
    ws = book.active
    ws.title = "Calculs"
    ws["A1"] = "Surface (mm²)"
    ws["B1"] = 12.5
    ws["C1"] = "0612345678"
    ws["A2"] = "=B1*2"
    ws.column_dimensions["A"].width = 25
    other = book.create_sheet("Notes")
    other["B2"] = "é à ü"
    book.save(path)


RAW_SHEET = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<cols><col min="1" max="1" width="25.7109375" customWidth="1"/></cols>
<sheetData>
<row r="1"><c r="A1" t="inlineStr"><is><t>Pou</t><r><t>ssée</t></r></is></c><c r="B1"><v>24</v></c>
<c r="C1" t="b"><v>1</v></c></row>
<row r="2"><c r="A2"><f>B1*2</f><v>48</v></c><c r="B2" t="str"><f>"a"&amp;"b"</f><v>ab</v></c></row>
</sheetData></worksheet>"""

RAW_PARTS = {
    "[Content_Types].xml": """<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/data.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
</Types>""",
    "_rels/.rels": """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>""",
    "xl/workbook.xml": """<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
 xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Résultats" sheetId="7" r:id="rX"/></sheets></workbook>""",
    "xl/_rels/workbook.xml.rels": """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rX" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/data.xml"/>
</Relationships>""",
    "xl/worksheets/data.xml": RAW_SHEET,
}


def raw(path):
    """A workbook as a program other than openpyxl writes it: inline texts, formulas with
    their last values, a sheet part named freely and reached by an absolute target."""
    import zipfile
    with zipfile.ZipFile(path, "w") as z:
        for name, text in RAW_PARTS.items():
            z.writestr(name, text)


ISO_DATE_SHEET = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<sheetData>
<row r="1"><c r="A1" t="d"><v>2024-03-15</v></c><c r="B1" t="d"><v>2024-03-15T18:00:00</v></c>
<c r="C1" t="d"><v>1900-03-01</v></c>
<c r="D1" t="inlineStr"><is><t>2024-02-30</t></is></c><c r="E1" t="str"><v>2024-03-15</v></c></row>
</sheetData></worksheet>"""


def isodates(path):
    """The raw workbook whose sheet holds dates written as ISO 8601 texts (t="d"), and
    text cells that only look like dates."""
    import zipfile
    with zipfile.ZipFile(path, "w") as z:
        for name, text in RAW_PARTS.items():
            z.writestr(name, ISO_DATE_SHEET if name == "xl/worksheets/data.xml" else text)


if __name__ == "__main__":
    {"dump": dump, "make": make, "raw": raw, "isodates": isodates}[sys.argv[1]](sys.argv[2])
