// ZUB_CAecGrossArea: gross and construction areas of a building. The floor areas form a tree of
// AEC area groups: the gross floor area group (BGF) holds the construction floor area group (KGF)
// and the net floor area group (NGF). The gross area is the area of a boundary stored with the
// BGF group; the construction area, gross less net, is carried by a dummy AEC space in the KGF
// group, so that the groups report all three areas themselves.
//
// Each drawing's room settings own one object of this class: it collects rooms (and the groups
// their areas lie in) whose construction area must be recomputed, and recomputes it in the
// collected update.
//
// The stored boundary of a BGF group: its extension dictionary holds the dictionary
// "KAVRIN_BGFGEO" with one entry whose key is "<boundary handle>_<in-force flag>" and whose
// value is an empty dictionary. The boundary is an AEC space or a lightweight polyline in model
// space.
#pragma once

#include "acdb.h"
#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "CString.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class AcDbDatabase;
class AcDbDictionary;
class AecGeProfile;
class QuorvelSpace;
class ZUB_CAecAreaGroup;

class KAVRAXDBX_EXPORT ZUB_CAecGrossArea {
public:
    // `space` is kept but never read (not owned); the drawing's object is made without one.
    explicit ZUB_CAecGrossArea(QuorvelSpace* space = nullptr);
    virtual ~ZUB_CAecGrossArea();
    ZUB_CAecGrossArea(const ZUB_CAecGrossArea&) = delete;
    ZUB_CAecGrossArea& operator=(const ZUB_CAecGrossArea&) = delete;

    int getbInitIsOk() const { return bInitIsOk; }
    void releaseArrays();

    // Without automatic gross areas (room settings int 14 is 0) and without `force`, the room is
    // only recorded (and a BGF boundary in force recomputes the areas at once). Otherwise the
    // BGF, KGF and NGF groups of the room's first AEC area become an entry, once per KGF group,
    // with the walls connected to the room's bounding walls. 1; 0 for a null room.
    int collectForUpdate(QuorvelSpace* room, int& force);
    // Collects the recorded rooms with force, then gives every entry's KGF group its construction
    // area; empties everything. 1, or the result of the last setDummyKgfArea.
    int doCollectedUpdate();

    // What is collected, for the settings and for tests.
    const AcDbObjectIdArray& getRooms() const { return rooms; }
    const AcDbObjectIdArray& getKgfGroups() const { return kgfGroups; }
    const AcDbObjectIdArray& getWalls() const { return walls; }

    // Appends `wall` and, depth first, every wall connected to it that `walls` does not hold yet.
    static int getAllConnectedWalls(const AcDbObjectId& wall, AcDbObjectIdArray& walls);
    // The area of the BGF group's stored boundary: flag 0 (none in force) gives area 0.0 and 1;
    // in force, an AEC space gives its area and its outline in world coordinates into `profile`
    // (when not null), a polyline its area; 1. A boundary in force that cannot be found or opened
    // gives area 0.0 and 0. `walls` is not used.
    static int getBoundaryFrom(const AcDbObjectId& group, const AcDbObjectIdArray& walls, AecGeProfile* profile,
                               int& inForce, double& area);
    // The stored boundary of the group and its flag; null and 0 when there is none.
    static AcDbObjectId getIdBgfGeometry(const AcDbObjectId& group, int& flag);
    // Stores `boundary` with `flag` as the group's boundary: every other entry is removed and the
    // boundary entity it named erased. 1; 0 without the dictionary or when the entry fails.
    static int setIdBgfGeometry(const AcDbObjectId& group, const AcDbObjectId& boundary, int& flag);
    // Gives the dummy (made in the KGF group when `dummy` is null) a square of `area` at the origin
    // of its coordinate system. 0 for a negative area, else 1.
    int setDummyKgfArea(const AcDbObjectId& dummy, double area, ZUB_CAecAreaGroup& kgf);

    // Set once the warning about a negative construction area was shown, so that it is shown once
    // per run of the room update engine, which resets it. Process-wide.
    static int getGrossAreaErrorFlag();
    static void setGrossAreaErrorFlag(int flag);

private:
    // The construction-area layer "Kavrin_X", made when missing and frozen.
    static AcDbObjectId getAreaLayer(AcDbDatabase* pDb);
    // The group's sub-dictionary `name` opened in `mode` (made with the extension dictionary for
    // write); null when missing. The caller closes it.
    static AcDbDictionary* getBgfGeoDictPointer(const CString& name, const AcDbObjectId& group, AcDb::OpenMode mode);
    // "<handle>_<flag>": the entity of the handle (null when it does not resolve) and the flag.
    static int getFromDictKey(const CString& key, AcDbObjectId& id, int& flag, AcDbDatabase* pDb);

    int bInitIsOk = 0;
    QuorvelSpace* pSpace = nullptr;  // not owned, not read
    AcDbObjectIdArray rooms;
    AcDbObjectIdArray walls;
    AcDbObjectIdArray kgfGroups;
    AcDbObjectIdArray ngfGroups;
    AcDbObjectIdArray bgfGroups;
    AcDbIntArray wallEnds;
};

// Recomputes the gross and construction areas of the working drawing's gross floor area group
// (room settings object id 4) and refreshes its tree. 1; 0 when the group cannot be opened.
KAVRAXDBX_EXPORT int updateGrossAndConstructionArea();
// Brings the areas of the groups below `top` up to date, deepest first; `top` itself is left.
KAVRAXDBX_EXPORT int refreshAreaGroups(const AcDbObjectId& top);
