"""The main job as a user would script it with general-purpose libraries: the wall faces of a
plan from a DXF file (LINE entities, meeting at their ends), the faces they enclose (shapely's polygonize), the face
around each picked point, its area, and a write-only workbook of the rooms (openpyxl).

    python3 mainroad_peer.py PLAN.dxf PICKS.txt BOOK.xlsx

PICKS.txt holds one "x,y" a line. Prints "rooms N area A seconds S" on one line.
"""
import sys
import time
import warnings

warnings.simplefilter("ignore")

start = time.perf_counter()
import ezdxf  # noqa: E402
import openpyxl  # noqa: E402
from shapely.geometry import LineString, Point  # noqa: E402
from shapely.ops import polygonize  # noqa: E402
from shapely.strtree import STRtree  # noqa: E402

plan, picks, book = sys.argv[1:4]
doc = ezdxf.readfile(plan)
lines = [LineString([(e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)])
         for e in doc.modelspace().query("LINE")]
faces = list(polygonize(lines))
tree = STRtree(faces)
workbook = openpyxl.Workbook(write_only=True)
sheet = workbook.create_sheet("Rooms")
sheet.append(["Number", "Net area"])
rooms, total = 0, 0.0
with open(picks) as f:
    for line in f:
        x, y = (float(v) for v in line.split(","))
        p = Point(x, y)
        for hit in tree.query(p):
            face = hit if hasattr(hit, "geom_type") else faces[int(hit)]
            if face.contains(p):
                rooms += 1
                total += face.area
                sheet.append([rooms, round(face.area, 2)])
                break
workbook.save(book)
print(f"rooms {rooms} area {total:.6f} seconds {time.perf_counter() - start:.6f}")
