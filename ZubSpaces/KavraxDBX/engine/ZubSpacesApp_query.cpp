// Hatches and legend entries of a graphical query: each is appended to model space on the
// current layer in the current colour and marked with the application "KAV_RIN" and the single
// string "Query", so that the query's results can be told from everything else.
#include "AcDbHatch.h"
#include "AcDbPolyline.h"
#include "AcDbText.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGeometry.h"
#include "ZubDbHelpers.h"
#include "ZubSpacesApp.h"
#include "acedads.h"

namespace {

constexpr const wchar_t* kQueryApp = L"KAV_RIN";
// Legend entries: a square of this side, the text beside it, the next entry below.
constexpr double kLegendSide = 1.0;
constexpr double kLegendStep = 1.5;

// Marks the entity as a query result and appends it to the working drawing; 1 on success.
int appendMarked(AcDbEntity* entity) {
    acdbRegApp(kQueryApp);
    resbuf* mark = acutBuildList(1001, kQueryApp, 1000, L"Query", RTNONE);
    entity->setDatabaseDefaults();
    entity->setXData(mark);
    acutRelRb(mark);
    AcDbObjectId id;
    if (!InDenModelSpace(id, entity)) return 0;
    entity->close();
    return 1;
}

AcDbHatch* newHatch(const CString& pattern, double scale, double angle) {
    auto* hatch = new AcDbHatch();
    hatch->setPatternScale(scale);
    hatch->setPatternAngle(angle);
    hatch->setPattern(AcDbHatch::kPreDefined, pattern.GetString());
    return hatch;
}

}  // namespace

int CZubAecSpacesApp::hatchArray(const AcDbObjectIdArray& ids, const CString& pattern, double scale, double angle) {
    int made = 0;
    for (int i = 0; i < ids.length(); ++i) {
        ZUB_CAecGeometry geometry(ids[i]);
        if (!geometry.getbInitIsOk() || geometry.getRingCount() == 0) continue;
        AcDbHatch* hatch = newHatch(pattern, scale, angle);
        for (int r = 0; r < geometry.getRingCount(); ++r) {
            AcGePoint2dArray points;
            geometry.getRingAt(r)->intoPointArray(points, 0.0);
            if (points.length() < 3) continue;
            AcGeDoubleArray bulges;
            for (int k = 0; k < points.length(); ++k) bulges.append(0.0);
            hatch->appendLoop(r == 0 ? AcDbHatch::kExternal : AcDbHatch::kDefault, points, bulges);
        }
        if (hatch->numLoops() == 0) {
            delete hatch;
            continue;
        }
        made += appendMarked(hatch);
    }
    return made > 0 ? 1 : 0;
}

int CZubAecSpacesApp::drawLegend(const CString& pattern, double scale, double angle, const CString& text,
                                 const AcGePoint3d& point) {
    AcGePoint2dArray square;
    square.append(AcGePoint2d(point.x, point.y));
    square.append(AcGePoint2d(point.x + kLegendSide, point.y));
    square.append(AcGePoint2d(point.x + kLegendSide, point.y - kLegendSide));
    square.append(AcGePoint2d(point.x, point.y - kLegendSide));
    AcGeDoubleArray bulges;
    auto* frame = new AcDbPolyline();
    for (int k = 0; k < square.length(); ++k) {
        frame->addVertexAt(static_cast<unsigned int>(k), square[k]);
        bulges.append(0.0);
    }
    frame->setClosed(Adesk::kTrue);
    AcDbHatch* hatch = newHatch(pattern, scale, angle);
    hatch->appendLoop(AcDbHatch::kExternal, square, bulges);
    auto* label = new AcDbText(AcGePoint3d(point.x + 2 * kLegendSide, point.y - kLegendSide, point.z), text.GetString());
    label->setHeight(kLegendSide * 0.5);
    const int result = appendMarked(frame) & appendMarked(hatch) & appendMarked(label);
    QuorvelSpacePrefs::setPtLegende(AcGePoint3d(point.x, point.y - kLegendStep, point.z), nullptr);
    return result;
}
