/*
 * Implements blocks that look different from view to view. A definition lists, for each display
 * representation, the blocks to draw; a reference places that definition and keeps its own copy of
 * the attributes, one instance per view block. These instances form a single flat list in the
 * order of the definition's views and blocks, and drawing finds an instance by counting through
 * that order. The reference draws through the display representations, which pick the view filed
 * under their own id, and falls back to the first view when nothing was drawn. An optional anchor
 * object, owned by the reference, points to the object it tags.
 */
#include "AecDbMvBlock.h"

#include <cmath>
#include <memory>

#include "AcDbAttributeDefinition.h"
#include "AcDbBlockTable.h"
#include "AcGiTextStyle.h"
#include "AcGiWorldDraw.h"
#include "AecDictionaries.h"
#include "AecFiling.h"
#include "AecStream.h"
#include "aced/draw_recorder.h"

namespace {

// The entities of a block definition, in order.
Acad::ErrorStatus entitiesOfBlock(AcDbObjectId blockId, std::vector<AcDbObjectId>& ids) {
    AcDbBlockTableRecord* record = nullptr;
    if (Acad::ErrorStatus es = acdbOpenObject(record, blockId, AcDb::kForRead); es != Acad::eOk) return es;
    // Copied so that the record can be closed at once and the caller can open the entities one by
    // one without holding it.
    ids = record->entityIds();
    record->close();
    return Acad::eOk;
}

// The view instances of a definition: one per view block, with the block's attribute
// definitions as attributes.
Acad::ErrorStatus instancesOf(AcDbObjectId defId, std::vector<AecMvBlockViewInstance>& instances) {
    // On a failure further down the list may be left half filled, so callers should pass a local
    // one, as setMvBlockDefId does.
    instances.clear();
    AecDbMvBlockDef* def = nullptr;
    if (Acad::ErrorStatus es = aecOpenObject(def, defId, AcDb::kForRead); es != Acad::eOk) return es;
    // A copy, because views() refers into the definition and the blocks are opened after it has
    // been closed.
    const std::vector<AecMvBlockView> views = def->views();
    def->close();
    for (const AecMvBlockView& view : views)
        for (const AecMvBlockViewBlock& block : view.blocks) {
            // The position in the flat list matters: with two blocks in the first view and one in
            // the second, the instances are 0 and 1, then 2. firstInstanceOf and drawView count in
            // the same way.
            AecMvBlockViewInstance instance;
            instance.blockId = block.blockId;
            std::vector<AcDbObjectId> ids;
            if (Acad::ErrorStatus es = entitiesOfBlock(block.blockId, ids); es != Acad::eOk) return es;
            for (AcDbObjectId id : ids) {
                AcDbAttributeDefinition* attdef = nullptr;
                // Lines, arcs and other entities of the block do not open as attribute definitions
                // and are passed over.
                if (aecOpenObject(attdef, id, AcDb::kForRead) != Acad::eOk) continue;
                AecMvBlockAttribute a;
                a.tag = attdef->tagConst();
                a.text = attdef->textStringConst();
                a.prompt = attdef->promptConst();
                a.height = attdef->height();
                attdef->close();
                instance.attributes.push_back(std::move(a));
            }
            instances.push_back(std::move(instance));
        }
    return Acad::eOk;
}

}  // namespace

// ---- definitions -------------------------------------------------------------------------

const std::vector<AecMvBlockView>& AecDbMvBlockDef::views() const {
    // The reference is good while the definition stays open and its list is not changed; callers
    // that go on after close() take a copy.
    assertReadEnabled();
    return m_views;
}

// Yields one view per representation: asking again for the same one returns the index it already
// has and changes nothing. The representation is opened just to prove that the id leads to one,
// and is closed straight away.
Acad::ErrorStatus AecDbMvBlockDef::addView(AcDbObjectId repId, int& index) {
    AecDbDispRep* rep = nullptr;
    if (Acad::ErrorStatus es = aecOpenObject(rep, repId, AcDb::kForRead); es != Acad::eOk) return es;
    rep->close();
    for (std::size_t i = 0; i < m_views.size(); ++i)
        if (m_views[i].repId == repId) {
            index = static_cast<int>(i);
            return Acad::eOk;
        }
    // Reached only when a view is really added, so looking up an existing one does not require the
    // definition to be open for write.
    assertWriteEnabled();
    m_views.push_back({repId, {}});
    index = static_cast<int>(m_views.size()) - 1;
    return Acad::eOk;
}

// The index is the one addView returned. As there, the block is opened merely to check the id. The
// same block may be added more than once, and each addition takes its own place in the instance
// list.
Acad::ErrorStatus AecDbMvBlockDef::addViewBlock(int index, AcDbObjectId blockId, const AcGeVector3d& offset, int option1,
                                                int option2) {
    if (index < 0 || index >= static_cast<int>(m_views.size())) return Acad::eInvalidIndex;
    AcDbBlockTableRecord* record = nullptr;
    if (Acad::ErrorStatus es = aecOpenObject(record, blockId, AcDb::kForRead); es != Acad::eOk) return es;
    record->close();
    assertWriteEnabled();
    m_views[index].blocks.push_back({blockId, offset, option1, option2});
    return Acad::eOk;
}

// Returns a pointer into m_views, which adding a view can invalidate since the vector may
// reallocate. Null means that the definition has no view for this representation.
const AecMvBlockView* AecDbMvBlockDef::viewOf(AcDbObjectId repId) const {
    assertReadEnabled();
    for (const AecMvBlockView& view : m_views)
        if (view.repId == repId) return &view;
    return nullptr;
}

