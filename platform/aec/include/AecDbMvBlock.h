// Multi-view blocks of the AEC model: a definition names, per display representation ("view"),
// the blocks to draw (view blocks); a reference places a definition and keeps, per view block,
// a view instance with the attributes made from the block's attribute definitions. A reference
// may own a tag anchor that names the object it tags.
#pragma once

#include <string>
#include <vector>

#include "AcGeScale3d.h"
#include "AcGeVector3d.h"
#include "AecDbBase.h"
#include "AecDisplay.h"

inline constexpr const ACHAR* kAecMvBlockDefs = L"AEC_MVBLOCK_DEFS";

// A block drawn for one view, moved by an offset; two options kept as given, without effect.
struct AecMvBlockViewBlock {
    AcDbObjectId blockId;
    AcGeVector3d offset;
    int option1 = 0, option2 = 0;
};

// The view blocks of one display representation.
struct AecMvBlockView {
    AcDbObjectId repId;
    std::vector<AecMvBlockViewBlock> blocks;
};

// DWG: version, Int32 view count; per view hard pointer rep, Int32 block count; per block hard
// pointer block, Vector3d offset, Int32 x2 options. DXF: 100 "AecDbMvBlockDef", 90 view count;
// per view 340 rep, 91 block count; per block 341 block, 11 offset, 70 and 71 options.
class AecDbMvBlockDef : public AecDbDictRecord {
public:
    ACRX_DECLARE_MEMBERS(AecDbMvBlockDef);
    const std::vector<AecMvBlockView>& views() const;
    // Appends a view for the rep (or answers the one it has); `index` is its place.
    Acad::ErrorStatus addView(AcDbObjectId repId, int& index);
    // Appends a block to view `index`; eInvalidIndex for no such view, eNotThatKindOfClass when
    // the id is not a block.
    Acad::ErrorStatus addViewBlock(int index, AcDbObjectId blockId, const AcGeVector3d& offset = AcGeVector3d(),
                                   int option1 = 0, int option2 = 0);
    // The view of a rep; null when the definition has none.
    const AecMvBlockView* viewOf(AcDbObjectId repId) const;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    std::vector<AecMvBlockView> m_views;
};

// An attribute of a view instance.
struct AecMvBlockAttribute {
    std::wstring tag, text, prompt;
    double widthFactor = 1.0;
    double height = 0.0;
};

// What a reference keeps of one view block.
struct AecMvBlockViewInstance {
    AcDbObjectId blockId;
    std::vector<AecMvBlockAttribute> attributes;
};

// The anchor of a tag: names the tagged object. DWG: version, soft pointer. DXF: 100
// "AecDbTagAnchor", 340 tagged object.
class AecDbTagAnchor : public AecDbObject {
public:
    ACRX_DECLARE_MEMBERS(AecDbTagAnchor);
    AcDbObjectId referenceId() const;
    Acad::ErrorStatus setReferenceId(AcDbObjectId id);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    AcDbObjectId m_reference;
};

// DWG: the placed entity's fields, version, hard pointer definition, Scale3d, hard owner
// anchor, Int32 instance count; per instance hard pointer block, Int32 attribute count; per
// attribute String tag, text, prompt, Double width factor, height. DXF: 100 "AecDbMvBlockRef",
// 340 definition, 41-43 scale, 360 anchor, 90 instance count; per instance 341 block, 91
// attribute count; per attribute 2 tag, 1 text, 3 prompt, 45 width factor, 40 height.
class AecDbMvBlockRef : public AecDbGeo {
public:
    ACRX_DECLARE_MEMBERS(AecDbMvBlockRef);
    ~AecDbMvBlockRef() override;

    AcDbObjectId mvBlockDefId() const;
    // Uses the definition and makes one view instance per view block, in the definition's
    // order, with the attributes of the block's attribute definitions (text: the default).
    Acad::ErrorStatus setMvBlockDefId(AcDbObjectId defId);
    AcGeScale3d scale() const;
    Acad::ErrorStatus setScale(const AcGeScale3d& scale);

