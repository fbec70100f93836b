// QuorvelSpaceSketch: the area sketch of a room, the entity that keeps what the traceable area
// calculation worked out for it: the lines into which the outline was split, the measured lines,
// the figure labels and the written calculation. The calculation empties it and fills it again
// (deleteTransientSketch, addLine, addTextPart, addCalcString); the room keeps its id.
//
// Registered under AcDbEntity with the DXF name "ARCH_SPACE_SKETCH" (drawing version 29,
// maintenance version 6). All data but the object version lives in the member store:
//   object id 0       the room
//   int array 0       line types (eLineType), one per line
//   point arrays 0-3  text positions, line starts, line ends, line label offsets
//   string arrays 0-1 text parts, calculation lines
// Lines of a type other than 0 stand before all plain lines.
//
// Filing: DWG the entity part, Int16 object version (9), the member store; DXF 100
// "ARCHCSPACESKETCH", 70 object version, the member store, 330 the sketch's own id.
//
// It draws itself in plan views only, while the traceable calculation is on, a stamp scale is
// shown and its room allows it; plain lines and texts on the settings' number layer, measured
// lines and their length labels on the dimension layer (a missing layer: colour 6 or 5; a layer
// off or frozen: nothing of it, and no grips). Grips are the text places, then the label bases.
#pragma once

#include "AcDbEntity.h"

class AcGiViewportDraw;
#include "ZUB_CStdMember.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class KAVRAXDBX_EXPORT QuorvelSpaceSketch : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(QuorvelSpaceSketch);

    enum eObjectIdMember { kIdRoom = 0, kIdCount };
    enum eIntArrayMember { kLineTypes = 0, kIntArrayCount };
    enum ePoint3dArrayMember { kTextPositions = 0, kLineStarts, kLineEnds, kLineOffsets, kPointArrayCount };
    enum eCStringArrayMember { kTextParts = 0, kCalcStrings, kStringArrayCount };
    // 0 plain line, 1 measured line (drawn and labelled), 2 measure only (label without line).
    enum eLineType { kPlain = 0, kMeasured = 1, kMeasureOnly = 2 };
    static constexpr Adesk::Int16 kCurrentVersion = 9;

    QuorvelSpaceSketch();
    // A sketch bound to the room.
    explicit QuorvelSpaceSketch(const AcDbObjectId& roomId);
    // A sketch with the other's member store.
    explicit QuorvelSpaceSketch(const QuorvelSpaceSketch& other);
    QuorvelSpaceSketch& operator=(const QuorvelSpaceSketch&) = delete;
    ~QuorvelSpaceSketch() override;

    const ZUB_CStdMember& getStdMember() const { return m_member; }
    void setFromStdMember(const ZUB_CStdMember& member) { m_member = member; }
    Adesk::Int16 getVersion() const { return m_version; }

    AcDbObjectId getObjectIdMember(eObjectIdMember index) const { return m_member.getObjectIdMember(index); }
    void setObjectIdMember(eObjectIdMember index, const AcDbObjectId& id) { m_member.setObjectIdMember(index, id, 1); }
    AcDbIntArray getIntArrayMember(eIntArrayMember index) const { return m_member.getIntArrayMember(index); }
    void setIntArrayMember(eIntArrayMember index, const AcDbIntArray& v) { m_member.setIntArrayMember(index, v, 1); }
    AcGePoint3dArray getPoint3dArrayMember(ePoint3dArrayMember index) const {
        return m_member.getPoint3dArrayMember(index);
    }
    void setPoint3dArrayMember(ePoint3dArrayMember index, const AcGePoint3dArray& v) {
        m_member.setPoint3dArrayMember(index, v, 1);
    }
    // Fills `texts`: 1, or 0 when the member cannot be read.
    int getCStringArrayMember(eCStringArrayMember index, CStringArray& texts) const {
        return m_member.getCStringArrayMember(index, texts);
    }
    void setCStringArrayMember(eCStringArrayMember index, const CStringArray& texts) {
        m_member.setCStringArrayMember(index, texts, 1);
    }

    // Empties lines, text parts and calculation lines.
    void deleteTransientSketch();
    // Adds the line unless the first line starting at `start` ends at `end` with that type, or
    // the first starting at `end` ends at `start` with it (the same line reversed). Typed lines
    // go to the front, plain lines to the end.
    void addLine(const AcGePoint3d& start, const AcGePoint3d& end, const int& type);
    // Appends a text part at the position; an empty text is ignored.
    void addTextPart(const AcGePoint3d& position, const CString& text);
    // Appends a calculation line; an empty text is ignored.
    void addCalcString(const CString& line);

    // The current plot scale of all sketches (1.0 until set). A change of 1e-5 or more queues
    // every room of the working drawing with 0x408 and every hierarchy node with 0x8.
    static void setCurScale(double scale);
    static double getCurScale();

    // The member store's change notification: nothing to do, 1.
    int performUpdate(int memberType, int index);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

    // Draws the lines, labels and texts; `marker` is the running selection marker.
    void drawCheckables(int& marker, AcGiViewportDraw* mode);

protected:
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* mode) override;
    void subViewportDraw(AcGiViewportDraw* mode) override;
    void subList() const override;
    // Text places (plain layer visible), then the label base of every typed line (dimension layer
    // visible). Moving a text grip moves the text; moving a label grip adds to the line's offset.
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    // The ends of the lines on visible layers and, with the number layer visible, the text places.
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    // Not made: eNotImplementedYet.
    Acad::ErrorStatus subGetTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& pEnt) const override;

private:
    void init();

    Adesk::Int16 m_version = kCurrentVersion;
    ZUB_CStdMember m_member;
};