// Each list is preceded by its length, since the DWG stream has no markers by which the reader
// could tell where a list ends.
Acad::ErrorStatus AecDbMvBlockDef::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDictRecord::dwgOutFields(filer); es != Acad::eOk) return es;
    aecdb::writeVersion(filer);
    filer->writeInt32(static_cast<Adesk::Int32>(m_views.size()));
    for (const AecMvBlockView& view : m_views) {
        filer->writeHardPointerId(view.repId);
        filer->writeInt32(static_cast<Adesk::Int32>(view.blocks.size()));
        for (const AecMvBlockViewBlock& b : view.blocks) {
            filer->writeHardPointerId(b.blockId);
            filer->writeVector3d(b.offset);
            filer->writeInt32(b.option1);
            filer->writeInt32(b.option2);
        }
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbMvBlockDef::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, AecDbMvBlockDef::desc());
    AecDbVersionScope versions(filer, this, AecDbMvBlockDef::desc());
    if (Acad::ErrorStatus es = AecDbDictRecord::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecdb::readVersion(filer, this, AecDbMvBlockDef::desc()); es != Acad::eOk) return es;
    // The whole tree is built in a local list, so a read that breaks off halfway leaves the
    // present views in place.
    std::vector<AecMvBlockView> views;
    Adesk::Int32 count = 0;
    if (filer->readInt32(&count) != Acad::eOk) return filer->filerStatus();
    for (Adesk::Int32 i = 0; i < count; ++i) {
        AecMvBlockView view;
        AcDbHardPointerId rep;
        Adesk::Int32 blocks = 0;
        filer->readHardPointerId(&rep);
        // Tested in each round so that a filer in error stops the loop at once, however large the
        // count it was given.
        if (filer->readInt32(&blocks) != Acad::eOk) return filer->filerStatus();
        view.repId = rep;
        for (Adesk::Int32 j = 0; j < blocks; ++j) {
            AecMvBlockViewBlock b;
            AcDbHardPointerId block;
            Adesk::Int32 o1 = 0, o2 = 0;
            filer->readHardPointerId(&block);
            filer->readVector3d(&b.offset);
            filer->readInt32(&o1);
            if (filer->readInt32(&o2) != Acad::eOk) return filer->filerStatus();
            b.blockId = block, b.option1 = o1, b.option2 = o2;
            view.blocks.push_back(b);
        }
        views.push_back(std::move(view));
    }
    m_views = std::move(views);
    return Acad::eOk;
}

// The order carries the structure: 340 begins a view, 341 begins a block in it, and 11, 70 and 71
// describe that block. The counts under 90 and 91 are written, but dxfInFields does not rely on
// them.
Acad::ErrorStatus AecDbMvBlockDef::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDictRecord::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecDbMvBlockDef");
    filer->writeInt32(aecdb::dxf(90), static_cast<Adesk::Int32>(m_views.size()));
    for (const AecMvBlockView& view : m_views) {
        filer->writeObjectId(aecdb::dxf(340), view.repId);
        filer->writeInt32(aecdb::dxf(91), static_cast<Adesk::Int32>(view.blocks.size()));
        for (const AecMvBlockViewBlock& b : view.blocks) {
            filer->writeObjectId(aecdb::dxf(341), b.blockId);
            filer->writeVector3d(aecdb::dxf(11), b.offset);
            filer->writeInt16(aecdb::dxf(70), static_cast<Adesk::Int16>(b.option1));
            filer->writeInt16(aecdb::dxf(71), static_cast<Adesk::Int16>(b.option2));
        }
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbMvBlockDef::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbDictRecord::dxfInFields(filer); es != Acad::eOk) return es;
    // Starts empty, so the views read replace the present ones as a whole and are not merged with
    // them.
    std::vector<AecMvBlockView> views;
    // The callback returns nothing, so a misplaced group is noted here and reported once reading
    // has ended.
    bool bad = false;
    const Acad::ErrorStatus es = aecdb::readGroups(filer, L"AecDbMvBlockDef", [&](const resbuf& rb) {
        switch (rb.restype) {
        // Opens a new view; the groups that follow attach to the last one opened. The sequence
        // 340, 341, 11, 341 thus gives one view with two blocks, the first with an offset read and
        // the second with a zero offset.
        case 340: views.push_back({aecdb::idOf(rb), {}}); break;
        case 341:
            if (views.empty()) bad = true;
            else views.back().blocks.push_back({aecdb::idOf(rb), {}, 0, 0});
            break;
        case 11: case 70: case 71:
            // These groups describe the latest block, so without one there is nowhere to store the
            // value. back() on an empty vector would be undefined behaviour.
            if (views.empty() || views.back().blocks.empty()) {
                bad = true;
                break;
            }
            if (rb.restype == 11) views.back().blocks.back().offset = aecdb::pointOf(rb).asVector();
            else (rb.restype == 70 ? views.back().blocks.back().option1 : views.back().blocks.back().option2) = rb.resval.rint;
            break;
        default: break;
        }
    });
    if (es != Acad::eOk) return es;
    if (bad) return filer->setError(Acad::eInvalidDxfCode, L"AecDbMvBlockDef: a view block without its view");
    m_views = std::move(views);
    return Acad::eOk;
}

// ---- tag anchors -------------------------------------------------------------------------

AcDbObjectId AecDbTagAnchor::referenceId() const { assertReadEnabled(); return m_reference; }