    const std::vector<AecMvBlockViewInstance>& viewInstances() const;
    // The attribute `tag` of view instance `index`; null when there is none.
    const AecMvBlockAttribute* attribute(int index, const ACHAR* tag) const;
    // Sets the text of the attribute `tag` in every view instance; eKeyNotFound when none has it.
    Acad::ErrorStatus setAttributeText(const ACHAR* tag, const ACHAR* text);
    // Sets the prompt of attribute `attribute` of view instance `index`.
    Acad::ErrorStatus setAttributePrompt(int index, int attribute, const ACHAR* prompt);
    // Sets the width factor of attribute `attribute` of view instance `index`.
    Acad::ErrorStatus setWidthFactor(int index, int attribute, double factor);
    bool hasAttributeData() const;
    // The blocks of every view of the definition, in order (also for a reference never
    // appended); eNullObjectId without a definition.
    Acad::ErrorStatus getViewBlocks(std::vector<AcDbObjectId>& blocks) const;
    // The boxes of the attribute texts of view instance `index` in the reference's own
    // coordinates (before its coordinate system and scale): from the attribute definition's
    // position, its height, and the text's length times 0.6 height times the width factor. One
    // box per attribute whose definition the view block holds.
    Acad::ErrorStatus getAttributeBoxes(int index, std::vector<std::pair<AcGePoint3d, AcGePoint3d>>& boxes) const;
    // The coordinate system with the scale: what the view blocks are drawn in.
    AcGeMatrix3d blockTransform() const;

    AcDbObjectId anchorId() const;
    // A copy of the anchor, which the caller deletes; null when there is none.
    virtual AecDbTagAnchor* getAnchor() const;
    // Makes an anchor naming `taggedId`, owned by the reference (which must be in a drawing and
    // open for write); an anchor it had is erased.
    Acad::ErrorStatus setTagAnchor(AcDbObjectId taggedId);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

protected:
    // Draws through the representations of the current top view set that work with references
    // (see AecStreamWorldDraw); when none of them draws anything, the first view is drawn.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* mode) override;
    // Grips and grip edits come from the current representation: the first of the current top
    // view set that works with references; without one, the location is the only grip.
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    // Moves, turns about the z axis and scales uniformly (into the scale); other transforms give
    // eNotApplicable.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    // The box of the view blocks' entities (attribute definitions left out) as the reference
    // places them, over all views; eInvalidExtents when they hold nothing with extents.
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;

private:
    friend class AecDbDispRepMvBlockRef;
    // Draws the view blocks of `view` placed by the reference; the attributes of its view
    // instances (from `firstInstance` on, one per view block) as text primitives at their
    // definitions' places, with the instance's text and width factor.
    void drawView(AcGiWorldDraw* mode, const AecMvBlockView& view, int firstInstance) const;
    AcDbObjectId m_defId, m_anchorId;
    AcGeScale3d m_scale{1.0, 1.0, 1.0};
    std::vector<AecMvBlockViewInstance> m_instances;
};

// The plan representation of mv block references: draws the definition's view of this rep.
// Into a stream with a world draw (AecStreamWorldDraw) the view goes as primitives under the
// stream's model transform; other streams get its segments. The grip is the location (index 0);
// moving it moves the reference.
class AecDbDispRepMvBlockRef : public AecDbDispRep {
public:
    ACRX_DECLARE_MEMBERS(AecDbDispRepMvBlockRef);
    AcRxClass* worksWith() const override;
    Adesk::Boolean draw(AcGiWorldDraw* context, AcDbEntity* entity) override;
    int draw(AecStreamAcad* stream, AecDispRepTData* data) override;
    Acad::ErrorStatus getGripPoints(AcDbEntity* entity, AcGePoint3dArray& points) const override;
    Acad::ErrorStatus moveGripPointsAt(AcDbEntity* entity, const AcDbIntArray& indices,
                                       const AcGeVector3d& offset) override;

protected:
    // Draws the reference's view of the rep `repId` into the stream: 1 when the definition has
    // that view, else 0 (nothing drawn).
    int drawViewOf(AecStreamAcad* stream, AecDispRepTData* data, AcDbObjectId repId);
    // Draws the view of `repId` into the world draw; false when the definition has none.
    static bool drawViewInto(AcGiWorldDraw* context, AecDbMvBlockRef* ref, AcDbObjectId repId);
};

// Adds a definition under `name` with one view per (rep class, block) pair; the rep objects are
// made when missing, and the references' plan rep (AecDbDispRepMvBlockRef) is put into the plan
// sets that lack it. eDuplicateKey for a name taken, eKeyNotFound for a block that does not exist.
Acad::ErrorStatus aecAddMvBlockDef(AcDbDatabase* db, const ACHAR* name,
                                   const std::vector<std::pair<AcRxClass*, std::wstring>>& viewBlocks, AcDbObjectId& id);
// The definition `name` (without regard to case).
Acad::ErrorStatus aecFindMvBlockDef(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& id);
// Definition names in dictionary order.
std::vector<std::wstring> aecMvBlockDefNames(AcDbDatabase* db);
// Places the definition at `location` (scale 1, rotation 0) in the current space; when
// `taggedId` is not null the reference gets a tag anchor naming it.
Acad::ErrorStatus aecAddMvBlockRef(AcDbDatabase* db, AcDbObjectId defId, const AcGePoint3d& location,
                                   AcDbObjectId taggedId, AcDbObjectId& id);
