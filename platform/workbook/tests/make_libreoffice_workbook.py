#!/usr/bin/python3
"""Makes libreoffice_workbook.xlsx: a workbook shaped as the exports write it (sheets of
values and column widths), beside a sheet of the practice's own (a date, a boolean, a
formula), opened and saved again by LibreOffice Calc without an edit. LibreOffice writes
every attribute of its sheet views, rows and columns, at their default values too; the
exports must still extend such a workbook in its own sheets.

Run with Debian's python3, python3-openpyxl and libreoffice-calc-nogui:
make_libreoffice_workbook.py OUT.xlsx
"""
import datetime
import os
import shutil
import subprocess
import sys
import tempfile

import openpyxl


def exported(path):
    book = openpyxl.Workbook()
    patient = book.active
    patient.title = "Patient"
    for row, (title, value) in enumerate(
        [("Nom", "Dupont"), ("Prénom", "Jérôme"), ("Pointure", 38.5)], start=1
    ):
        patient.cell(row, 1, title)
        patient.cell(row, 2, value)
    patient.column_dimensions["A"].width = 25
    calculs = book.create_sheet("Calculs")
    for row, (title, value) in enumerate(
        [("Surface (mm²)", 12.5), ("Pression moyenne", 3.25), ("Pied", "Gauche")], start=1
    ):
        calculs.cell(row, 1, title)
        calculs.cell(row, 2, value)
    calculs.column_dimensions["A"].width = 25
    suivi = book.create_sheet("Suivi")
    suivi["A1"] = datetime.date(2024, 3, 15)
    suivi["A1"].number_format = "DD/MM/YYYY"
    suivi["B1"] = True
    suivi["C1"] = 71.5
    suivi["D1"] = "=C1*2"
    book.save(path)


def main(out):
    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, "source.xlsx")
        exported(source)
        profile = "file://" + os.path.join(scratch, "profile")
        converted = os.path.join(scratch, "converted")
        subprocess.run(
            ["soffice", "-env:UserInstallation=" + profile, "--headless", "--convert-to",
             "xlsx:Calc MS Excel 2007 XML", "--outdir", converted, source],
            check=True)
        shutil.copyfile(os.path.join(converted, "source.xlsx"), out)


if __name__ == "__main__":
    main(sys.argv[1])