// Accepts any id without opening it, a null one included.
Acad::ErrorStatus AecDbTagAnchor::setReferenceId(AcDbObjectId id) {
    assertWriteEnabled();
    m_reference = id;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbTagAnchor::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbObject::dwgOutFields(filer); es != Acad::eOk) return es;
    aecdb::writeVersion(filer);
    // Filed as a soft pointer: the anchor refers to the tagged object without owning it or keeping
    // it from being purged.
    filer->writeSoftPointerId(m_reference);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbTagAnchor::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, AecDbTagAnchor::desc());
    AecDbVersionScope versions(filer, this, AecDbTagAnchor::desc());
    if (Acad::ErrorStatus es = AecDbObject::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecdb::readVersion(filer, this, AecDbTagAnchor::desc()); es != Acad::eOk) return es;
    AcDbSoftPointerId id;
    if (filer->readSoftPointerId(&id) != Acad::eOk) return filer->filerStatus();
    m_reference = id;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbTagAnchor::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbObject::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecDbTagAnchor");
    filer->writeObjectId(aecdb::dxf(340), m_reference);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbTagAnchor::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbObject::dxfInFields(filer); es != Acad::eOk) return es;
    // Keeps the present reference if the data has no 340 group.
    AcDbObjectId id = m_reference;
    const Acad::ErrorStatus es = aecdb::readGroups(filer, L"AecDbTagAnchor", [&](const resbuf& rb) {
        if (rb.restype == 340) id = aecdb::idOf(rb);
    });
    if (es != Acad::eOk) return es;
    m_reference = id;
    return Acad::eOk;
}

// ---- references --------------------------------------------------------------------------

AecDbMvBlockRef::~AecDbMvBlockRef() = default;

AcDbObjectId AecDbMvBlockRef::mvBlockDefId() const { assertReadEnabled(); return m_defId; }
AcGeScale3d AecDbMvBlockRef::scale() const { assertReadEnabled(); return m_scale; }
AcDbObjectId AecDbMvBlockRef::anchorId() const { assertReadEnabled(); return m_anchorId; }

// The list is parallel to the definition's view blocks as they were when the definition was last
// set or the reference was read.
const std::vector<AecMvBlockViewInstance>& AecDbMvBlockRef::viewInstances() const {
    assertReadEnabled();
    return m_instances;
}

// Rebuilds the instances from the definition, so texts, prompts and width factors set on this
// reference before are discarded, even if the same definition is set again. The list is made
// first; if that fails, the old definition and its instances stay together.
Acad::ErrorStatus AecDbMvBlockRef::setMvBlockDefId(AcDbObjectId defId) {
    std::vector<AecMvBlockViewInstance> instances;
    if (Acad::ErrorStatus es = instancesOf(defId, instances); es != Acad::eOk) return es;
    assertWriteEnabled();
    m_defId = defId;
    m_instances = std::move(instances);
    return Acad::eOk;
}

// Accepts moves, rotations about Z and uniform scalings, because a location, one angle and a scale
// can hold nothing else. Scaling a reference at (5,0,0) by 2 about the origin moves it to (10,0,0)
// and doubles its scale factors.
Acad::ErrorStatus AecDbMvBlockRef::subTransformBy(const AcGeMatrix3d& xform) {
    AcGePoint3d origin;
    AcGeVector3d x, y, z;
    const AcGeMatrix3d moved = transformedEcs(xform, origin, x, y, z);
    // A uniform scaling goes into the reference's scale.
    const double s = x.length();
    // The tests in turn: the X axis has a length to divide by, Z stays upright with the same
    // scaling, Y is as long as X, X and Y are perpendicular, and the system is not mirrored. A
    // mirror gives X = (1,0,0) and Y = (0,-1,0), whose cross product points down.
    if (s < 1e-12 || (z / s - AcGeVector3d::kZAxis).length() > 1e-9 || std::abs(y.length() / s - 1.0) > 1e-9 ||
        std::abs(x.dotProduct(y)) > 1e-9 * s * s || x.crossProduct(y).z < 0.0)
        return Acad::eNotApplicable;
    // Skipped for plain moves and rotations, so that repeated ones do not let rounding creep into
    // the scale.
    if (std::abs(s - 1.0) > 1e-12) {
        const AcGeScale3d scaled(m_scale.sx * s, m_scale.sy * s, m_scale.sz * s);
        if (Acad::ErrorStatus es = setScale(scaled); es != Acad::eOk) return es;
    }
    // The matrix still contains the scaling, but setEcs takes just the origin and the direction of
    // X from it, so the scaling is not applied twice.
    return setEcs(moved);
}

// Zero is refused because it would flatten the blocks; negative factors are allowed and mirror
// them.
Acad::ErrorStatus AecDbMvBlockRef::setScale(const AcGeScale3d& scale) {
    if (scale.sx == 0.0 || scale.sy == 0.0 || scale.sz == 0.0) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_scale = scale;
    return Acad::eOk;
}

// Tags are compared exactly, including case, and the first match is returned. The pointer goes
// into m_instances, so setting the definition or reading the reference again makes it invalid.
const AecMvBlockAttribute* AecDbMvBlockRef::attribute(int index, const ACHAR* tag) const {
    assertReadEnabled();
    if (index < 0 || index >= static_cast<int>(m_instances.size()) || tag == nullptr) return nullptr;
    for (const AecMvBlockAttribute& a : m_instances[index].attributes)
        if (a.tag == tag) return &a;
    return nullptr;
}

// Writes the text to each attribute with this tag in all the instances, so a room number shown in
// two views changes in both.
Acad::ErrorStatus AecDbMvBlockRef::setAttributeText(const ACHAR* tag, const ACHAR* text) {
    if (tag == nullptr) return Acad::eInvalidInput;
    bool found = false;
    // A first pass without writing, so an unknown tag is reported before the reference is marked
    // as modified.
    for (const AecMvBlockViewInstance& instance : m_instances)
        for (const AecMvBlockAttribute& a : instance.attributes) found = found || a.tag == tag;
    if (!found) return Acad::eKeyNotFound;
    assertWriteEnabled();
    for (AecMvBlockViewInstance& instance : m_instances)
        for (AecMvBlockAttribute& a : instance.attributes)
            if (a.tag == tag) a.text = text != nullptr ? text : L"";
    return Acad::eOk;
}

