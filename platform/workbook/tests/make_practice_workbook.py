#!/usr/bin/python3
"""Makes practice_workbook.xlsx, the workbook a practice keeps its own figures in, which
the exports must extend without losing anything of it: dates, booleans, merged cells, a
chart, a comment, fills, number formats, a validation, frozen panes, a hidden sheet and a
defined name. A formatted sheet "Patient" stands where an export would write, so that such
an export goes to a new file instead.

Run with Debian's python3 and python3-openpyxl: make_practice_workbook.py OUT.xlsx
"""
import datetime
import sys

import openpyxl
from openpyxl.chart import BarChart, Reference
from openpyxl.comments import Comment
from openpyxl.styles import Font, PatternFill
from openpyxl.workbook.defined_name import DefinedName
from openpyxl.worksheet.datavalidation import DataValidation


def make(path):
    book = openpyxl.Workbook()
    visits = book.active
    visits.title = "Suivi"
    visits.merge_cells("A1:D1")
    visits["A1"] = "Suivi des semelles"
    visits["A1"].font = Font(bold=True, size=14)
    visits["A1"].fill = PatternFill("solid", fgColor="FFDDEEFF")
    for column, title in zip("ABCD", ["Visite", "Payée", "Poids (kg)", "Remise"]):
        visits[column + "2"] = title
        visits[column + "2"].fill = PatternFill("solid", fgColor="FFFFF2CC")
    rows = [
        (datetime.date(2024, 3, 15), True, 71.5, 0.1),
        (datetime.datetime(2024, 4, 2, 9, 30), False, 70.25, 0),
        (datetime.date(2024, 5, 21), True, 69.8, 0.15),
    ]
    for r, (day, paid, weight, discount) in enumerate(rows, start=3):
        visits.cell(r, 1, day).number_format = "DD/MM/YYYY"
        visits.cell(r, 2, paid)
        visits.cell(r, 3, weight).number_format = "0.00"
        visits.cell(r, 4, discount).number_format = "0%"
    visits["C6"] = "=AVERAGE(C3:C5)"
    visits["A3"].comment = Comment("Première visite", "Cabinet")
    visits.freeze_panes = "A3"
    check = DataValidation(type="list", formula1='"Oui,Non"', allow_blank=True)
    visits.add_data_validation(check)
    check.add("E3:E20")
    visits["E3"] = "Oui"
    chart = BarChart()
    chart.title = "Poids"
    chart.add_data(Reference(visits, min_col=3, min_row=2, max_row=5), titles_from_data=True)
    visits.add_chart(chart, "G2")

    patient = book.create_sheet("Patient")
    patient["A1"] = "Notes du cabinet"
    patient["A1"].fill = PatternFill("solid", fgColor="FFE2EFDA")
    patient["B1"] = 12

    hidden = book.create_sheet("Tarifs")
    hidden.sheet_state = "hidden"
    hidden["A1"] = "Semelles"
    hidden["B1"] = 120.5
    book.defined_names.append(DefinedName("PrixSemelles", attr_text="Tarifs!$B$1"))
    book.save(path)


if __name__ == "__main__":
    make(sys.argv[1])
