#!/usr/bin/env python3
"""Reads what the main job wrote with other readers than the system's own, one fact a line:
  book FILE  the room book (openpyxl): "sheet <title>", then "room <number> <net area>" per room;
  dxf FILE   the drawing (ezdxf): "count <type> <n>" per entity type of model space;
             "block <name> <tag>..." per block definition with attribute definitions;
             "stamp<TAB><tag>=<text>..." per room stamp (AEC multi-view block reference), the
             attributes of its first view; then "space <area>" per AEC space in drawing order,
             from its outline rings (bulges included, holes subtracted);
  graphics FILE  the proxy graphics (ezdxf's ProxyGraphic): "graphics <type> <count> <with>" per
             entity type of model space, how many of them carry proxy graphics; per stamp
             "stamptext<TAB><x> <y><TAB><text x> <text y><TAB><text>" for each text its graphics
             hold, with the stamp's location; per wall "wall <handle> <segments> <across> <width>"
             (the points of its graphics' lines, their extent across a straight wall, the wall's
             width);
             per AEC space "spacegraphics <outline area> <area of its graphics' closed polylines>";
  render FILE PNG  the drawing rendered by ezdxf's drawing add-on with proxy graphics shown
             (matplotlib): "stamp <x> <y> <set pixels>" around each stamp's texts, "wall
             <handle> <set pixels>" about the middle of each wall (pixels set: other than the
             background)."""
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


def subclass_point(entity, subclass, code=10):
    x = y = None
    for group in entity.xtags.get_subclass(subclass):
        if group.code == code:
            x, y = group.value[0], group.value[1]
            break
    return x, y


def wall_line(wall):
    """Start, end, bulge and width of an AEC wall from its own groups."""
    values = {}
    for group in wall.xtags.get_subclass("AecDbWall"):
        if group.code in (10, 11, 40, 42) and group.code not in values:
            values[group.code] = group.value
    return values[10], values[11], values.get(42, 0.0), values[40]


def virtual(entity, doc):
    from ezdxf.proxygraphic import ProxyGraphic
    return list(ProxyGraphic(entity.proxy_graphic, doc).virtual_entities())


def ring_points(e):
    if e.dxftype() == "POLYLINE":
        return [(v.dxf.location.x, v.dxf.location.y, 0.0) for v in e.vertices], e.is_closed
    if e.dxftype() == "LWPOLYLINE":
        return [(x, y, b) for x, y, _, _, b in e.get_points()], e.closed
    return None, False


def inside(point, ring):
    x, y = point
    crossings = False
    for i in range(len(ring)):
        (x0, y0, _), (x1, y1, _) = ring[i], ring[(i + 1) % len(ring)]
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            crossings = not crossings
    return crossings


def closed_rings(pieces, tol=1e-6):
    """The closed rings the polylines make when joined end to start (a ring without its repeated
    first point)."""
    def same(a, b):
        return abs(a[0] - b[0]) <= tol and abs(a[1] - b[1]) <= tol
    rings, open_chains = [], [list(p) for p in pieces]
    while open_chains:
        chain = open_chains.pop(0)
        while not (len(chain) > 2 and same(chain[0], chain[-1])):
            follower = next((c for c in open_chains if same(c[0], chain[-1])), None)
            if follower is None:
                break
            open_chains.remove(follower)
            chain += follower[1:]
        if len(chain) > 3 and same(chain[0], chain[-1]):
            rings.append(chain[:-1])
    return rings


def graphics(path):
    import ezdxf
    doc = ezdxf.readfile(path)
    counts = {}
    for entity in doc.modelspace():
        n, g = counts.get(entity.dxftype(), (0, 0))
        counts[entity.dxftype()] = (n + 1, g + (1 if entity.proxy_graphic else 0))
    for name in sorted(counts):
        print("graphics", name, *counts[name])
    for stamp in doc.modelspace().query("AEC_MVBLOCK_REF"):
        x, y = subclass_point(stamp, "AecDbGeo")
        for e in virtual(stamp, doc) if stamp.proxy_graphic else []:
            if e.dxftype() == "TEXT":
                print("stamptext\t%.4f %.4f\t%.4f %.4f\t%s" % (x, y, e.dxf.insert.x, e.dxf.insert.y, e.dxf.text))
    for wall in doc.modelspace().query("AEC_WALL"):
        start, end, bulge, width = wall_line(wall)
        points_count, across = 0, 0.0
        if wall.proxy_graphic:
            dx, dy = end[0] - start[0], end[1] - start[1]
            length = math.hypot(dx, dy)
            nx, ny = -dy / length, dx / length
            offsets = []
            for e in virtual(wall, doc):
                points, _ = ring_points(e)
                if points:
                    points_count += len(points)
                    offsets += [(px - start[0]) * nx + (py - start[1]) * ny for px, py, _ in points]
            across = max(offsets) - min(offsets) if offsets and not bulge else 0.0
        print("wall %s %d %.6f %.6f" % (wall.dxf.handle, points_count, across, width))
    outline = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = [line.rstrip("\r\n") for line in f]
    current = None
    for i in range(0, len(lines) - 1, 2):
        code, value = int(lines[i]), lines[i + 1]
        if code == 0:
            current = [] if value == "AEC_SPACE" else None
            handle = None
        elif current is not None:
            current.append((code, value))
            if code == 5 and handle is None:
                handle = value
                outline[handle] = current
    for space in doc.modelspace().query("AEC_SPACE"):
        pieces = []
        for e in virtual(space, doc) if space.proxy_graphic else []:
            points, closed = ring_points(e)
            if points:
                pieces.append(points + [points[0]] if closed else points)
        rings = closed_rings(pieces)
        total = 0.0
        for ring in rings:
            depth = sum(1 for other in rings if other is not ring and inside(ring[0][:2], other))
            total += abs(ring_area(ring)) * (1 if depth % 2 == 0 else -1)
        print("spacegraphics %.6f %.6f" % (space_area(outline[space.dxf.handle]), total))


