// AcDbMText: a multiline text with formatting codes in its contents.
//
// The location is a world point; the attachment (1 top left to 9 bottom right, row by row)
// says which point of the text's box lies there. The direction is the world direction of the
// text's x axis in the plane of its normal; the rotation is its angle in the entity coordinate
// system. The width is the reference width of the box (0: no wrapping).
//
// Measuring (no fonts are rendered): the contents are split into lines at "\P"; formatting codes
// ("\X...;" groups, "\\", "\{", "\}" and braces) are dropped, and a stacked fraction "\S a^b;"
// counts as its widest part. A line is as wide as a text line of its characters by the
// platform's metrics (acdbTextWidth, width factor 1); the actual width is the widest line's, the
// actual height `height` per line plus two thirds of it between lines.
//
// Filing. DWG: entity fields, Point3d location, Vector3d normal, direction, Double height,
// width, Int16 attachment, flow direction, String contents, HardPointerId style, Int16 line
// spacing style, Double line spacing factor. DXF: 100 "AcDbMText", 10 location, 40 height, 41
// width, 71 attachment, 72 flow direction, 3 (chunks of 250 characters) and 1 (the rest)
// contents, 7 style, 210 normal, 11 direction, 42 actual width, 43 actual height, 73 line
// spacing style, 44 line spacing factor. An embedded object's data (101 and after) is not kept.
#pragma once

#include <string>
#include <vector>

#include "AcDbEntity.h"

class AcDbMText : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbMText);
    enum AttachmentPoint {
        kTopLeft = 1,
        kTopCenter = 2,
        kTopRight = 3,
        kMiddleLeft = 4,
        kMiddleCenter = 5,
        kMiddleRight = 6,
        kBottomLeft = 7,
        kBottomCenter = 8,
        kBottomRight = 9
    };
    enum FlowDirection { kLtoR = 1, kRtoL = 2, kTtoB = 3, kBtoT = 4, kByStyle = 5 };

    AcDbMText();
    ~AcDbMText() override;

    AcGePoint3d location() const;
    Acad::ErrorStatus setLocation(const AcGePoint3d& location);
    AcGeVector3d normal() const;
    // A zero vector is refused (eInvalidInput); the direction is brought into the new plane.
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    AcGeVector3d direction() const;
    // The direction projected into the text's plane; one without length there is refused.
    Acad::ErrorStatus setDirection(const AcGeVector3d& direction);
    double rotation() const;
    Acad::ErrorStatus setRotation(double angle);
    double textHeight() const;
    // Zero or negative heights are refused (eInvalidInput).
    Acad::ErrorStatus setTextHeight(double height);
    double width() const;
    // Negative widths are refused (eInvalidInput).
    Acad::ErrorStatus setWidth(double width);
    AttachmentPoint attachment() const;
    // Values outside 1 to 9 are refused (eInvalidInput).
    Acad::ErrorStatus setAttachment(AttachmentPoint attachment);
    FlowDirection flowDirection() const;
    Acad::ErrorStatus setFlowDirection(FlowDirection direction);
    AcDbObjectId textStyle() const;
    Acad::ErrorStatus setTextStyle(AcDbObjectId style);
    // The contents with their formatting codes; contents() is a malloc'ed copy (free it).
    ACHAR* contents() const;
    const ACHAR* contentsConst() const;
    Acad::ErrorStatus setContents(const ACHAR* text);
    // The contents without formatting codes, lines joined by "\n".
    std::wstring text() const;
    double actualWidth() const;
    double actualHeight() const;

    Adesk::Boolean isPlanar() const override { return Adesk::kTrue; }
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    void getEcs(AcGeMatrix3d& retVal) const override;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

protected:
    // One text primitive per line, from the box's corner the attachment gives.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* mode) override;
    // Location, direction and normal move with the matrix; height and width scale with it.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    void subSetDatabaseDefaults(AcDbDatabase* pDb) override;

private:
    // The top-left corner of the box in world coordinates.
    AcGePoint3d topLeft() const;

    AcGePoint3d m_location;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    AcGeVector3d m_direction = AcGeVector3d::kXAxis;
    double m_height = 1.0, m_width = 0.0;
    Adesk::Int16 m_attachment = kTopLeft, m_flow = kLtoR;
    std::wstring m_contents;
    AcDbObjectId m_style;
    // Kept for the file: line spacing style (1 at least, 2 exactly) and factor.
    Adesk::Int16 m_spacingStyle = 1;
    double m_spacingFactor = 1.0;
};

// The lines of multiline-text contents without formatting codes (see above).
std::vector<std::wstring> acdbMTextLines(const std::wstring& contents);
