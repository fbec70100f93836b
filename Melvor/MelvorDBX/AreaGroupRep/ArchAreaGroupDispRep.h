// The display representation that labels area groups (AEC zones): the group's area in square
// metres, the area check against the limits of the drawing's market type, and the group's name
// in the drawing's current language, all drawn in the group's coordinate system. The text
// settings of area and check come from ArchAreaGroupDispProps; the name takes the name-text
// settings of the zone representation of the AEC model. ArchAreaGroupTData carries what preDraw,
// draw and postDraw share.
#pragma once

#include <string>
#include <vector>

#include "AecDisplay.h"
#include "AecStream.h"
#include "CString.h"

#ifndef MELVORDBX_EXPORT
#define MELVORDBX_EXPORT
#endif

class AecDbZone;
class ArchAreaGroupDispProps;

class MELVORDBX_EXPORT ArchAreaGroupTData : public AecDispRepTData {
public:
    ACRX_DECLARE_MEMBERS(ArchAreaGroupTData);
    ArchAreaGroupTData() = default;
    // Copies hand over the pointers, not the objects.
    ArchAreaGroupTData(const ArchAreaGroupTData&) = default;
    ArchAreaGroupTData& operator=(const ArchAreaGroupTData&) = default;
    ~ArchAreaGroupTData() override = default;

    AecStreamAcad* stream = nullptr;
    AecDbZone* areaGroup = nullptr;            // the group being drawn, not owned
    AcDbObject* style = nullptr;               // open for read from preDraw to postDraw
    AecDbDispProps* dispProps = nullptr;       // open for read from preDraw to postDraw
    ArchAreaGroupDispProps* areaGroupProps = nullptr;  // dispProps as area-group properties
};

class MELVORDBX_EXPORT ArchAreaGroupDispRep : public AecDbDispRep {
public:
    ACRX_DECLARE_MEMBERS(ArchAreaGroupDispRep);
    static constexpr Adesk::Int16 m_AecBirthVersionArchAreaGroupDispRep = 20;
    static constexpr Adesk::Int16 m_AecCurrentVersionArchAreaGroupDispRep = 30;

    // 16 for a null id, 46 for an object of another class, else the status of the open.
    static Acad::ErrorStatus open(ArchAreaGroupDispRep*& rep, AcDbObjectId id, AcDb::OpenMode mode,
                                  bool openErased = false);
    // Through the transaction manager of the id's drawing: 16 for a null id, else 3 (drawings
    // here carry none).
    static Acad::ErrorStatus openTrans(ArchAreaGroupDispRep*& rep, AcDbObjectId id, AcDb::OpenMode mode,
                                       bool openErased = false);

    Acad::ErrorStatus audit(AcDbAuditInfo* info) override;
    // DWG: the representation's fields, then the version (30); versions 20 to 29 carry one
    // Boolean more, which is dropped; a newer version is refused with 301.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    // Nothing to a DXF file (1); DXF input only into an existing object (else 52).
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Adesk::Int16 AecBirthVersion() const override { return m_AecBirthVersionArchAreaGroupDispRep; }
    Adesk::Int16 AecCurrentVersion() const override { return m_AecCurrentVersionArchAreaGroupDispRep; }

    AcRxClass* worksWith() const override;
    // Text 8 of the module's language library.
    void viewTypeDisplayName(std::wstring& name) const override;
    AcRxClass* displayPropsClass() const override;
    // An area group: itself and its style; a style: itself; anything else: nothing.
    void displayPropsLocations(AcDbObject* object, std::vector<AcDbObjectId>& ids,
                               std::vector<std::wstring>& names) const override;
    // No grips.
    Acad::ErrorStatus getGripPoints(AcDbEntity* entity, AcGePoint3dArray& points) const override;
    // Moves nothing; 157 for an offset of zero length.
    Acad::ErrorStatus moveGripPointsAt(AcDbEntity* entity, const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    bool allowsOverrides() const override { return true; }
    // 3 unless the drawn object is an area group with a style and ArchAreaGroupDispProps in force.
    int preDraw(AecStreamAcad* stream, AecDispRepTData* data) override;
    // The area, check and name texts; 1, or 0 when the name's settings cannot be had.
    int draw(AecStreamAcad* stream, AecDispRepTData* data) override;
    // Closes the properties and the style that preDraw opened.
    int postDraw(AecStreamAcad* stream, AecDispRepTData* data) override;
    AcRxClass* transientDataType() const override;
};

// The ids of the representations of `db` for objects of `objectClass`, one per wanted class in
// order: the first that is of that class or derived from it, or a null id. Always true.
MELVORDBX_EXPORT bool findDispRepIds(AcDbDatabase* db, AcRxClass* objectClass,
                                     const std::vector<AcRxClass*>& wantedClasses, AcDbObjectIdArray& ids);

// The check text of an area against its limits: "- n %" below the lower, "+ n %" above the upper
// limit (n the deviation in per cent of the limit, rounded), inside them the character of the
// symbol code as "\U+" escape, nothing for the code "0". A zero limit that is crossed gives no text.
MELVORDBX_EXPORT CString areaCheckText(double area, double lower, double upper, const CString& symbolCode);

// Lets go of the drawing the labels were drawn in last (at unload).
void releaseAreaGroupLabels();
