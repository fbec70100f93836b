// The drawing stream that collects label grips instead of drawing: while a plan representation
// draws an opening into it, it keeps the insertion point of every text, multiline text and block
// reference handed to it (in world coordinates, in drawing order), and the label core adds the
// offset slot of each label piece it draws. It draws nothing. A run-time class of the module
// (registered by initApp), never stored in a drawing.
#pragma once

#include "AcGeArrays.h"
#include "AecStream.h"
#include "TundrelClass.h"

class TUNDRELDBX_EXPORT AecStreamGrips : public AecStreamAcad {
public:
    ACRX_DECLARE_MEMBERS(AecStreamGrips);
    // Callers pass the drawn entity's drawing, or the working drawing when it has none.
    explicit AecStreamGrips(AcDbDatabase* db);
    ~AecStreamGrips() override;

    // Records the insertion point of a "MTEXT" (location), "INSERT" (position) or "TEXT"
    // (position), moved by the current transformation; other entities are ignored. The entity
    // stays the caller's; nothing is drawn.
    bool drawEntity(AcDbEntity* entity, bool flag = false) override;
    void setSubEntityMarker(Adesk::LongPtr marker, bool flag) override;
    bool wantsTexts() const override { return true; }
    bool wantsBlocks() const override { return true; }
    bool wantsHatches() const override { return false; }
    bool isPlanView() const override { return m_planView && !m_modelView; }
    AcGiWorldDraw* worldDraw() const override { return nullptr; }
    AcGiViewportDraw* viewportDraw() const override { return nullptr; }
    double deviation() const override { return 0.5; }
    double scale() const override { return 1.0; }
    bool isStandard() const override { return true; }
    bool isExploding() const override { return false; }
    bool isDragging() const override { return false; }
    // Segments are not drawn.
    bool drawSegment(const AcGePoint3d& from, const AcGePoint3d& to) override;

    // Appends the offset slot of the label piece just drawn; its position in the slot list.
    int addOffsetSlot(int slot);
    const AcGePoint3dArray& points() const { return m_points; }
    const AcArray<int>& slots() const { return m_slots; }

private:
    AcGePoint3dArray m_points;
    AcArray<int> m_slots;
};