def render(path, png):
    import ezdxf
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from ezdxf.addons.drawing import Frontend, RenderContext
    from ezdxf.addons.drawing.config import Configuration, ProxyGraphicPolicy
    from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
    doc = ezdxf.readfile(path)
    msp = doc.modelspace()
    # The plan's extent from the walls and the stamps, with a margin.
    xs, ys = [], []
    for wall in msp.query("AEC_WALL"):
        start, end, _, _ = wall_line(wall)
        xs += [start[0], end[0]]
        ys += [start[1], end[1]]
    x0, x1, y0, y1 = min(xs) - 8, max(xs) + 8, min(ys) - 8, max(ys) + 8
    scale = 40  # pixels per drawing unit
    width, height = int((x1 - x0) * scale), int((y1 - y0) * scale)
    fig = plt.figure(figsize=(width / 100, height / 100), dpi=100)
    ax = fig.add_axes([0, 0, 1, 1])
    # The axes' background stays (the add-on draws in colours for it); no frame and no ticks.
    ax.set_xticks([])
    ax.set_yticks([])
    for spine in ax.spines.values():
        spine.set_visible(False)
    config = Configuration.defaults().with_changes(proxy_graphic_policy=ProxyGraphicPolicy.SHOW)
    Frontend(RenderContext(doc), MatplotlibBackend(ax, adjust_figure=False), config=config).draw_layout(msp)
    # The view on the plan's extent, so that pixels map to drawing coordinates.
    ax.set_aspect("auto")
    ax.set_xlim(x0, x1)
    ax.set_ylim(y0, y1)
    fig.savefig(png, dpi=100)
    image = plt.imread(png)
    rows, cols = image.shape[0], image.shape[1]
    background = image[0, 0, :3]   # the corner lies in the margin, where nothing is drawn

    def set_pixels(xa, ya, xb, yb):
        ca, cb = int((min(xa, xb) - x0) / (x1 - x0) * cols), int((max(xa, xb) - x0) / (x1 - x0) * cols)
        ra, rb = int((y1 - max(ya, yb)) / (y1 - y0) * rows), int((y1 - min(ya, yb)) / (y1 - y0) * rows)
        box = image[max(ra, 0):min(rb + 1, rows), max(ca, 0):min(cb + 1, cols), :3]
        return int((abs(box - background).sum(axis=2) > 0.1).sum())

    for stamp in msp.query("AEC_MVBLOCK_REF"):
        x, y = subclass_point(stamp, "AecDbGeo")
        print("stamp %.4f %.4f %d" % (x, y, set_pixels(x - 1.0, y - 1.0, x + 1.0, y + 1.0)))
    for wall in msp.query("AEC_WALL"):
        start, end, bulge, width = wall_line(wall)
        mx, my = (start[0] + end[0]) / 2, (start[1] + end[1]) / 2
        if bulge:
            # The middle of the arc: off the chord's middle by the sagitta.
            dx, dy = end[0] - start[0], end[1] - start[1]
            sagitta = bulge * math.hypot(dx, dy) / 2
            length = math.hypot(dx, dy)
            mx, my = mx + dy / length * sagitta, my - dx / length * sagitta
        half = width / 2 + 0.1
        print("wall %s %d" % (wall.dxf.handle, set_pixels(mx - half, my - half, mx + half, my + half)))


if __name__ == "__main__":
    {"book": book, "dxf": dxf, "graphics": graphics, "render": render}[sys.argv[1]](*sys.argv[2:])
