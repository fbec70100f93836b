/*
 * Turns drawing calls into two lists: drawEntity fills the points and addOffsetSlot the slots. The
 * lists grow independently and are never cleared here, so a second drawing into the same stream
 * adds to the first.
 */
#include "AecStreamGrips.h"

#include <cwchar>

#include "AcDbBlockReference.h"
#include "AcDbMText.h"
#include "AcDbText.h"
#include "rxclass.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AecStreamGrips, AecStreamAcad)

AecStreamGrips::AecStreamGrips(AcDbDatabase* db) : AecStreamAcad(db), m_points(0, 8), m_slots(0, 8) {}

AecStreamGrips::~AecStreamGrips() = default;

bool AecStreamGrips::drawEntity(AcDbEntity* entity, bool) {
    if (entity == nullptr) return false;
    const ACHAR* dxfName = entity->isA() != nullptr ? entity->isA()->dxfName() : nullptr;
    if (dxfName == nullptr) return false;
    AcGePoint3d point;
    // The casts below rely on the exact DXF name. A derived class with a name of its own, such as
    // "ATTRIB", is not taken as a text.
    if (std::wcscmp(dxfName, L"MTEXT") == 0)
        point = static_cast<const AcDbMText*>(entity)->location();
    else if (std::wcscmp(dxfName, L"INSERT") == 0)
        point = static_cast<const AcDbBlockReference*>(entity)->position();
    else if (std::wcscmp(dxfName, L"TEXT") == 0)
        point = static_cast<const AcDbText*>(entity)->position();
    else
        return false;
    // The transformation is applied at once, so later changes to it do not move points already
    // stored.
    m_points.append(currentTransform() * point);
    return true;
}

void AecStreamGrips::setSubEntityMarker(Adesk::LongPtr, bool) {}

bool AecStreamGrips::drawSegment(const AcGePoint3d&, const AcGePoint3d&) { return false; }

int AecStreamGrips::addOffsetSlot(int slot) { return m_slots.append(slot); }
