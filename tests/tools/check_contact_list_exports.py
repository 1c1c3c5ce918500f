"""Reads the exports of a contact list of many contacts with readers Vellum
did not write (openpyxl and the csv module) and checks that nothing of the
list is lost or garbled on the way: every contact is on the layout sheet
once, the data sheet is one clean table of all of them under the column
headers, and the CSV holds the same rows.

Usage: check_contact_list_exports.py COUNT LAYOUT.xlsx DATA.xlsx DATA.csv
"""
import collections
import csv
import sys

import openpyxl

HEADER = ["Name", "Company", "Business phone", "Mobile", "E-mail"]


def fail(message):
    print(message)
    sys.exit(1)


def mail_addresses(values):
    return [v for v in values if isinstance(v, str) and "@" in v]


def check_layout(path, count):
    sheet = openpyxl.load_workbook(path).active
    if sheet.title != "Report":
        fail(f"layout sheet is {sheet.title!r}")
    addresses = mail_addresses(c.value for row in sheet.iter_rows() for c in row)
    if len(addresses) != count:
        fail(f"the layout sheet has {len(addresses)} addresses, not {count}")
    breaks = len(sheet.row_breaks.brk)
    if breaks < count // 100:
        fail(f"only {breaks} page breaks for {count} contacts")
    return collections.Counter(addresses), breaks


def check_data(path, count):
    sheet = openpyxl.load_workbook(path).active
    rows = list(sheet.iter_rows(values_only=True))
    if list(rows[0]) != HEADER:
        fail(f"the data sheet's header is {rows[0]}")
    if len(rows) != count + 1:
        fail(f"the data sheet has {len(rows) - 1} rows, not {count}")
    if sheet.auto_filter.ref != f"A1:E{count + 1}" or sheet.freeze_panes != "A2":
        fail(f"the filter is {sheet.auto_filter.ref}, the frozen cell {sheet.freeze_panes}")
    for row in rows[1:]:
        if not row[0] or not isinstance(row[4], str) or "@" not in row[4]:
            fail(f"a row without a name or address: {row}")
    return [list(r) for r in rows]


def check_csv(path, data_rows):
    with open(path, newline="", encoding="utf-8") as file:
        records = list(csv.reader(file))
    normalised = [["" if v is None else str(v) for v in row] for row in data_rows]
    if records != normalised:
        first = next(i for i, (a, b) in enumerate(zip(records, normalised)) if a != b) \
            if len(records) == len(normalised) else min(len(records), len(normalised))
        fail(f"the CSV differs from the data sheet from row {first}")


def main():
    count = int(sys.argv[1])
    addresses, breaks = check_layout(sys.argv[2], count)
    rows = check_data(sys.argv[3], count)
    if collections.Counter(r[4] for r in rows[1:]) != addresses:
        fail("the data sheet's addresses are not the layout sheet's")
    check_csv(sys.argv[4], rows)
    print(f"{count} contacts on {breaks + 1} pages, in the data sheet and the CSV")


main()
