"""Prints an XLSX workbook as JSON, read by a reader the engine did not
write: per sheet its cells (values with their Python types, number formats,
fonts, fills, borders, alignment), merged ranges, page breaks, frozen panes,
filter, column widths, row heights and pictures (their anchors and the
pixel size of their PNG data).

Usage: read_xlsx.py WORKBOOK
"""

import datetime
import json
import posixpath
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zipfile

import openpyxl

RELS = "{http://schemas.openxmlformats.org/package/2006/relationships}"
DRAWING = "{http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing}"
MAIN = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
OFFICE_RELS = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
EMU_PER_PIXEL = 9525


def colour(value):
    rgb = getattr(value, "rgb", None) if value is not None else None
    return rgb if isinstance(rgb, str) else None


def value_of(value):
    if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
        return value.isoformat()
    return value


def cell_of(cell):
    font = cell.font
    alignment = cell.alignment
    border = cell.border
    out = {
        "value": value_of(cell.value),
        "type": type(cell.value).__name__,
        "format": cell.number_format,
        "font": {
            "name": font.name,
            "size": font.sz,
            "bold": bool(font.b),
            "italic": bool(font.i),
            "underline": font.u,
            "strike": bool(font.strike),
            "color": colour(font.color),
        },
        "fill": colour(cell.fill.fgColor) if cell.fill.fill_type == "solid" else None,
        "border": {},
        "align": {
            "horizontal": alignment.horizontal,
            "vertical": alignment.vertical,
            "wrap": bool(alignment.wrap_text),
            "rotation": alignment.textRotation,
            "readingOrder": alignment.readingOrder,
        },
    }
    for side in ("left", "top", "right", "bottom"):
        style = getattr(border, side).style
        if style:
            out["border"][side] = style
    return out


def related(archive, part):
    """The targets of a part's relationships by id, as paths in the archive."""
    folder, name = posixpath.split(part)
    rels = posixpath.join(folder, "_rels", name + ".rels")
    if rels not in archive.namelist():
        return {}
    targets = {}
    for rel in ElementTree.fromstring(archive.read(rels)).iter(RELS + "Relationship"):
        targets[rel.get("Id")] = posixpath.normpath(posixpath.join(folder, rel.get("Target")))
    return targets


def png_size(data):
    width, height = struct.unpack(">II", data[16:24])
    return [width, height]


def pictures_of(archive, sheet_part):
    pictures = []
    for drawing in related(archive, sheet_part).values():
        if "drawings/drawing" not in drawing:
            continue
        media = related(archive, drawing)
        root = ElementTree.fromstring(archive.read(drawing))
        for anchor in root:
            start = anchor.find(DRAWING + "from")
            extent = anchor.find(".//" + MAIN + "xfrm/" + MAIN + "ext")
            blip = anchor.find(".//" + MAIN + "blip")
            picture = {
                "row": int(start.find(DRAWING + "row").text),
                "column": int(start.find(DRAWING + "col").text),
                "rowOffset": int(start.find(DRAWING + "rowOff").text) // EMU_PER_PIXEL,
                "columnOffset": int(start.find(DRAWING + "colOff").text) // EMU_PER_PIXEL,
                "width": int(extent.get("cx")) // EMU_PER_PIXEL,
                "height": int(extent.get("cy")) // EMU_PER_PIXEL,
            }
            data = archive.read(media[blip.get(OFFICE_RELS + "embed")])
            picture["pixels"] = png_size(data)
            pictures.append(picture)
    return pictures


def sheet_parts(archive):
    """The part of each sheet, in the workbook's order."""
    book = ElementTree.fromstring(archive.read("xl/workbook.xml"))
    targets = related(archive, "xl/workbook.xml")
    main = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
    return [targets[sheet.get(OFFICE_RELS + "id")] for sheet in book.iter(main + "sheet")]


def sheet_of(sheet, archive, part):
    return {
        "name": sheet.title,
        "cells": {cell.coordinate: cell_of(cell) for cell in sheet._cells.values()},
        "merged": sorted(str(r) for r in sheet.merged_cells.ranges),
        "rowBreaks": [b.id for b in sheet.row_breaks.brk],
        "freeze": sheet.freeze_panes,
        "filter": sheet.auto_filter.ref,
        "maxRow": sheet.max_row,
        "maxColumn": sheet.max_column,
        "columnWidths": {k: d.width for k, d in sheet.column_dimensions.items() if d.customWidth},
        "rowHeights": {str(k): d.ht for k, d in sheet.row_dimensions.items() if d.ht},
        "pictures": pictures_of(archive, part),
    }


def main():
    path = sys.argv[1]
    book = openpyxl.load_workbook(path)
    with zipfile.ZipFile(path) as archive:
        parts = sheet_parts(archive)
        sheets = [sheet_of(s, archive, p) for s, p in zip(book.worksheets, parts)]
    json.dump({"title": book.properties.title, "sheets": sheets}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
