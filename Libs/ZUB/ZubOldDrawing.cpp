// The old wall layers and the drawing scale of the current view.
#include "ZubOldDrawing.h"

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbObjectPointer.h"
#include "AcDbViewport.h"
#include "AcDbXrecord.h"
#include "CString.h"
#include "MyEntityAccess.h"
#include "ZubBindUI.h"
#include "ZubDbHelpers.h"
#include "acedsysvar.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"
#include "detail/ZubTolerance.h"

namespace {

// Stands in when there is no database and when USERR1 is zero, negative or below the tolerance.
constexpr double kDefaultScale = 100.0;
constexpr double kPaperScale = 1000.0;

}  // namespace

int liegt_auf_wandlayer(const ads_name ent) {
    CString layer;
    if (!ZUB_CHECK(get_Layer_cstr(ent, layer) == RTNORM)) return RTERROR;
    // The length test comes first so that characters 0 and 1 exist when they are read. "M_" alone
    // fails, "m_1" passes.
    const bool wall = layer.GetLength() > 2 && (layer[0] == L'M' || layer[0] == L'm') && layer[1] == L'_';
    return wall ? RTNORM : RTERROR;
}

bool ArchReadVportExtDict(const AcDbViewport* viewport, double& scale, AcGePoint2d& centre) {
    if (viewport == nullptr) return false;
    AcDbObjectPointer<AcDbDictionary> dict(viewport->extensionDictionary(), AcDb::kForRead);
    if (dict.openStatus() != Acad::eOk) return false;
    AcDbObjectId recordId;
    if (dict->getAt(L"ARCH_SCALE", recordId) != Acad::eOk) return false;
    // The dictionary is no longer needed once the record's id is known, so it is closed before the
    // record is opened.
    dict.close();
    AcDbObjectPointer<AcDbXrecord> record(recordId, AcDb::kForRead);
    if (record.openStatus() != Acad::eOk) return false;
    resbuf* raw = nullptr;
    if (record->rbChain(&raw) != Acad::eOk) return false;
    const zub::detail::ScopedChain chain(raw);
    const resbuf* first = chain.get();
    const resbuf* second = first != nullptr ? first->rbnext : nullptr;
    // Both group codes are checked before anything is written, so a false return leaves scale and
    // centre as they were.
    if (first == nullptr || first->restype != 10 || second == nullptr || second->restype != 40) return false;
    centre.set(first->resval.rpoint[0], first->resval.rpoint[1]);
    scale = second->resval.rreal;
    return true;
}

double ZUB_GetScaleOfMansfen() {
    AcDbDatabase* db = ZUB_getPointerToCurrentDatabase();
    if (!ZUB_CHECK(db != nullptr)) return kDefaultScale;
    resbuf cvport{};
    const bool haveCvport = ZUB_CHECK(acedGetVar(L"CVPORT", &cvport) == RTNORM && cvport.restype == RTSHORT);
    double scale = db->userr1();
    // 50.0 stays 50.0, while 0.0 and -50.0 both become 100.0.
    if (scale < zub::detail::kTolerance) scale = kDefaultScale;
    // The order matters: the model tab and an unreadable CVPORT are settled here, so the value 1
    // below can only mean the paper space of a layout.
    if (db->tilemode() || !haveCvport) return scale;
    if (cvport.resval.rint == 1) return kPaperScale;
    const AcDbObjectId viewportId = ArchacedGetCurViewportObjectId();
    if (viewportId.isNull()) return scale;
    AcDbObjectPointer<AcDbViewport> viewport(viewportId, AcDb::kForRead);
    double recorded = 0.0;
    AcGePoint2d centre;
    // The centre is read only because the record reader delivers it; the recorded scale replaces
    // USERR1 entirely.
    if (viewport.openStatus() == Acad::eOk && ArchReadVportExtDict(viewport.object(), recorded, centre)) return recorded;
    return scale;
}
