// AcDbGroup: a named group of entities, kept in the drawing's group dictionary ("ACAD_GROUP" in
// the named-object dictionary) under its name. Its members keep the order of their appending;
// members erased from the drawing, or named by a file that does not hold them, are passed over
// by every query and are not saved.
//
// Filing. DWG: object fields, String description, Int16 unnamed, Int16 selectable, Int32 count
// and the member ids (hard pointers). DXF: 100 "AcDbGroup", 300 description, 70 unnamed,
// 71 selectable, 340 per member.
#pragma once

#include <string>
#include <vector>

#include "AcDbArrays.h"
#include "AcDbObject.h"

class AcDbEntity;

class AcDbGroup : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbGroup);
    AcDbGroup(const ACHAR* grpDesc = nullptr, bool selectable = true);
    ~AcDbGroup() override;

    const ACHAR* description() const;
    Acad::ErrorStatus setDescription(const ACHAR* grpDesc);
    bool isSelectable() const;
    Acad::ErrorStatus setSelectable(bool selectable);
    bool isAnonymous() const;
    // The key of the group in the dictionary that owns it (the caller frees it); eKeyNotFound
    // while the group has no owning dictionary.
    Acad::ErrorStatus name(ACHAR*& pName) const;

    // eInvalidInput for a null id or one that is a member already.
    Acad::ErrorStatus append(AcDbObjectId id);
    Acad::ErrorStatus append(const AcDbObjectIdArray& ids);
    // eKeyNotFound when the id is no member.
    Acad::ErrorStatus remove(AcDbObjectId id);
    Acad::ErrorStatus clear();

    Adesk::UInt32 numEntities() const;
    // The members in order, without erased ones; the count.
    Adesk::UInt32 allEntityIds(AcDbObjectIdArray& ids) const;
    bool has(const AcDbEntity* pEntity) const;
    bool has(AcDbObjectId id) const;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

private:
    std::vector<AcDbObjectId> liveMembers() const;

    std::wstring m_description;
    bool m_selectable = true;
    bool m_anonymous = false;
    std::vector<AcDbObjectId> m_members;
};