// Addresses a single attribute by position, unlike setAttributeText, which goes by tag across the
// views. A null prompt is stored as an empty one.
Acad::ErrorStatus AecDbMvBlockRef::setAttributePrompt(int index, int attribute, const ACHAR* prompt) {
    if (index < 0 || index >= static_cast<int>(m_instances.size()) || attribute < 0 ||
        attribute >= static_cast<int>(m_instances[index].attributes.size()))
        return Acad::eInvalidIndex;
    assertWriteEnabled();
    m_instances[index].attributes[attribute].prompt = prompt != nullptr ? prompt : L"";
    return Acad::eOk;
}

Acad::ErrorStatus AecDbMvBlockRef::setWidthFactor(int index, int attribute, double factor) {
    if (index < 0 || index >= static_cast<int>(m_instances.size()) || attribute < 0 ||
        attribute >= static_cast<int>(m_instances[index].attributes.size()))
        return Acad::eInvalidIndex;
    // The negated comparison turns away NaN as well as zero and negative factors.
    if (!(factor > 0.0)) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_instances[index].attributes[attribute].widthFactor = factor;
    return Acad::eOk;
}

bool AecDbMvBlockRef::hasAttributeData() const {
    assertReadEnabled();
    for (const AecMvBlockViewInstance& instance : m_instances)
        if (!instance.attributes.empty()) return true;
    return false;
}

// Reads the definition as it is now, not the stored instances, so the two can differ if the
// definition was changed after the reference took its copy. A block used in several views is
// listed each time.
Acad::ErrorStatus AecDbMvBlockRef::getViewBlocks(std::vector<AcDbObjectId>& blocks) const {
    assertReadEnabled();
    blocks.clear();
    AecDbMvBlockDef* def = nullptr;
    if (Acad::ErrorStatus es = aecOpenObject(def, m_defId, AcDb::kForRead); es != Acad::eOk) return es;
    for (const AecMvBlockView& view : def->views())
        for (const AecMvBlockViewBlock& b : view.blocks) blocks.push_back(b.blockId);
    def->close();
    return Acad::eOk;
}

// Returns a separate copy that is not in the database, so the caller must delete it and not close
// it. Null stands for a reference without an anchor that can be opened.
AecDbTagAnchor* AecDbMvBlockRef::getAnchor() const {
    AecDbTagAnchor* anchor = nullptr;
    if (aecOpenObject(anchor, anchorId(), AcDb::kForRead) != Acad::eOk) return nullptr;
    auto copy = std::make_unique<AecDbTagAnchor>();
    copy->setReferenceId(anchor->referenceId());
    anchor->close();
    return copy.release();
}

// The anchor has to be a database object of its own, so the reference must already be in a
// database. The new anchor is added before the former one is erased; if adding fails, the
// reference keeps the one it had.
Acad::ErrorStatus AecDbMvBlockRef::setTagAnchor(AcDbObjectId taggedId) {
    AcDbDatabase* db = database();
    if (db == nullptr) return Acad::eNotInDatabase;
    assertWriteEnabled();
    auto anchor = std::make_unique<AecDbTagAnchor>();
    anchor->setReferenceId(taggedId);
    AcDbObjectId id;
    if (Acad::ErrorStatus es = db->addAcDbObject(id, anchor.get()); es != Acad::eOk) return es;
    // From here the database owns the anchor. Releasing it earlier would leak it if the add
    // failed.
    AecDbTagAnchor* added = anchor.release();
    // Makes the reference the owner, matching the hard ownership id under which the anchor is
    // filed.
    added->setOwnerId(objectId());
    added->close();
    AcDbObject* former = nullptr;
    // A former anchor that no longer opens is passed over, and the new id still takes its place.
    if (!m_anchorId.isNull() && acdbOpenAcDbObject(former, m_anchorId, AcDb::kForWrite) == Acad::eOk) {
        former->erase();
        former->close();
    }
    m_anchorId = id;
    return Acad::eOk;
}

// Takes block coordinates to the world: scaling first, then rotation and location. With location
// (10,0,0), no rotation and scale 2, the block point (1,0,0) lands at (12,0,0).
AcGeMatrix3d AecDbMvBlockRef::blockTransform() const {
    AcGeMatrix3d ecs;
    getEcs(ecs);
    return ecs * AcGeMatrix3d::scaling(scale());
}

