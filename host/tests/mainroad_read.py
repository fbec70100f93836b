#!/usr/bin/env python3
"""Reads what the main job wrote with other readers than the system's own, one fact a line:
  book FILE  the room book (openpyxl): "sheet <title>", then "room <number> <net area>" per room;
  dxf FILE   the drawing (ezdxf): "count <type> <n>" per entity type of model space;
             "block <name> <tag>..." per block definition with attribute definitions;
             "stamp<TAB><tag>=<text>..." per room stamp (AEC multi-view block reference), the
             attributes of its first view; then "space <area>" per AEC space in drawing order,
             from its outline rings (bulges included, holes subtracted)."""
import math
import sys


def book(path):
    import openpyxl
    sheet = openpyxl.load_workbook(path).active
    print("sheet", sheet.title)
    room = None
    for row in sheet.iter_rows():
        for cell in row:
            if cell.column_letter == "B" and cell.value is not None and cell.font.b and cell.font.sz == 12:
                room = cell.value
            # "Net area:" when the traceable calculation gave the room's area, else "Area:".
            if cell.column_letter == "C" and cell.value in ("Area:", "Net area:"):
                print("room", room, sheet.cell(row=cell.row, column=6).value)


def ring_area(points):
    """Signed area of a ring of (x, y, bulge) vertices."""
    twice = 0.0
    for i, (x0, y0, bulge) in enumerate(points):
        x1, y1, _ = points[(i + 1) % len(points)]
        twice += x0 * y1 - x1 * y0
        if bulge:
            chord = math.hypot(x1 - x0, y1 - y0)
            angle = 4 * math.atan(bulge)
            radius = chord / (2 * math.sin(angle / 2))
            twice += radius * radius * (angle - math.sin(angle))
    return twice / 2


def space_area(tags):
    rings, ring = [], None
    started = False
    for code, value in tags:
        if code == 90:
            started = True
        elif started and code == 91:
            ring = []
            rings.append(ring)
        elif started and ring is not None and code == 10:
            ring.append([float(value), 0.0, 0.0])
        elif started and ring is not None and code == 20:
            ring[-1][1] = float(value)
        elif started and ring is not None and code == 42:
            ring[-1][2] = float(value)
    areas = [abs(ring_area(r)) for r in rings if r]
    return areas[0] - sum(areas[1:]) if areas else 0.0


def dxf(path):
    import ezdxf
    doc = ezdxf.readfile(path)
    counts = {}
    for entity in doc.modelspace():
        counts[entity.dxftype()] = counts.get(entity.dxftype(), 0) + 1
    for name in sorted(counts):
        print("count", name, counts[name])
    for block in doc.blocks:
        tags = [attdef.dxf.tag for attdef in block.query("ATTDEF")]
        if tags:
            print("block", block.name, " ".join(tags))
    # ezdxf keeps the stamps' own groups as they are: views (341), then tag (2) and text (1) pairs.
    for stamp in doc.modelspace().query("AEC_MVBLOCK_REF"):
        views, pairs, tag = 0, [], None
        for group in stamp.xtags.get_subclass("AecDbMvBlockRef"):
            if group.code == 341:
                views += 1
            elif views == 1 and group.code == 2:
                tag = group.value
            elif views == 1 and group.code == 1 and tag is not None:
                pairs.append("%s=%s" % (tag, group.value))
                tag = None
        print("\t".join(["stamp"] + pairs))
    # AEC spaces are not known to ezdxf: their outline comes from the raw groups.
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = [line.rstrip("\r\n") for line in f]
    tags, current = [], None
    for i in range(0, len(lines) - 1, 2):
        code, value = int(lines[i]), lines[i + 1]
        if code == 0:
            current = [] if value == "AEC_SPACE" else None
            if current is not None:
                tags.append(current)
        elif current is not None:
            current.append((code, value))
    for space in tags:
        print("space %.6f" % space_area(space))


if __name__ == "__main__":
    {"book": book, "dxf": dxf}[sys.argv[1]](sys.argv[2])
