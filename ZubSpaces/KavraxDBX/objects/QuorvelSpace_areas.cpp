// Room areas and deductions: the plain measurement from the space geometry, the traceable one
// through the spaces application's evaluation, the gross area, the floor build-up and the
// height text.
#include "QuorvelSpace.h"

#include "PDB_Error.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGeometry.h"
#include "ZubAtof.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUtil.h"
#include "detail/ZubCheck.h"

int QuorvelSpace::calculateAreaZurRaumart(double& area, double& perimeter, int index) const {
    const AcDbObjectIdArray spaces = QuorvelSpaceBase::getObjectIdArrayMember(kIdsSpaces);
    if (!ZUB_CHECK(index >= 0 && index < spaces.length())) return 0;
    const ZUB_CAecGeometry geometry(spaces[index]);
    if (geometry.getbInitIsOk() == 0) return 0;
    area = geometry.getdArea() * geometry.getdFlaechenfaktor();
    perimeter = geometry.getdPerimeter();
    return 1;
}

int QuorvelSpace::calculateArea(double& volume, double& perimeter) {
    const double height = getdRaumhoehe();
    CZubAecSpacesApp& app = GetAppFromDbx();
    app.partAreas.setLogicalLength(0);
    volume = 0.0;
    perimeter = 0.0;
    double sum = 0.0;
    const int count = QuorvelSpaceBase::getObjectIdArrayMember(kIdsSpaces).length();
    for (int i = 0; i < count; ++i) {
        double area = 0.0, length = 0.0;
        if (calculateAreaZurRaumart(area, length, i) == 0) continue;
        sum += area;
        app.partAreas.append(area);
        perimeter += length;
    }
    volume = sum * height;
    return 1;
}

int QuorvelSpace::calculateAreaCheck(double& volume, double& perimeter) {
    const double height = getdRaumhoehe();
    volume = 0.0;
    perimeter = 0.0;
    CZubAecSpacesApp& app = GetAppFromDbx();
    app.iEvaluationMode = getIntMember(kNachvollziehbar);
    app.pEvaluatedRoom = this;
    // The evaluation fills the part areas; what another room left there must not count here.
    app.partAreas.setLogicalLength(0);
    if (app.FlaecheNachvoll() == 0) return 0;
    double sum = 0.0;
    for (int i = 0; i < app.partAreas.length(); ++i) sum += app.partAreas[i];
    volume = sum * height;
    const AcDbObjectIdArray spaces = QuorvelSpaceBase::getObjectIdArrayMember(kIdsSpaces);
    for (int i = 0; i < spaces.length(); ++i) {
        const ZUB_CAecGeometry geometry(spaces[i]);
        if (geometry.getbInitIsOk() != 0) perimeter += geometry.getdPerimeter();
    }
    return 1;
}

double QuorvelSpace::setdFlaecheBrutto() {
    CZubAecSpacesApp& app = GetAppFromDbx();
    app.dTraceableArea = 0.0;
    app.iEvaluationMode = 0;
    app.pEvaluatedRoom = this;
    // The evaluation reads the room: it runs with the room open for read only.
    const bool wasWritable = isWriteEnabled();
    if (wasWritable) downgradeOpen();
    const int evaluated = app.FlaecheNachvoll();
    if (wasWritable) upgradeOpen();
    if (evaluated == 0) return 0.0;
    if (ZUB_CHECK(isWriteEnabled())) setDoubleMember(kFlaecheBrutto, app.dTraceableArea);
    return app.dTraceableArea;
}

double QuorvelSpace::getdFlaecheNetto() const {
    const AcGeDoubleArray areas = QuorvelSpaceBase::getDoubleArrayMember(kFlaecheNetto);
    double sum = 0.0;
    for (int i = 0; i < areas.length(); ++i) sum += areas[i];
    // The area factor belongs to the traceable calculation, which needs the spaces application.
    const CZubAecSpacesApp& app = GetAppFromDbx();
    if (app.bKavraxAttached != 0 && app.canNachvollFlaeche() != 0 &&
        QuorvelSpacePrefs::getIntMember(QuorvelSpacePrefs::kTraceableMode, drawing()) != 0)
        sum *= getDoubleMember(kFlaechenfaktor);
    return sum;
}

double QuorvelSpace::getdFussboden() const {
    return ZUB_atof(getCStringMember(kOkFb).GetString()) - ZUB_atof(getCStringMember(kOkRb).GetString());
}

CString QuorvelSpace::getcStrRaumhoehe() {
    return QuorvelSpaceBase::getCStringMember(kHoehenPrefix) + ZubPrintlf(getdRaumhoehe(), 2, 0);
}