// Draws the blocks of one view under the reference's transform. firstInstance is the place of the
// view's first block in m_instances; a negative value means that no instances belong to it, and
// then no attribute text is drawn.
void AecDbMvBlockRef::drawView(AcGiWorldDraw* mode, const AecMvBlockView& view, int firstInstance) const {
    const AcGeMatrix3d placed = blockTransform();
    for (std::size_t k = 0; k < view.blocks.size(); ++k) {
        const AecMvBlockViewBlock& b = view.blocks[k];
        const std::size_t at = static_cast<std::size_t>(firstInstance) + k;
        // The block ids are compared as well as the position, because the definition may have
        // gained or lost blocks since the instances were made. On a mismatch the block's other
        // entities are still drawn, but without texts that belong to a different block.
        const AecMvBlockViewInstance* instance =
            firstInstance >= 0 && at < m_instances.size() && m_instances[at].blockId == b.blockId ? &m_instances[at] : nullptr;
        std::vector<AcDbObjectId> ids;
        if (entitiesOfBlock(b.blockId, ids) != Acad::eOk) continue;
        // The offset is applied inside the placement, so it is scaled and turned with the
        // reference: an offset of (1,0,0) at scale 2 shifts the block by 2.
        mode->geometry().pushModelTransform(placed * AcGeMatrix3d::translation(b.offset));
        for (AcDbObjectId id : ids) {
            AcDbEntity* entity = nullptr;
            if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
            // An attribute definition is not drawn as itself, since it stands for the place of a
            // text. Without a matching attribute, or with an empty text, nothing appears there.
            if (auto* attdef = AcDbAttributeDefinition::cast(entity)) {
                // The attribute of the instance shows its text where the definition stands.
                const AecMvBlockAttribute* a = nullptr;
                if (instance != nullptr)
                    for (const AecMvBlockAttribute& candidate : instance->attributes)
                        if (candidate.tag == attdef->tagConst()) a = &candidate;
                if (a != nullptr && !a->text.empty()) {
                    AcGiTextStyle style;
                    fromAcDbTextStyle(style, attdef->textStyle());
                    // A height of 0 means that the attribute has none of its own; the DXF read
                    // leaves it so when the group is absent.
                    style.setTextSize(a->height > 0.0 ? a->height : attdef->height());
                    style.setXScale(a->widthFactor);
                    // Overrides whatever slant the definition's text style brought along.
                    style.setObliquingAngle(0.0);
                    mode->geometry().text(attdef->position(), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis,
                                          a->text.c_str(), -1, Adesk::kTrue, style);
                }
            } else {
                entity->worldDraw(mode);
            }
            // Reached from both branches; the one early continue in this loop is for an entity
            // that did not open.
            entity->close();
        }
        // Matches the push above. The loop in between has no way out past this line, so the
        // transform stack stays balanced for the next block.
        mode->geometry().popModelTransform();
    }
}

namespace {

// The first representation of the current top view set that works with mv block references.
AcDbObjectId currentRefRep(AcDbDatabase* db) {
    const std::vector<AcDbObjectId> reps = aecCurrentTopViewReps(db, AecDbMvBlockRef::desc());
    // A null id tells the grip methods to manage without a representation.
    return reps.empty() ? AcDbObjectId() : reps.front();
}

// The place of a view's first instance: the view blocks of the views before it.
int firstInstanceOf(const std::vector<AecMvBlockView>& views, const AecMvBlockView* view) {
    // Compares addresses, so view must point into this very vector; a pointer into a copy would
    // give -1. For views of 2, 3 and 1 blocks, the third starts at 2 + 3 = 5.
    int first = 0;
    for (const AecMvBlockView& v : views) {
        if (&v == view) return first;
        first += static_cast<int>(v.blocks.size());
    }
    return -1;
}

}  // namespace

Adesk::Boolean AecDbMvBlockRef::subWorldDraw(AcGiWorldDraw* mode) {
    if (mode == nullptr) return Adesk::kFalse;
    // Wraps the caller's drawing context in a stream that counts what the representations have
    // drawn.
    AecStreamWorldDraw stream(database(), mode);
    if (database() != nullptr) aecDrawThroughReps(&stream, this);
    // The count is raised in drawViewOf when a view was found for the representation. At zero the
    // first view is drawn instead, so that the reference does not vanish merely because no
    // representation fits.
    if (stream.drawnCount() > 0) return Adesk::kTrue;
    AecDbMvBlockDef* def = nullptr;
    if (aecOpenObject(def, m_defId, AcDb::kForRead) != Acad::eOk) return Adesk::kTrue;
    // Copied so that the definition is closed before drawView opens the blocks and their entities.
    const std::vector<AecMvBlockView> views = def->views();
    def->close();
    // The first view's instances begin at 0, so no counting is needed.
    if (!views.empty()) drawView(mode, views.front(), 0);
    return Adesk::kTrue;
}

Acad::ErrorStatus AecDbMvBlockRef::subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&, AcDbIntArray&) const {
    AecDbDispRep* rep = nullptr;
    const AcDbObjectId repId = currentRefRep(database());
    // Without a usable representation, the location serves as the one grip.
    if (repId.isNull() || aecOpenObject(rep, repId, AcDb::kForRead) != Acad::eOk) {
        gripPoints.append(location());
        return Acad::eOk;
    }
    // The representation's interface takes a non-const entity, although finding the grips of a
    // reference only reads its location.
    const Acad::ErrorStatus es = rep->getGripPoints(const_cast<AecDbMvBlockRef*>(this), gripPoints);
    rep->close();
    return es;
}

Acad::ErrorStatus AecDbMvBlockRef::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    AecDbDispRep* rep = nullptr;
    const AcDbObjectId repId = currentRefRep(database());
    if (repId.isNull() || aecOpenObject(rep, repId, AcDb::kForRead) != Acad::eOk) {
        // Here index 0 is the grip that subGetGripPoints supplies when it has no representation
        // either; any other selection moves nothing and still succeeds.
        if (indices.length() == 1 && indices[0] == 0) return setLocation(location() + offset);
        return Acad::eOk;
    }
    const Acad::ErrorStatus es = rep->moveGripPointsAt(this, indices, offset);
    rep->close();
    return es;
}

// Appends one box per attribute definition that has an attribute with the same tag. The boxes are
// in the coordinates of the block, without the view block's offset or the reference's transform,
// and whatever the list held before stays in it.
Acad::ErrorStatus AecDbMvBlockRef::getAttributeBoxes(int index,
                                                     std::vector<std::pair<AcGePoint3d, AcGePoint3d>>& boxes) const {
    assertReadEnabled();
    if (index < 0 || index >= static_cast<int>(m_instances.size())) return Acad::eInvalidIndex;
    const AecMvBlockViewInstance& instance = m_instances[static_cast<std::size_t>(index)];
    std::vector<AcDbObjectId> ids;
    if (Acad::ErrorStatus es = entitiesOfBlock(instance.blockId, ids); es != Acad::eOk) return es;
    for (AcDbObjectId id : ids) {
        AcDbAttributeDefinition* attdef = nullptr;
        if (aecOpenObject(attdef, id, AcDb::kForRead) != Acad::eOk) continue;
        for (const AecMvBlockAttribute& a : instance.attributes)
            if (a.tag == attdef->tagConst()) {
                // The same rule for the height as in drawView, so that box and drawn text agree.
                const double h = a.height > 0.0 ? a.height : attdef->height();
                const AcGePoint3d p = attdef->position();
                // An estimate, not a measurement of the font: each character counts as 0.6 of the
                // height. Height 2.5, width factor 1 and four characters give 0.6 * 2.5 * 4 = 6.
                // An empty text gives a box without width.
                const double length = 0.6 * h * a.widthFactor * static_cast<double>(a.text.size());
                boxes.emplace_back(p, p + AcGeVector3d(length, h, 0.0));
                break;
            }
        attdef->close();
    }
    return Acad::eOk;
}

