// AcDbText: a single line of text.
//
// The position (first alignment point) and the alignment point (second) are world points; the
// rotation is the angle of the text's baseline in its entity coordinate system (the arbitrary-
// axis system of its normal). Horizontal modes: 0 left, 1 centre, 2 right, 3 aligned,
// 4 middle, 5 fit; vertical modes: 0 baseline, 1 bottom, 2 middle, 3 top. For left/baseline
// text only the position counts; for the others the alignment point is where the text is
// anchored, and aligned and fitted text run from the position to the alignment point. The
// position of such text is derived from the alignment point by adjustAlignment (it is not
// recomputed on its own).
//
// Text metrics (no fonts are rendered, so measurements are deterministic): acdbTextWidth. A
// text of n characters is n * 0.7 * height * width factor long; the control codes %%d, %%c,
// %%p, %%nnn and %%% count as one character, %%u and %%o as none. It stands on the baseline
// and is `height` tall; bottom alignment uses a descent of height / 3 below the baseline.
//
// Filing. DWG: entity fields, Point3d position, alignment point, Vector3d normal, Double
// height, width factor, rotation, oblique, thickness, String text, HardPointerId style,
// Int16 horizontal mode, vertical mode, generation flags.
// DXF: 100 "AcDbText", 39 thickness (when not 0), 10 position (ECS), 40 height, 1 text,
// 50 rotation (degrees), 41 width factor, 51 oblique (degrees), 7 style, 71 generation flags
// (2 backward, 4 upside down), 72 horizontal mode, 11 alignment point (ECS), 210 normal, then
// 100 "AcDbText", 73 vertical mode (derived classes write their own groups in place of this
// last part). Every group is written, defaults too, as the host's entity lists have them.
#pragma once

#include <string>

#include "AcDbEntity.h"

namespace AcDb {
enum TextHorzMode { kTextLeft = 0, kTextCenter = 1, kTextRight = 2, kTextAlign = 3, kTextMid = 4, kTextFit = 5 };
enum TextVertMode { kTextBase = 0, kTextBottom = 1, kTextVertMid = 2, kTextTop = 3 };
}  // namespace AcDb

class AcDbText : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbText);
    AcDbText();
    AcDbText(const AcGePoint3d& position, const ACHAR* text, AcDbObjectId style = AcDbObjectId::kNull,
             double height = 0.0, double rotation = 0.0);
    ~AcDbText() override;

    AcGePoint3d position() const;
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    AcGePoint3d alignmentPoint() const;
    Acad::ErrorStatus setAlignmentPoint(const AcGePoint3d& point);
    // Left and baseline.
    Adesk::Boolean isDefaultAlignment() const;
    AcGeVector3d normal() const;
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    double thickness() const;
    Acad::ErrorStatus setThickness(double thickness);
    double oblique() const;
    Acad::ErrorStatus setOblique(double angle);
    double rotation() const;
    Acad::ErrorStatus setRotation(double angle);
    double height() const;
    // Zero or negative heights are refused (eInvalidInput).
    Acad::ErrorStatus setHeight(double height);
    double widthFactor() const;
    Acad::ErrorStatus setWidthFactor(double factor);
    Adesk::Boolean isMirroredInX() const;
    Acad::ErrorStatus mirroredInX(Adesk::Boolean mirror);
    Adesk::Boolean isMirroredInY() const;
    Acad::ErrorStatus mirroredInY(Adesk::Boolean mirror);
    AcDb::TextHorzMode horizontalMode() const;
    Acad::ErrorStatus setHorizontalMode(AcDb::TextHorzMode mode);
    AcDb::TextVertMode verticalMode() const;
    Acad::ErrorStatus setVerticalMode(AcDb::TextVertMode mode);
    // A malloc'ed copy for the caller (free or acutDelString).
    ACHAR* textString() const;
    const ACHAR* textStringConst() const;
    Acad::ErrorStatus setTextString(const ACHAR* text);
    AcDbObjectId textStyle() const;
    Acad::ErrorStatus setTextStyle(AcDbObjectId style);
    // Derives the position from the alignment point by the text metrics above (aligned: the
    // height is set so the text fills position..alignment point; fit: the width factor). Left/
    // baseline text is left as it is. pDb is not needed by the metrics; it may be null.
    Acad::ErrorStatus adjustAlignment(const AcDbDatabase* pDb = nullptr);

    Adesk::Boolean isPlanar() const override { return Adesk::kTrue; }
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    void getEcs(AcGeMatrix3d& retVal) const override;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

protected:
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* mode) override;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::IntPtr gsSelectionMark, const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const override;
    // Positions move, the height follows the text's up direction, the width factor its
    // baseline, rotation and normal turn; a mirror toggles the backward flag (the text then
    // reads the mirrored way and keeps its up direction).
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    // The box of the text by the metrics above.
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Acad::ErrorStatus subGetStretchPoints(AcGePoint3dArray& stretchPoints) const override;
    Acad::ErrorStatus subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    void subSetDatabaseDefaults(AcDbDatabase* pDb) override;

    // The text part of the filing, shared with attributes and attribute definitions: DWG all
    // fields above (read into `read`, the object unchanged); DXF out the first "AcDbText" part
    // (up to 210); DXF in one group (true when it was a text group).
    struct TextData;
    Acad::ErrorStatus dwgInTextFields(AcDbDwgFiler* pFiler, TextData& read) const;
    Acad::ErrorStatus dwgOutTextFields(AcDbDwgFiler* pFiler) const;
    Acad::ErrorStatus dxfOutTextFields(AcDbDxfFiler* pFiler) const;
    struct TextData {
        AcGePoint3d position, alignment;   // in the entity coordinate system (as DXF files them)
        AcGeVector3d normal = AcGeVector3d::kZAxis;
        double height = 0.0, widthFactor = 1.0, rotation = 0.0, oblique = 0.0, thickness = 0.0;
        std::wstring text;
        AcDbObjectId style;
        Adesk::Int16 horzMode = 0, vertMode = 0, generation = 0;
    };
    bool dxfInTextGroup(const resbuf& rb, TextData& d, AcDbDxfFiler* pFiler) const;
    TextData& textData() { return m_text; }
    void copyTextData(const AcDbText* from) { m_text = from->m_text; }
    const TextData& textData() const { return m_text; }

private:
    TextData m_text;
};

// The width of a text line by the platform's metrics (see above).
double acdbTextWidth(const ACHAR* text, double height, double widthFactor);
// The number of characters the metrics count in a text.
int acdbTextCharCount(const ACHAR* text);
