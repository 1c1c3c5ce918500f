"""Reads the sample invoices exported by vellum with readers Vellum did not
write (openpyxl and the csv module) and checks what a user relies on: the
amounts are numbers that sum to each invoice's subtotal, every line's amount
is its quantity times its price, dates stay dates or texts as shown, and the
CSV holds the same rows as the data sheet.

Usage: check_invoice_exports.py LAYOUT.xlsx DATA.xlsx DATA.csv
"""
import csv
import datetime
import sys

import openpyxl


def is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def fail(message):
    print(message)
    sys.exit(1)


def check_layout(path):
    sheet = openpyxl.load_workbook(path).active
    if sheet.title != "Report":
        fail(f"layout sheet is {sheet.title!r}")
    amounts, subtotals = [], 0
    for row in sheet.iter_rows():
        texts = [c.value for c in row if c.value is not None]
        if "Subtotal" in texts:
            subtotal = [v for v in texts if is_number(v)]
            if len(subtotal) != 1 or abs(subtotal[0] - sum(amounts)) > 0.005:
                fail(f"subtotal {subtotal} is not the sum of {amounts}")
            subtotals += 1
            amounts = []
        elif texts and is_number(texts[-1]) and len(texts) >= 4:
            amounts.append(texts[-1])
    heading = [c.value for row in sheet.iter_rows(max_row=3) for c in row if c.value is not None]
    if not any(isinstance(v, datetime.datetime) for v in heading):
        fail(f"the report's date in {heading} is not a date")
    if subtotals < 3:
        fail(f"only {subtotals} invoices with a subtotal")
    return subtotals


def check_data(path, csv_path):
    sheet = openpyxl.load_workbook(path).active
    rows = list(sheet.iter_rows(values_only=True))
    header = list(rows[0])
    for name in ("Pos.", "Product", "Quantity", "Unit price", "Amount"):
        if name not in header:
            fail(f"{name!r} is not in the header {header}")
    if sheet.auto_filter.ref is None or sheet.freeze_panes != "A2":
        fail("the data sheet has no filter or frozen header")
    q, p, a = header.index("Quantity"), header.index("Unit price"), header.index("Amount")
    lines = [r for r in rows[1:] if is_number(r[a])]
    for r in lines:
        if not is_number(r[p]) or abs(float(r[q]) * r[p] - r[a]) > 0.005:
            fail(f"a line's amount is not quantity times price: {r}")
    with open(csv_path, newline="", encoding="utf-8") as f:
        records = list(csv.reader(f))
    if records[0] != [h if h is not None else "" for h in header]:
        fail(f"CSV header {records[0]} differs from the sheet's {header}")
    if len(records) != len(rows):
        fail(f"{len(records)} CSV records for {len(rows)} sheet rows")
    for record, row in zip(records[1:], rows[1:]):
        if is_number(row[a]) and abs(float(record[a]) - row[a]) > 1e-9:
            fail(f"CSV amount {record[a]} differs from the sheet's {row[a]}")
    return len(lines)


if __name__ == "__main__":
    invoices = check_layout(sys.argv[1])
    lines = check_data(sys.argv[2], sys.argv[3])
    print(f"{invoices} invoices, {lines} lines")
