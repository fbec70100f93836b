// QuorvelSpaceGroup: a node of a room hierarchy, whose children (object-id array 0) are rooms and
// further nodes. So far the room base with the node's registration, its children below it and
// the adding and removing of children; sums, numbering and drawing come with the hierarchy
// entity. Registered under the parent QuorvelSpaceBase, without a DXF name or pseudo-constructor
// until then: nodes in a drawing stay unknown objects.
#pragma once

#include "QuorvelSpaceBase.h"

class KAVRAXDBX_EXPORT QuorvelSpaceGroup : public QuorvelSpaceBase {
public:
    ACRX_DECLARE_MEMBERS(QuorvelSpaceGroup);
    QuorvelSpaceGroup();
    ~QuorvelSpaceGroup() override;

    int addToPrefsArray(AcDbDatabase* pDb) override;
    int removeFromPrefsArray(AcDbDatabase* pDb) override;
    int hatchIt() override { return 0; }
    int setcStrRaumbezeichnung(const CString&) override { return 0; }
    CString getcStrRaumnummerFormatiert(int) override { return getCStringMember(kNummer); }
    CString getcStrRaumbezeichnung() override { return CString(); }
    int calculateArea(double&, double&) override { return 0; }
    AcGePoint3d getSchwerpunkt() override { return AcGePoint3d::kOrigin; }
    int getExtents(AcDbExtents&) const override { return 0; }
    AcDbExtents calculateExtents() const override { return AcDbExtents(); }
    int getbWallsAreOk() override { return 1; }
    void drawDirtySymbol(int&, AcGiViewportDraw*) override {}
    CString getcStrRaumhoehe() override { return CString(); }
    double getdFlaecheBrutto() override { return 0.0; }
    int Initialisierung(const CString& classKey) override;

    // Every node and room below this node, depth first, each once.
    void getAllDependentChilds(AcDbObjectIdArray& ids) const;
    // Removes the ids from the children (1 when one was removed); adds those not yet there (1
    // when one was added).
    int EntferneObjekte(const AcDbObjectIdArray& ids, int flag);
    int HinzuObjekte(const AcDbObjectIdArray& ids, int flag);
    // Adds a child kept in the external room-book database; comes with the hierarchy entity,
    // until then 0 (nothing added).
    int HinzuChildOfDB(unsigned int, double, double, double) { return 0; }
    // The place of the external parent's symbol stored for a stamp scale index (1 with it). The
    // per-scale places come with the hierarchy entity; until then none is stored: the symbol
    // stands at point member 0, and storing one answers 0.
    int getPositionOfMdbParentSymb(int, AcGePoint3d&) const { return 0; }
    int setPositionOfMdbParentSymb(int, const AcGePoint3d&) { return 0; }
    // The insertion point of the next space-group block (world coordinates).
    static void setPositionForHier(const AcGePoint3d& point);
    static AcGePoint3d getPositionForHier();

    // The base part, then the Int16 object version (DXF: 70).
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

protected:
    bool isHierarchyNode() const override { return true; }
    void appendDependentChilds(AcDbObjectIdArray& ids) const override { getAllDependentChilds(ids); }
};
