/*
 * Builds temporary regions from curves and merges them one by one into the caller's region.
 * Ownership sets the order: the curves are deleted only after the last union has succeeded, so a
 * failure leaves them with the caller.
 */
#include "ZubRegion.h"

#include "AcDbCurve.h"
#include "AcDbRegion.h"
#include "PDB_Error.h"
#include "detail/ZubCheck.h"
#include "detail/ZubReportStatus.h"

namespace {

// The array holds untyped pointers, so each is cast back for its destructor to run.
void deleteRegions(AcDbVoidPtrArray& regions) {
    for (int i = 0; i < regions.length(); ++i) delete static_cast<AcDbRegion*>(regions[i]);
    regions.setLogicalLength(0);
}

}  // namespace

int createRegion(AcDbRegion*& region, AcDbVoidPtrArray& curves) {
    if (!ZUB_CHECK(region != nullptr)) return 0;
    AcDbVoidPtrArray newRegions;
    if (const Acad::ErrorStatus es = AcDbRegion::createFromCurves(curves, newRegions); es != Acad::eOk) {
        ZUB_REPORT_STATUS(es);
        deleteRegions(newRegions);
        return 0;
    }
    for (int i = 0; i < newRegions.length(); ++i) {
        auto* part = static_cast<AcDbRegion*>(newRegions[i]);
        if (const Acad::ErrorStatus es = region->booleanOper(AcDb::kBoolUnite, part); es != Acad::eOk) {
            ZUB_REPORT_STATUS(es);
            // Unions change `region` in place: if the third part fails, two are already merged in.
            delete region;
            region = nullptr;
            // The new regions are this function's own: none may be left behind.
            deleteRegions(newRegions);
            return 0;
        }
    }
    for (int i = 0; i < curves.length(); ++i) delete static_cast<AcDbCurve*>(curves[i]);
    curves.setLogicalLength(0);
    deleteRegions(newRegions);
    return 1;
}
