#!/usr/bin/env python3
"""Prints what a spreadsheet program reads from an .xlsx file, one fact a line, for the tests:
sheets, cells (value, font, fill, borders, lock), row outline levels, column widths and media."""
import sys
import zipfile

import openpyxl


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
                      f"locked={int(c.protection.locked)} format={c.number_format}")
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


if __name__ == "__main__":
    main(sys.argv[1])
