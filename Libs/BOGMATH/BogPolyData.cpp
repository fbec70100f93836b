/*
 * Copies a polyline entity into a malloc'd record with a singly linked vertex list and derives the
 * first segment's arc from it. get_pldata reads through ZUB_CPoly2D and appends one vertex after
 * another; math_dat_polyarc works on the finished record alone; get_polyarc chains the two and
 * releases the record. Every failure path in get_pldata gives back what was allocated, so callers
 * free only after RTNORM.
 */
#include "BogPolyData.h"

#include <cstdlib>
#include <cwchar>

#include "AcGePoint3d.h"
#include "BogArcMath.h"
#include "BogPolyElement.h"
#include "CString.h"
#include "EedEntityHelpers.h"
#include "MyPointHelpers.h"
#include "PDB_Error.h"
#include "ZUB_CPoly2D.h"
#include "ZubAdsHandle.h"
#include "adscodes.h"
#include "detail/ZubCheck.h"

namespace {

// Array size less one for the terminator: 34 - 1 = 33 characters.
constexpr std::size_t kLayerLength = sizeof(PLDATA::layer) / sizeof(ACHAR) - 1;

// A vertex of the record's polyline as a new list entry (null when memory runs out).
PLDATA_VERTEX* newVertex(const ZUB_CPoly2D& poly, int index) {
    auto* v = static_cast<PLDATA_VERTEX*>(std::malloc(sizeof(PLDATA_VERTEX)));
    if (v == nullptr) return nullptr;
    v->next = nullptr;
    v->entity[0] = v->entity[1] = 0;
    v->handle[0] = L'\0';
    AcGePoint3d p;
    double bulge = 0.0;
    poly.GetPointAt(index, p);
    poly.GetBulgeAt(index, bulge);
    v->point[0] = p.x;
    v->point[1] = p.y;
    v->point[2] = p.z;
    // Converts the copied point in place, so the list holds user coordinates and depends on the
    // system current at the time of reading.
    trans_WCS_UCS(v->point);
    v->bulge = bulge;
    return v;
}

}  // namespace

int get_pldata(const ads_name polyline, PLDATA** out) {
    auto* record = static_cast<PLDATA*>(std::malloc(sizeof(PLDATA)));
    if (record == nullptr) {
        ZubInternalErrorText(0, __FILE__, __LINE__, L"Out of memory");
        *out = nullptr;
        return RTERROR;
    }
    // malloc leaves the memory unset, so the list head must be null before the first step that can
    // fail: free_PLDATA walks it.
    record->vertices = nullptr;
    record->entity[0] = record->entity[1] = 0;
    record->handle[0] = L'\0';
    record->layer[0] = L'\0';
    record->normal[0] = record->normal[1] = record->normal[2] = 0.0;
    record->thickness = 0.0;

    ZUB_CPoly2D poly;
    // An unreadable polyline returns 0, which is neither RTNORM nor RTERROR; callers have to
    // compare with RTNORM.
    if (!ZUB_CHECK(poly.ReadPoly2d(polyline) == 1)) {
        free_PLDATA(&record);
        return 0;
    }
    copy_entity(polyline, record->entity);
    get_handle(polyline, record->handle);
    CString layer;
    // A layer that cannot be read is reported but not fatal: the record keeps its empty layer
    // name.
    if (ZUB_CHECK(poly.GetLayer(layer) == 1)) {
        std::wcsncpy(record->layer, layer.GetString(), kLayerLength);
        // wcsncpy writes no terminator when the name fills all 33 places, as a 40-character name
        // would.
        record->layer[kLayerLength] = L'\0';
    }
    record->thickness = poly.GetThickness();
    record->normal[2] = 1.0;

    // tail points at the link to fill next, so appending keeps polyline order without walking the
    // list. With no vertices the head stays null.
    PLDATA_VERTEX** tail = &record->vertices;
    for (int i = 0; i < poly.GetCount(); ++i) {
        PLDATA_VERTEX* v = newVertex(poly, i);
        if (v == nullptr) {
            ZubInternalErrorText(0, __FILE__, __LINE__, L"Out of memory");
            // The partly built list can be released as it stands, since each linked vertex already
            // ends in a null next.
            free_PLDATA(&record);
            *out = nullptr;
            return RTERROR;
        }
        *tail = v;
        tail = &v->next;
    }
    *out = record;
    return RTNORM;
}

void free_PLDATA_vertices(PLDATA* record) {
    if (record == nullptr) return;
    PLDATA_VERTEX* v = record->vertices;
    while (v != nullptr) {
        // The link has to be read before its vertex is freed.
        PLDATA_VERTEX* next = v->next;
        std::free(v);
        v = next;
    }
    record->vertices = nullptr;
}

void free_PLDATA(PLDATA** record) {
    if (record == nullptr || *record == nullptr) return;
    // The vertices go first, because their only head pointer lives in the record.
    free_PLDATA_vertices(*record);
    std::free(*record);
    *record = nullptr;
}

int math_dat_polyarc(const PLDATA* record, ads_point p0, ads_point p1, ads_point middle, ads_point centre,
                     double* bulge, double* thickness) {
    if (!ZUB_CHECK(record != nullptr && record->vertices != nullptr && record->vertices->next != nullptr))
        return RTERROR;
    // Only the first two vertices are read. The outputs are written before the centre is sought,
    // so on a straight segment all but the centre are already set when RTERROR comes back.
    const PLDATA_VERTEX* first = record->vertices;
    copy_point(first->point, p0);
    copy_point(first->next->point, p1);
    *bulge = first->bulge;
    *thickness = record->thickness;
    bogen_mitte(p0, p1, *bulge, middle);
    // A straight segment puts its middle on the chord: no circle runs through the three points.
    if (!ZUB_CHECK(get_mp_of_3p(p0, middle, p1, centre) == RTNORM)) return RTERROR;
    return RTNORM;
}

int get_polyarc(const ads_name polyline, ads_point p0, ads_point p1, ads_point middle, ads_point centre,
                double* bulge, double* thickness) {
    PLDATA* record = nullptr;
    const int read = get_pldata(polyline, &record);
    if (read != RTNORM) return read;
    const int status = math_dat_polyarc(record, p0, p1, middle, centre, bulge, thickness);
    // The results were copied out, so the record is released whether or not the arc could be
    // formed.
    free_PLDATA(&record);
    return status;
}
