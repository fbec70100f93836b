// Named views (the view table) and the part views and viewports share:
// AcDbAbstractViewTableRecord.
//
// A view: centre (display coordinates), height and width, target, view direction (0, 0, 1 by
// default), twist, lens length (50), front and back clip distances, the view-mode flags
// (VIEWMODE bits: 1 perspective, 2 front clip, 4 back clip, 16 front clip at the eye), and a
// UCS (origin, x and y axis; world by default).
#pragma once

#include "AcDbSymbolTable.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"

class AcDbViewTable;
class AcDbViewTableRecord;

class AcDbAbstractViewTableRecord : public AcDbSymbolTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbAbstractViewTableRecord);
    ~AcDbAbstractViewTableRecord() override;

    AcGePoint2d centerPoint() const;
    void setCenterPoint(const AcGePoint2d& pt);
    double height() const;
    void setHeight(double height);
    double width() const;
    void setWidth(double width);
    AcGePoint3d target() const;
    void setTarget(const AcGePoint3d& target);
    AcGeVector3d viewDirection() const;
    void setViewDirection(const AcGeVector3d& viewDirection);
    double viewTwist() const;
    void setViewTwist(double angle);
    double lensLength() const;
    void setLensLength(double length);
    double frontClipDistance() const;
    void setFrontClipDistance(double distance);
    double backClipDistance() const;
    void setBackClipDistance(double distance);
    bool perspectiveEnabled() const;
    void setPerspectiveEnabled(bool enabled);
    bool frontClipEnabled() const;
    void setFrontClipEnabled(bool enabled);
    bool backClipEnabled() const;
    void setBackClipEnabled(bool enabled);
    bool frontClipAtEye() const;
    void setFrontClipAtEye(bool atEye);
    // The VIEWMODE bits above (others kept as set).
    Adesk::Int16 viewMode() const;
    void setViewMode(Adesk::Int16 mode);

    Acad::ErrorStatus getUcs(AcGePoint3d& origin, AcGeVector3d& xAxis,
                             AcGeVector3d& yAxis) const;
    Acad::ErrorStatus setUcs(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                             const AcGeVector3d& yAxis);
    Acad::ErrorStatus setUcsToWorld();

    // DWG: record fields, Point2d centre, Double height, width, Point3d target, Vector3d
    // direction, Double twist, lens length, front and back clip, Int16 view mode, Point3d UCS
    // origin, Vector3d UCS x and y axis.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;

protected:
    AcDbAbstractViewTableRecord();
    // The view groups of DXF (after name and flags): 10/20 centre, 40 height, 41 width,
    // 12 target, 11 direction, 42 lens, 43 front, 44 back, 50 twist, 71 view mode,
    // 110 UCS origin, 111 x axis, 112 y axis.
    Acad::ErrorStatus dxfOutViewFields(AcDbDxfFiler* pFiler) const;
    // Takes one item if it is a view group; false when it is none (pushed back).
    bool dxfInViewItem(const resbuf& item);

    AcGePoint2d m_center;
    double m_height = 1.0, m_width = 1.0;
    AcGePoint3d m_target;
    AcGeVector3d m_direction{0.0, 0.0, 1.0};
    double m_twist = 0.0, m_lens = 50.0, m_front = 0.0, m_back = 0.0;
    Adesk::Int16 m_viewMode = 0;
    AcGePoint3d m_ucsOrigin;
    AcGeVector3d m_ucsX{1.0, 0.0, 0.0};
    AcGeVector3d m_ucsY{0.0, 1.0, 0.0};
};

class AcDbViewTableIterator : public AcDbSymbolTableIterator {
    ACDB_DECLARE_TYPED_ITERATOR(AcDbViewTableIterator, AcDbViewTableRecord, AcDbViewTable);
};

class AcDbViewTable : public AcDbSymbolTable {
public:
    ACRX_DECLARE_MEMBERS(AcDbViewTable);
    AcDbViewTable();
    ~AcDbViewTable() override;
    ACDB_DECLARE_TYPED_TABLE(AcDbViewTable, AcDbViewTableRecord, AcDbViewTableIterator);
};

class AcDbViewTableRecord : public AcDbAbstractViewTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbViewTableRecord);
    AcDbViewTableRecord();
    ~AcDbViewTableRecord() override;

    // A paper-space view (flag 1 of group 70).
    bool isPaperspaceView() const;
    void setIsPaperspaceView(bool pspace);

    // DXF: 100 "AcDbViewTableRecord", 2, 70, then the view groups.
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
};
