#include "TundrelQuery.h"

#include "AcDbObjectPointer.h"
#include "AecDbOpening.h"
#include "AecDbWall.h"
#include "rxclass.h"

namespace {
AcRxObject* makeTundrelQuery() { return new TundrelQuery(); }
}  // namespace

// Proxy flags 40; no DXF name and no application: the query is never stored in a drawing.
ACRX_DEFINE_MEMBERS_IMPL(TundrelQuery, AecQuery, 0, 0, 40, makeTundrelQuery, nullptr, nullptr)

namespace {

// The two positions (inside, outside) by wall reference and opening reference, for depth D and
// wall width W; each row applies as it stands.
void offsetPositions(int wallReference, int openingReference, double D, double W, double& inside, double& outside) {
    const double table[3][3][2] = {
        {{D / 2 - W / 2, W / 2 + D / 2}, {-W / 2, D + W / 2}, {-W / 2 - D, W / 2}},
        {{D / 2 - W, D / 2}, {-W, 0.0}, {D - W, D}},
        {{D / 2, D / 2 + W}, {0.0, W}, {D, D + W}},
    };
    inside = table[wallReference][openingReference][0];
    outside = table[wallReference][openingReference][1];
}

}  // namespace

bool openingOffsetAcrossWall(const AecDbOpenFiller* opening, double& offset) {
    if (opening == nullptr) return false;
    const double D = opening->depth();
    int Rw = 0, Ro = 0;
    double O = 0.0;
    bool flipped = false;
    AcDbObjectId wallId;
    {
        AcDbObjectPointer<AecDbOpeningAnchor> anchor(opening->anchorId(), AcDb::kForRead);
        if (anchor.openStatus() != Acad::eOk) return false;
        Rw = anchor->wallReference();
        Ro = anchor->openingReference();
        O = anchor->offset();
        flipped = anchor->flipY();
        wallId = anchor->wallId();
    }
    // References outside the table give no value.
    if (Rw < 0 || Rw > 2 || Ro < 0 || Ro > 2) return false;
    AcDbObjectPointer<AecDbWall> wall(wallId, AcDb::kForRead);
    if (wall.openStatus() != Acad::eOk) return false;
    const double W = wall->width();
    double inside = 0.0, outside = 0.0;
    offsetPositions(Rw, Ro, D, W, inside, outside);
    offset = flipped ? O - inside : outside - O - D;
    return true;
}

AcRxClass* TundrelQuery::worksWith() const { return AecDbOpenFiller::desc(); }

Acad::ErrorStatus TundrelQuery::getData(const AcDbObject* object, int function, _variant_t& value,
                                        AecUnitType& unitType) const {
    if (function != kVersatz) return AecQuery::getData(object, function, value, unitType);
    double offset = 0.0;
    if (!openingOffsetAcrossWall(AecDbOpenFiller::cast(object), offset)) return Acad::eNotApplicable;
    value = _variant_t(offset);
    return Acad::eOk;
}

void TundrelQuery::initFunctions() {
    AecQuery::initFunctions();
    registerFunction(kVersatz, L"Versatz");
}
