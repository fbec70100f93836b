/*
 * Keeps a room's id in the room list of the drawing's settings and sums its net areas, while
 * creation, filing and erasing run in the base, which calls back into the two registration
 * methods.
 */
#include "QuorvelSpace.h"

#include "QuorvelSpacePrefs.h"
#include "ZubSpacesApp.h"
#include "rxclass.h"

ACRX_NO_CONS_DEFINE_MEMBERS(QuorvelSpace, QuorvelSpaceBase)

QuorvelSpace::QuorvelSpace() = default;
QuorvelSpace::QuorvelSpace(const QuorvelSpace* other) : QuorvelSpaceBase(other) {}
QuorvelSpace::~QuorvelSpace() = default;

int ZubRegisterInPrefs(const AcDbObjectId& id, bool hierarchy, bool add, AcDbDatabase* pDb) {
    if (id.isNull()) return 0;
    AcDbObjectIdArray ids = hierarchy ? QuorvelSpacePrefs::getIdArrayHier(pDb) : QuorvelSpacePrefs::getIdArrayRoom(pDb);
    int at = -1;
    const bool known = ids.find(id, at);
    // Adding a listed id or removing an unlisted one succeeds without writing the list. Past this
    // line a removal has a valid index in `at`.
    if (add == known) return 1;
    if (add) ids.append(id);
    else ids.removeAt(at);
    if (hierarchy) QuorvelSpacePrefs::setIdArrayHier(ids, pDb);
    else QuorvelSpacePrefs::setIdArrayRoom(ids, pDb);
    return 1;
}

int QuorvelSpace::addToPrefsArray(AcDbDatabase* pDb) { return ZubRegisterInPrefs(objectId(), false, true, pDb); }
int QuorvelSpace::removeFromPrefsArray(AcDbDatabase* pDb) { return ZubRegisterInPrefs(objectId(), false, false, pDb); }

int QuorvelSpace::Initialisierung(const CString&) { return QuorvelSpaceBase::Initialisierung(L"ZUB_RAUM"); }

// Sums all entries where the base answers just the first: 12.5 and 7.5 give 20.0, an empty array
// 0.0.
double QuorvelSpace::getdFlaecheNetto() const {
    const AcGeDoubleArray areas = getDoubleArrayMember(kFlaecheNetto);
    double sum = 0.0;
    for (int i = 0; i < areas.length(); ++i) sum += areas[i];
    // The area factor of the room itself comes with the room's own data.
    return sum;
}