Acad::ErrorStatus AecDbMvBlockRef::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbGeo::dwgOutFields(filer); es != Acad::eOk) return es;
    aecdb::writeVersion(filer);
    filer->writeHardPointerId(m_defId);
    filer->writeScale3d(m_scale);
    // Hard ownership, unlike the pointer to the definition, makes the anchor part of the
    // reference: it is saved along with it.
    filer->writeHardOwnershipId(m_anchorId);
    filer->writeInt32(static_cast<Adesk::Int32>(m_instances.size()));
    for (const AecMvBlockViewInstance& instance : m_instances) {
        filer->writeHardPointerId(instance.blockId);
        filer->writeInt32(static_cast<Adesk::Int32>(instance.attributes.size()));
        for (const AecMvBlockAttribute& a : instance.attributes) {
            filer->writeString(a.tag);
            filer->writeString(a.text);
            filer->writeString(a.prompt);
            filer->writeDouble(a.widthFactor);
            filer->writeDouble(a.height);
        }
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbMvBlockRef::dwgInFields(AcDbDwgFiler* filer) {
    // AecDbGeo opens its own pair of scopes for the same object during the call below, so two
    // levels are on record until it returns.
    AecDbFilingScope scope(filer, this, AecDbMvBlockRef::desc());
    AecDbVersionScope versions(filer, this, AecDbMvBlockRef::desc());
    if (Acad::ErrorStatus es = AecDbGeo::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecdb::readVersion(filer, this, AecDbMvBlockRef::desc()); es != Acad::eOk) return es;
    AcDbHardPointerId def;
    AcDbHardOwnershipId anchor;
    AcGeScale3d scale;
    Adesk::Int32 count = 0;
    filer->readHardPointerId(&def);
    filer->readScale3d(&scale);
    filer->readHardOwnershipId(&anchor);
    if (filer->readInt32(&count) != Acad::eOk) return filer->filerStatus();
    // The instances are collected apart and the members assigned together at the end, so a broken
    // read cannot leave a definition paired with half of its instances.
    std::vector<AecMvBlockViewInstance> instances;
    for (Adesk::Int32 i = 0; i < count; ++i) {
        AecMvBlockViewInstance instance;
        AcDbHardPointerId block;
        Adesk::Int32 attributes = 0;
        filer->readHardPointerId(&block);
        if (filer->readInt32(&attributes) != Acad::eOk) return filer->filerStatus();
        instance.blockId = block;
        for (Adesk::Int32 j = 0; j < attributes; ++j) {
            AecMvBlockAttribute a;
            filer->readString(a.tag);
            filer->readString(a.text);
            filer->readString(a.prompt);
            filer->readDouble(&a.widthFactor);
            // Testing the last value of each attribute ends the loops as soon as the filer fails.
            if (filer->readDouble(&a.height) != Acad::eOk) return filer->filerStatus();
            instance.attributes.push_back(std::move(a));
        }
        instances.push_back(std::move(instance));
    }
    m_defId = def;
    m_anchorId = anchor;
    m_scale = scale;
    m_instances = std::move(instances);
    return Acad::eOk;
}

// An attribute's tag is written ahead of its other values because the reader starts a new
// attribute at group 2 and assigns groups 1, 3, 45 and 40 to the latest one.
Acad::ErrorStatus AecDbMvBlockRef::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbGeo::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecDbMvBlockRef");
    filer->writeObjectId(aecdb::dxf(340), m_defId);
    filer->writeDouble(aecdb::dxf(41), m_scale.sx);
    filer->writeDouble(aecdb::dxf(42), m_scale.sy);
    filer->writeDouble(aecdb::dxf(43), m_scale.sz);
    filer->writeObjectId(aecdb::dxf(360), m_anchorId);
    filer->writeInt32(aecdb::dxf(90), static_cast<Adesk::Int32>(m_instances.size()));
    for (const AecMvBlockViewInstance& instance : m_instances) {
        filer->writeObjectId(aecdb::dxf(341), instance.blockId);
        filer->writeInt32(aecdb::dxf(91), static_cast<Adesk::Int32>(instance.attributes.size()));
        for (const AecMvBlockAttribute& a : instance.attributes) {
            filer->writeString(aecdb::dxf(2), a.tag.c_str());
            filer->writeString(aecdb::dxf(1), a.text.c_str());
            filer->writeString(aecdb::dxf(3), a.prompt.c_str());
            filer->writeDouble(aecdb::dxf(45), a.widthFactor);
            filer->writeDouble(aecdb::dxf(40), a.height);
        }
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbMvBlockRef::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbGeo::dxfInFields(filer); es != Acad::eOk) return es;
    // Definition, anchor and scale keep their present values if their groups are absent, whereas
    // the instances start empty and are replaced as a whole.
    AcDbObjectId def = m_defId, anchor = m_anchorId;
    AcGeScale3d scale = m_scale;
    std::vector<AecMvBlockViewInstance> instances;
    bool bad = false;
    // Gives the attribute that a value group belongs to. If none has been started in the latest
    // instance, it sets the flag and returns null, and the cases below then skip the value.
    const auto last = [&]() -> AecMvBlockAttribute* {
        if (instances.empty() || instances.back().attributes.empty()) {
            bad = true;
            return nullptr;
        }
        return &instances.back().attributes.back();
    };
    const Acad::ErrorStatus es = aecdb::readGroups(filer, L"AecDbMvBlockRef", [&](const resbuf& rb) {
        switch (rb.restype) {
        case 340: def = aecdb::idOf(rb); break;
        case 360: anchor = aecdb::idOf(rb); break;
        case 41: scale.sx = rb.resval.rreal; break;
        case 42: scale.sy = rb.resval.rreal; break;
        case 43: scale.sz = rb.resval.rreal; break;
        case 341: instances.push_back({aecdb::idOf(rb), {}}); break;
        // Begins an attribute with empty text and prompt, width factor 1 and height 0. The groups
        // after it may override these; a height left at 0 makes the text use the definition's
        // height.
        case 2:
            if (instances.empty()) bad = true;
            else instances.back().attributes.push_back({aecdb::textOf(rb), L"", L"", 1.0, 0.0});
            break;
        case 1: if (auto* a = last()) a->text = aecdb::textOf(rb); break;
        case 3: if (auto* a = last()) a->prompt = aecdb::textOf(rb); break;
        case 45: if (auto* a = last()) a->widthFactor = rb.resval.rreal; break;
        case 40: if (auto* a = last()) a->height = rb.resval.rreal; break;
        default: break;
        }
    });
    if (es != Acad::eOk) return es;
    // Reported before any member of this level is assigned, so misplaced groups do not alter the
    // definition, scale or instances.
    if (bad) return filer->setError(Acad::eInvalidDxfCode, L"AecDbMvBlockRef: an attribute outside a view instance");
    m_defId = def;
    m_anchorId = anchor;
    m_scale = scale;
    m_instances = std::move(instances);
    return Acad::eOk;
}

