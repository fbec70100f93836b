// QuorvelSpace: a room. So far the room base with the room's registration in the drawing's room
// settings; its own data, areas, stamps and drawing come with the room entity. Registered under
// the parent QuorvelSpaceBase, without a DXF name or pseudo-constructor until then: rooms in a
// drawing stay unknown objects and are saved unchanged.
#pragma once

#include "QuorvelSpaceBase.h"

class KAVRAXDBX_EXPORT QuorvelSpace : public QuorvelSpaceBase {
public:
    ACRX_DECLARE_MEMBERS(QuorvelSpace);
    QuorvelSpace();
    explicit QuorvelSpace(const QuorvelSpace* other);
    ~QuorvelSpace() override;

    int addToPrefsArray(AcDbDatabase* pDb) override;
    int removeFromPrefsArray(AcDbDatabase* pDb) override;
    int hatchIt() override { return 0; }
    int setcStrRaumbezeichnung(const CString&) override { return 0; }
    CString getcStrRaumnummerFormatiert(int) override { return getCStringMember(kNummer); }
    CString getcStrRaumbezeichnung() override { return CString(); }
    int calculateArea(double&, double&) override { return 0; }
    AcGePoint3d getSchwerpunkt() override { return AcGePoint3d::kOrigin; }
    int getExtents(AcDbExtents&) override { return 0; }
    int calculateExtents() override { return 0; }
    int getbWallsAreOk() override { return 1; }
    void drawDirtySymbol(int, AcGiViewportDraw*) override {}
    CString getcStrRaumhoehe() override { return CString(); }
    double getdFlaecheBrutto() override { return 0.0; }
    int Initialisierung(const CString& classKey) override;
    // The sum of the net areas, times the area factor in the traceable mode.
    double getdFlaecheNetto() const override;
};

// Adds `id` to (or removes it from) the room or hierarchy registry of the room settings of `pDb`.
int ZubRegisterInPrefs(const AcDbObjectId& id, bool hierarchy, bool add, AcDbDatabase* pDb);
