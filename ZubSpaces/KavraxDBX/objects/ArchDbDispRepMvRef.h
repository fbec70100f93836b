// The display representations of room stamps: a common base and one class per plot scale (1:50,
// 1:100, 1:200). A drawing's display configuration picks one of them for mv block references; the
// stamp then shows its definition's view of that representation, enlarged by the plot scale times
// the room's stamp text height for that scale (times drawing units per millimetre) about the
// insertion point and moved by the per-scale offset of the stamp's back link. Dragging the
// insertion grip changes that offset instead of moving the reference, so one reference carries
// three independently placed stamps.
//
// Registered through the AEC registrars (DWG version 23, maintenance release 3, proxy flags 129);
// the frame registers the three scale classes as views "Kavrin50", "Kavrin100", "Kavrin200".
//
// DWG: the mv block representation's fields, then Int16 version 30; a scale class writes its own
// Int16 30 after that. Versions 20 to 29 carry one obsolete Boolean behind the version, which is
// read and dropped; a version above 30 makes the object a proxy (301). DXF: nothing of their own;
// output to a DXF file answers 1 and writes nothing (the drawing keeps the DWG data), input only
// into an existing object.
//
// The stamp back link, extended data "KAVRIN" of the reference: 1001 "KAVRIN", 1002 "{", 1005
// room handle, three 1010 offsets (1:50, 1:100, 1:200), 1002 "}".
#pragma once

#include <string>
#include <vector>

#include "AcGeVector3d.h"
#include "AecDbMvBlock.h"
#include "CString.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class KAVRAXDBX_EXPORT ArchDbDispRepMvRef : public AecDbDispRepMvBlockRef {
public:
    ACRX_DECLARE_MEMBERS(ArchDbDispRepMvRef);
    static constexpr Adesk::Int16 kBirthVersion = 20;
    static constexpr Adesk::Int16 kCurrentVersion = 30;

    ArchDbDispRepMvRef();

    // 16 for a null id, 46 for an object of another class, else the open status.
    static Acad::ErrorStatus open(ArchDbDispRepMvRef*& rep, AcDbObjectId id, AcDb::OpenMode mode,
                                  bool openErased = false);
    // Drawings of this host carry no transaction manager: 16 for a null id, else 3.
    static Acad::ErrorStatus openTrans(ArchDbDispRepMvRef*& rep, AcDbObjectId id, AcDb::OpenMode mode,
                                       bool openErased = false);

    Adesk::Int16 AecBirthVersion() const override { return kBirthVersion; }
    Adesk::Int16 AecCurrentVersion() const override { return kCurrentVersion; }
    void viewTypeDisplayName(std::wstring& name) const override;
    Acad::ErrorStatus getGripPoints(AcDbEntity* entity, AcGePoint3dArray& points) const override;
    Acad::ErrorStatus moveGripPointsAt(AcDbEntity* entity, const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;
    int draw(AecStreamAcad* stream, AecDispRepTData* data) override;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

    // The back link. The handle text of item 2 when it has group code 1005.
    static bool getRoomHandleFromXdata(const AcDbObject* stamp, CString& handle);
    // The offset of scale index `scaleIndex` (item index + 3) when it has group code 1010.
    static bool getStampOffsetFromXdata(const AcDbObject* stamp, int scaleIndex, AcGeVector3d& offset);
    // Replaces that offset and writes the data back (the stamp open for write).
    static bool setStampOffsetToXdata(AcDbObject* stamp, int scaleIndex, const AcGeVector3d& offset);

    // Drawing units per millimetre of the drawing's AEC length unit (1 for unknown codes).
    static double getFactorFromCurrentUnits(AcDbDatabase* db);

    // The scale index of a stamp representation (0 = 1:50, 1 = 1:100, 2 = 1:200); -1 for any
    // other object.
    static int scaleIndexOf(const AcDbObject* rep);
    // The representations of the drawing's current top view set that work with mv block
    // references; false when there is no set or it cannot be opened.
    static bool activeRefReps(AcDbDatabase* db, std::vector<AcDbObjectId>& reps);
    // The scale index of the stamp representation the working drawing's current configuration
    // uses for mv block references; -1 when it uses none.
    static int currentScaleIndex();

    double scale() const { return m_scale; }
    double textHeight() const { return m_textHeight; }

protected:
    // Sets the text height from the stamp's room for the scale index: its stamp text height times
    // the unit factor; 1.0 and 0 when the room is not found.
    int getTextHeightFromArchSpace(const AecDbMvBlockRef* ref, const int& scaleIndex) const;
    void setViewId(const AcDbObjectId& id) const { m_viewId = id; }
    // Whether the reference's definition has a view of viewId.
    bool viewTest(const AecDbMvBlockRef* ref) const;
    // The scale index of a request: the current one, -1 taken as 0.
    static int requestScaleIndex();

    double m_scale = 1.0;
    // Working values of one draw or grip request, not filed.
    mutable double m_textHeight = 1.0;
    mutable AcDbObjectId m_viewId;
};

// The scale classes: each draws and grips its own view (viewId := its own id) at its scale.
#define ARCH_DISP_REP_MV_REF_SCALE(CLASS)                                                          \
    class KAVRAXDBX_EXPORT CLASS : public ArchDbDispRepMvRef {                                     \
    public:                                                                                        \
        ACRX_DECLARE_MEMBERS(CLASS);                                                               \
        CLASS();                                                                                   \
        void viewTypeDisplayName(std::wstring& name) const override;                               \
        Acad::ErrorStatus getGripPoints(AcDbEntity* entity, AcGePoint3dArray& points) const override; \
        Acad::ErrorStatus moveGripPointsAt(AcDbEntity* entity, const AcDbIntArray& indices,       \
                                           const AcGeVector3d& offset) override;                   \
        int draw(AecStreamAcad* stream, AecDispRepTData* data) override;                           \
        Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;                               \
        Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;                        \
    };

ARCH_DISP_REP_MV_REF_SCALE(ArchDbDispRepMvRef50)
ARCH_DISP_REP_MV_REF_SCALE(ArchDbDispRepMvRef100)
ARCH_DISP_REP_MV_REF_SCALE(ArchDbDispRepMvRef200)

#undef ARCH_DISP_REP_MV_REF_SCALE