// ---- the representation --------------------------------------------------------------------

AcRxClass* AecDbDispRepMvBlockRef::worksWith() const { return AecDbMvBlockRef::desc(); }

// Draws the view registered for repId. True means that such a view exists, even if its blocks turn
// out to be empty; false lets the caller try something else.
bool AecDbDispRepMvBlockRef::drawViewInto(AcGiWorldDraw* context, AecDbMvBlockRef* ref, AcDbObjectId repId) {
    AecDbMvBlockDef* def = nullptr;
    if (aecOpenObject(def, ref->mvBlockDefId(), AcDb::kForRead) != Acad::eOk) return false;
    const std::vector<AecMvBlockView> views = def->views();
    def->close();
    for (const AecMvBlockView& view : views)
        if (view.repId == repId) {
            // The view comes from the same local vector that is passed along, as the address
            // comparison in firstInstanceOf requires.
            ref->drawView(context, view, firstInstanceOf(views, &view));
            return true;
        }
    return false;
}

Adesk::Boolean AecDbDispRepMvBlockRef::draw(AcGiWorldDraw* context, AcDbEntity* entity) {
    AecDbMvBlockRef* ref = AecDbMvBlockRef::cast(entity);
    if (ref == nullptr || context == nullptr) return Adesk::kFalse;
    // The representation's own id selects the view, so two representations of this class can show
    // different blocks of one definition.
    return drawViewInto(context, ref, objectId()) ? Adesk::kTrue : Adesk::kFalse;
}

int AecDbDispRepMvBlockRef::draw(AecStreamAcad* stream, AecDispRepTData* data) { return drawViewOf(stream, data, objectId()); }

// Serves two kinds of stream: one backed by a drawing context is drawn to directly, while one
// without receives the view as plain line segments. Returns 1 if a view was found and 0 otherwise.
int AecDbDispRepMvBlockRef::drawViewOf(AecStreamAcad* stream, AecDispRepTData* data, AcDbObjectId repId) {
    if (stream == nullptr || data == nullptr) return 0;
    AecDbMvBlockRef* ref = AecDbMvBlockRef::cast(data->entity());
    if (ref == nullptr) return 0;
    AcGiWorldDraw* mode = stream->worldDraw();
    if (mode == nullptr) {
        // A stream of segments: what the view draws, as segments.
        aced::DrawRecorder recorder(ref->database());
        if (!drawViewInto(&recorder.worldDraw(), ref, repId)) return 0;
        for (const aced::DrawPrimitive& p : recorder.primitives()) {
            // Polylines and polygons are turned into segments; other recorded primitives are left
            // out.
            if (p.kind != aced::DrawPrimitive::Kind::Polyline && p.kind != aced::DrawPrimitive::Kind::Polygon) continue;
            // The condition is written as i + 1 < size because size() - 1 on an empty list would
            // wrap round to a huge unsigned number.
            for (std::size_t i = 0; i + 1 < p.points.size(); ++i) stream->drawSegment(p.world(p.points[i]), p.world(p.points[i + 1]));
            // Closes the polygon: four points give three segments from the loop and a fourth back
            // to the start. With just two points the closing segment would repeat the first one.
            if (p.kind == aced::DrawPrimitive::Kind::Polygon && p.points.size() > 2)
                stream->drawSegment(p.world(p.points.back()), p.world(p.points.front()));
        }
        return 1;
    }
    // The stream's transform is applied around the whole view, and the pop below runs whether or
    // not a view was found.
    mode->geometry().pushModelTransform(stream->currentTransform());
    const bool drew = drawViewInto(mode, ref, repId);
    mode->geometry().popModelTransform();
    if (drew)
        if (auto* counted = AecStreamWorldDraw::cast(stream)) counted->countDrawn();
    return drew ? 1 : 0;
}

