#!/usr/bin/env python3
"""Prints what a spreadsheet program reads from an .xlsx file, one fact a line, for the tests:
sheets, cells (value, font, fill, borders, lock, quote prefix), selections, row outline levels,
column widths, media and the pictures of the drawings with their anchors."""
import sys
import zipfile

import openpyxl
from openpyxl.drawing.spreadsheet_drawing import SpreadsheetDrawing
from openpyxl.packaging.relationship import get_dependents, get_rels_path
from openpyxl.xml.functions import fromstring


def edge(side):
    return side.style or "none"


def main(path):
    book = openpyxl.load_workbook(path)
    print("active", book.active.title)
    for ws in book.worksheets:
        print("sheet", ws.title)
        for row in ws.iter_rows():
            for c in row:
                if c.value is None and not c.has_style:
                    continue
                b = c.border
                fill = c.fill.fgColor.rgb if c.fill.fill_type == "solid" else "none"
                print(f"cell {ws.title}!{c.coordinate} {type(c.value).__name__} {c.value!r} "
                      f"font={c.font.name},{c.font.sz},{int(bool(c.font.b))},{int(bool(c.font.i))} "
                      f"fill={fill} border={edge(b.left)},{edge(b.top)},{edge(b.bottom)},{edge(b.right)} "
                      f"locked={int(c.protection.locked)} format={c.number_format} quote={int(c.quotePrefix)}")
        for selection in ws.views.sheetView[0].selection:
            print(f"selection {ws.title}!{selection.activeCell}")
        for r, dim in sorted(ws.row_dimensions.items()):
            if dim.outline_level:
                print(f"level {ws.title}!{r} {dim.outline_level}")
        for col, dim in sorted(ws.column_dimensions.items()):
            if dim.customWidth:
                print(f"width {ws.title}!{col} {dim.width:g}")
    with zipfile.ZipFile(path) as z:
        for name in z.namelist():
            if name.startswith("xl/media/"):
                print("media", name)
        # Pictures as openpyxl parses the drawings (it drops their images without Pillow).
        for name in z.namelist():
            if not (name.startswith("xl/drawings/") and name.endswith(".xml")):
                continue
            drawing = SpreadsheetDrawing.from_tree(fromstring(z.read(name)))
            relations = get_dependents(z, get_rels_path(name))
            for a in drawing.twoCellAnchor:
                f, t = a._from, a.to
                print(f"picture {name} {f.col},{f.row}+{f.colOff},{f.rowOff} {t.col},{t.row}+{t.colOff},{t.rowOff} "
                      f"{a.editAs or 'twoCell'} {relations[a.pic.blipFill.blip.embed].target}")


if __name__ == "__main__":
    main(sys.argv[1])