// Offers a single grip, the location, which therefore has index 0 in moveGripPointsAt when the
// list starts out empty.
Acad::ErrorStatus AecDbDispRepMvBlockRef::getGripPoints(AcDbEntity* entity, AcGePoint3dArray& points) const {
    AecDbMvBlockRef* ref = AecDbMvBlockRef::cast(entity);
    if (ref == nullptr) return Acad::eNotThatKindOfClass;
    points.append(ref->location());
    return Acad::eOk;
}

Acad::ErrorStatus AecDbDispRepMvBlockRef::moveGripPointsAt(AcDbEntity* entity, const AcDbIntArray& indices,
                                                           const AcGeVector3d& offset) {
    AecDbMvBlockRef* ref = AecDbMvBlockRef::cast(entity);
    if (ref == nullptr) return Acad::eNotThatKindOfClass;
    for (int i = 0; i < indices.length(); ++i)
        if (indices[i] == 0) return ref->setLocation(ref->location() + offset);
    return Acad::eOk;
}

// ---- making definitions and references -----------------------------------------------------

Acad::ErrorStatus aecAddMvBlockDef(AcDbDatabase* db, const ACHAR* name,
                                   const std::vector<std::pair<AcRxClass*, std::wstring>>& viewBlocks, AcDbObjectId& id) {
    // Block names and representation classes are resolved before the definition is filled, and it
    // enters the dictionary last. An error on the way therefore leaves no partial definition
    // there, and id stays null until the final step.
    id.setNull();
    if (db == nullptr) return Acad::eNoDatabase;
    if (name == nullptr || *name == 0) return Acad::eInvalidInput;
    AcDbObjectId existing;
    // Refuses a name already in use, so an existing definition and the references to it are not
    // affected.
    if (aecFindMvBlockDef(db, name, existing) == Acad::eOk) return Acad::eDuplicateKey;
    auto def = std::make_unique<AecDbMvBlockDef>();
    AcDbBlockTable* table = nullptr;
    if (Acad::ErrorStatus es = db->getBlockTable(table, AcDb::kForRead); es != Acad::eOk) return es;
    std::vector<std::pair<AcDbObjectId, AcDbObjectId>> pairs;
    Acad::ErrorStatus es = Acad::eOk;
    // After an error the loop runs on without doing anything, since each step requires eOk. This
    // keeps the first error and makes sure that the table is closed below.
    for (const auto& [repClass, blockName] : viewBlocks) {
        AcDbObjectId repId, blockId;
        if (es == Acad::eOk) es = table->getAt(blockName.c_str(), blockId);
        if (es == Acad::eOk) es = aecRepOfClass(db, repClass, repId, true);
        if (es == Acad::eOk) pairs.emplace_back(repId, blockId);
    }
    table->close();
    if (es != Acad::eOk) return es;
    for (const auto& [repId, blockId] : pairs) {
        int index = 0;
        // Pairs that share a representation get the same index from addView, so their blocks
        // collect in one view in the order given.
        if ((es = def->addView(repId, index)) != Acad::eOk) return es;
        if ((es = def->addViewBlock(index, blockId)) != Acad::eOk) return es;
    }
    // The plan sets show references of the drawing's definitions by the plan rep.
    for (const auto& [repClass, blockName] : viewBlocks)
        if (repClass == AecDbDispRepMvBlockRef::desc() && (es = aecAddRepToPlanSets(db, repClass)) != Acad::eOk) return es;
    // The name is tested and the views are complete by now; ownership of the definition passes on
    // with the release.
    return aecdb::addTo(db, kAecMvBlockDefs, name, def.release(), id);
}

Acad::ErrorStatus aecFindMvBlockDef(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& id) {
    return aecdb::findIn(db, kAecMvBlockDefs, name, id);
}

std::vector<std::wstring> aecMvBlockDefNames(AcDbDatabase* db) {
    std::vector<std::wstring> names;
    aecdb::Opened<AcDbDictionary> dictionary(aecdb::namedDictionary(db, kAecMvBlockDefs, AcDb::kForRead, false));
    // A drawing without this dictionary simply has no definitions, so the result is an empty list
    // and not an error.
    if (!dictionary) return names;
    // The dictionary hands out a new iterator that the caller has to delete, hence the smart
    // pointer.
    std::unique_ptr<AcDbDictionaryIterator> it(dictionary->newIterator());
    for (; it && !it->done(); it->next()) names.push_back(it->name());
    return names;
}

// Posts the reference first and ties it to the tagged object second. If only the second part
// fails, the error is returned but the reference stays in the drawing and id remains set.
Acad::ErrorStatus aecAddMvBlockRef(AcDbDatabase* db, AcDbObjectId defId, const AcGePoint3d& location,
                                   AcDbObjectId taggedId, AcDbObjectId& id) {
    id.setNull();
    auto ref = std::make_unique<AecDbMvBlockRef>();
    // Done before posting, so a definition that cannot be opened is reported while the reference
    // can still be thrown away.
    if (Acad::ErrorStatus es = ref->setMvBlockDefId(defId); es != Acad::eOk) return es;
    ref->setLocation(location);
    if (Acad::ErrorStatus es = aecPostToDatabase(ref.release(), db, id); es != Acad::eOk) return es;
    if (taggedId.isNull()) return Acad::eOk;
    AecDbMvBlockRef* posted = nullptr;
    // Posting has closed the reference, so it is opened again for write. The anchor could not be
    // set any earlier because setTagAnchor needs the reference's database and object id.
    if (Acad::ErrorStatus es = aecOpenObject(posted, id, AcDb::kForWrite); es != Acad::eOk) return es;
    const Acad::ErrorStatus es = posted->setTagAnchor(taggedId);
    posted->close();
    return es;
}
