// The overview sketch of the room book: a room shown among the rooms of its hierarchy beside its
// rows, the room itself in colour 7 and labelled, the others in colour 3; with blocks, the
// furniture drawn through its "-200" view into spreadsheet pictures.
#include "MakeExlProt.h"

#include <algorithm>
#include <limits>

#include "AcDbBlockTable.h"
#include "AcDbLine.h"
#include "AcDbObjectPointer.h"
#include "AcDbPolyline.h"
#include "AcGeMatrix3d.h"
#include "AecDbMvBlock.h"
#include "AecDbSpace.h"
#include "MakeExlProtSketch.h"
#include "PDB_Error.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "ZUB_CAecGeometry.h"
#include "ZubMetaFile.h"
#include "ZubSpacesUI.h"

namespace {

// These are host colour indexes. In a metafile index 7 comes out as black, which stands out on the
// white background.
constexpr int kCurrentColour = 7;
constexpr int kOtherColour = 3;
constexpr int kOutlineWidth = 2;
constexpr int kBlockWidth = 1;
constexpr unsigned short kLabelSize = 10;
// Used whenever names come from the data, even if this room has no such value and falls back to
// its own name.
constexpr unsigned short kDataLabelSize = 15;
constexpr COLORREF kWhite = 0xFFFFFF;
// Hierarchies deeper than this are taken for a damaged drawing (a cycle of parents).
constexpr int kDeepestHierarchy = 64;

// The objects the overview of `id` shows: a room's siblings in its hierarchy (the room alone
// without one), an AEC space alone, nothing for a hierarchy. False for any other object.
bool overviewObjects(const AcDbObjectId& id, AcDbObjectIdArray& shown) {
    AcDbObjectPointer<AcDbObject> object(id, AcDb::kForRead);
    if (object.openStatus() != Acad::eOk) return false;
    if (auto* room = QuorvelSpace::cast(object)) {
        const AcDbObjectId parentId = room->getObjectIdMember(QuorvelSpaceBase::kIdParent);
        // A parent that is missing or cannot be opened leads to the room alone. Otherwise the
        // children are taken as they are, so the list normally contains the room itself and may
        // contain nested hierarchies, which zeichneObjekt resolves.
        AcDbObjectPointer<QuorvelSpaceGroup> parent;
        if (!parentId.isNull() && parent.open(parentId, AcDb::kForRead) == Acad::eOk)
            shown = parent->getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren);
        else
            shown.append(id);
        return true;
    }
    if (AecDbSpace::cast(object) != nullptr) {
        shown.append(id);
        return true;
    }
    // True with an empty list for a hierarchy: zeichneUebersicht takes that as success with
    // nothing to draw, unlike the false for a foreign object.
    return QuorvelSpaceGroup::cast(object) != nullptr;
}

// The AEC spaces an object outlines: a room's spaces, an AEC space itself, a hierarchy's through
// its children; nothing for anything else.
void spacesShownBy(const AcDbObjectId& id, AcDbObjectIdArray& spaces, int depth) {
    // Callers start at depth 0, so levels 0 to 64 are read and anything deeper is ignored; a cycle
    // of children therefore ends here instead of exhausting the stack.
    if (depth > kDeepestHierarchy) return;
    // Copied out so that the object is closed before the recursion opens its children.
    AcDbObjectIdArray children;
    {
        AcDbObjectPointer<AcDbObject> object(id, AcDb::kForRead);
        if (object.openStatus() != Acad::eOk) return;
        if (auto* room = QuorvelSpace::cast(object)) {
            spaces.append(room->getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces));
        } else if (AecDbSpace::cast(object) != nullptr) {
            spaces.append(id);
        } else if (auto* group = QuorvelSpaceGroup::cast(object)) {
            children = group->getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren);
        }
    }
    for (const AcDbObjectId& child : children) spacesShownBy(child, spaces, depth + 1);
}

// The outline points of one AEC space, ring by ring (arcs as the geometry samples them).
std::vector<AcGePoint2dArray> ringsOf(const AcDbObjectId& space) {
    std::vector<AcGePoint2dArray> rings;
    ZUB_CAecGeometry geometry(space);
    // An AEC space whose geometry cannot be set up gives no rings, which callers treat as nothing
    // to draw or measure.
    if (geometry.getbInitIsOk() == 0) return rings;
    for (int i = 0; i < geometry.getRingCount(); ++i) {
        const ZUB_CAecRing* ring = geometry.getRingAt(i);
        if (ring == nullptr) continue;
        AcGePoint2dArray points;
        ring->intoPointArray(points, 0.0);
        if (!points.isEmpty()) rings.push_back(points);
    }
    return rings;
}

// The view block of the multi-view block reference whose definition's name ends with "-200",
// with its offset; false when it has none.
bool plotViewBlock(const AecDbMvBlockRef& reference, AcDbObjectId& block, AcGeVector3d& offset) {
    AcDbObjectPointer<AecDbMvBlockDef> definition(reference.mvBlockDefId(), AcDb::kForRead);
    if (definition.openStatus() != Acad::eOk) return false;
    for (const AecMvBlockView& view : definition->views()) {
        for (const AecMvBlockViewBlock& viewBlock : view.blocks) {
            // The name is copied because the pointer belongs to the record, which is closed at the
            // end of the inner block.
            CString text;
            {
                AcDbObjectPointer<AcDbBlockTableRecord> record(viewBlock.blockId, AcDb::kForRead);
                if (record.openStatus() != Acad::eOk) continue;
                const ACHAR* name = nullptr;
                record->getName(name);
                if (name != nullptr) text = name;
            }
            // Only the ending counts: "Chair-200" matches, "Chair-2000" does not. The first match
            // in the order of the views and their blocks is taken.
            if (text.GetLength() >= 4 && text.Right(4) == L"-200") {
                block = viewBlock.blockId;
                offset = viewBlock.offset;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// Finds the smallest x and the smallest y over all outline points. They may come from different
// points: (5000, 3000) and (9000, 2000) give the origin (5000, 2000). An x of 5000.25 then becomes
// 250 in the metafile instead of 5000250.
void startPictureAtLowerLeft(ZubCMetaFile& picture, const AcDbObjectIdArray& shown) {
    AcDbObjectIdArray spaces;
    for (const AcDbObjectId& id : shown) spacesShownBy(id, spaces, 0);
    double left = std::numeric_limits<double>::infinity(), bottom = left;
    for (const AcDbObjectId& space : spaces)
        for (const AcGePoint2dArray& ring : ringsOf(space))
            for (const AcGePoint2d& p : ring) {
                left = std::min(left, p.x);
                bottom = std::min(bottom, p.y);
            }
    // Infinity still standing means no outline point was found; the picture then keeps the origin
    // it had.
    if (left != std::numeric_limits<double>::infinity()) picture.SetDrawingOrigin(left, bottom);
}

// Draws the overview either into a block definition (report kind 1) or into a metafile. Returns 0
// when the object is of a foreign kind or the block cannot be opened, and 1 when there is nothing
// to show. A metafile that cannot be written is reported but also returns 1.
int ZUB_CExlProtokoll::zeichneUebersicht(AcDbObjectId id, bool withBlocks, AcDbObjectIdArray& blocks) {
    AcDbObjectIdArray shown;
    if (!overviewObjects(id, shown)) return 0;
    if (shown.isEmpty()) return 1;
    neueZeile(kZeilePlain);
    neueZeile(kZeilePlain);
    if (m_iReportKind == 1) {
        const CString name = addBildBlock(m_iAktZeile, id, 0);
        AcDbBlockTableRecord* block = nullptr;
        int create = 1, erase = 1;
        if (!theSpacesAppUI.openBlockDefinition(block, create, erase, name, AcDb::kForWrite, id.database()) ||
            block == nullptr)
            return 0;
        // The target travels as an untyped pointer, so this flag alone tells the drawing functions
        // what it is: 0 goes with a block table record, 1 with a ZubCMetaFile. A mismatch would
        // make them use the wrong type.
        int flag = 0;
        for (const AcDbObjectId& each : shown) zeichneObjekt(&flag, block, each, each == id ? 1 : 0, withBlocks, blocks);
        block->close();
        return 1;
    }
    const CString path = addBild(m_iAktZeile);
    ZubCMetaFile picture(path);
    picture.SetBackColor(kWhite);
    // Has to precede the drawing calls, because each coordinate is converted relative to this
    // origin.
    startPictureAtLowerLeft(picture, shown);
    int flag = 1;
    for (const AcDbObjectId& each : shown) zeichneObjekt(&flag, &picture, each, each == id ? 1 : 0, withBlocks, blocks);
    const int written = ZubCMetaFile::IsOffice95Alone() ? picture.CreatePictWMF(0) : picture.CreatePicture(0);
    if (!written) ZubInternalErrorText(0, __FILE__, __LINE__, path);
    return 1;
}

// Passes rooms and AEC spaces on to zeichneRaum and walks through hierarchies down to their rooms.
// The object is opened only to learn its kind and is closed again before anything is drawn, since
// zeichneRaum opens it anew.
int ZUB_CExlProtokoll::zeichneObjekt(int* metafileFlag, void* target, AcDbObjectId id, int isCurrent, bool withBlocks,
                                     AcDbObjectIdArray& blocks, int depth) {
    bool drawn = false;
    bool isGroup = false;
    AcDbObjectIdArray children;
    {
        AcDbObjectPointer<AcDbObject> object(id, AcDb::kForRead);
        if (object.openStatus() != Acad::eOk) return 0;
        drawn = QuorvelSpace::cast(object) != nullptr || AecDbSpace::cast(object) != nullptr;
        if (auto* group = QuorvelSpaceGroup::cast(object)) {
            isGroup = true;
            children = group->getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren);
        }
    }
    if (drawn) return zeichneRaum(metafileFlag, target, id, isCurrent, withBlocks, blocks);
    if (!isGroup || depth > kDeepestHierarchy) return 0;
    AcDbObjectIdArray none;
    // Children inherit the current mark, but no blocks: furniture is drawn only for rooms and
    // spaces that stand directly in the overview's list.
    for (const AcDbObjectId& child : children) zeichneObjekt(metafileFlag, target, child, isCurrent, false, none, depth + 1);
    return 1;
}

// Draws one room or AEC space: first the outlines, then the furniture, and the label last, so that
// it is added after the lines around it. Returns 0 when the object cannot be opened or is of
// another kind.
int ZUB_CExlProtokoll::zeichneRaum(int* metafileFlag, void* target, AcDbObjectId id, int isCurrent, bool withBlocks,
                                   AcDbObjectIdArray& blocks) {
    const int colour = isCurrent != 0 ? kCurrentColour : kOtherColour;
    AcDbObjectIdArray spaces;
    // The label's place and text, read while the object is open.
    AcGePoint3d position;
    CString label;
    unsigned short size = kLabelSize;
    // The label needs both the current mark and m_bRaum, which protokolliereRaum sets and
    // protokolliereGruppe clears.
    const bool labelled = isCurrent != 0 && m_bRaum != 0;
    {
        AcDbObjectPointer<AcDbObject> object(id, AcDb::kForRead);
        if (object.openStatus() != Acad::eOk) return 0;
        auto* room = QuorvelSpace::cast(object);
        auto* space = AecDbSpace::cast(object);
        if (room == nullptr && space == nullptr) return 0;
        if (room != nullptr) spaces = room->getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces);
        else spaces.append(id);
        if (labelled && space != nullptr) {
            position = space->location();
            // An AEC space has its label from the name that protokolliereRaum read last, not from
            // the object opened here.
            label = m_cStrLastReadName;
            size = m_bNamesFromData ? kDataLabelSize : kLabelSize;
        } else if (labelled) {
            position = room->getSchwerpunkt();
            room->getNameRaumbuch(label, 0);
            if (m_bWithNames && m_bNamesFromData) {
                CString value;
                if (fmValueOf(room, m_cStrFmName, value)) label = value;
                size = kDataLabelSize;
            }
        }
    }

    for (const AcDbObjectId& each : spaces) zeichneKontur(metafileFlag, target, each, colour);
    // Furniture is limited to metafiles because zeichneBlock always draws with the metafile flag;
    // a block table record as target would be taken for a picture.
    if (withBlocks && metafileFlag != nullptr && *metafileFlag != 0) {
        for (int s = 0; s < spaces.length(); ++s) {
            for (const AcDbObjectId& blockId : blocks) {
                AcDbObjectId viewBlock;
                AcGeMatrix3d transform;
                bool found = false;
                {
                    AcDbObjectPointer<AecDbMvBlockRef> reference(blockId, AcDb::kForRead);
                    if (reference.openStatus() != Acad::eOk) continue;
                    AcGeVector3d offset;
                    found = plotViewBlock(*reference, viewBlock, offset);
                    // The product below acts from right to left. With scale 2, offset (3, 0), a
                    // quarter turn and location (10, 10), the point (1, 0) goes to (2, 0), (5, 0),
                    // (0, 5) and finally (10, 15). Another order would also turn or scale the
                    // offset differently.
                    const AcGeScale3d scale = reference->scale();
                    // Scale first, then the view's offset, the rotation and the move to the location.
                    transform =
                        AcGeMatrix3d::translation(reference->location() - AcGePoint3d::kOrigin) *
                        AcGeMatrix3d::rotation(reference->rotation(), AcGeVector3d::kZAxis, AcGePoint3d::kOrigin) *
                        AcGeMatrix3d::translation(offset) * AcGeMatrix3d::scaling(scale);
                }
                if (found) zeichneBlock(target, viewBlock, transform, colour);
            }
        }
    }
    if (labelled) addBeschriftung(metafileFlag, target, label.GetString(), position, size);
    return 1;
}

int ZUB_CExlProtokoll::zeichneKontur(int* metafileFlag, void* target, AcDbObjectId space, int colour) {
    const std::vector<AcGePoint2dArray> rings = ringsOf(space);
    if (rings.empty()) return 0;
    // The remainder closes the ring: with four points, the last line runs from point 3 to point (3
    // + 1) % 4 = 0.
    for (const AcGePoint2dArray& ring : rings)
        for (int i = 0; i < ring.length(); ++i)
            addLinie(metafileFlag, target, ring[i], ring[(i + 1) % ring.length()], colour, kOutlineWidth);
    return 1;
}

// Draws the lines and polylines of a block definition, moved by the transform, into a metafile;
// entities of other kinds, nested block references among them, are passed over. Returns 0 only
// when the definition cannot be opened.
int ZUB_CExlProtokoll::zeichneBlock(void* target, AcDbObjectId blockDefinition, const AcGeMatrix3d& transform,
                                    int colour) {
    AcDbObjectPointer<AcDbBlockTableRecord> block(blockDefinition, AcDb::kForRead);
    if (block.openStatus() != Acad::eOk) return 0;
    int metafile = 1;
    // The iterator is allocated by newIterator and belongs to the caller, hence the delete after
    // the loop.
    AcDbBlockTableRecordIterator* it = nullptr;
    if (block->newIterator(it) == Acad::eOk && it != nullptr) {
        for (; !it->done(); it->step()) {
            AcDbEntity* opened = nullptr;
            if (it->getEntity(opened, AcDb::kForRead) != Acad::eOk || opened == nullptr) continue;
            AcDbEntityPointer entity;
            // The pointer takes over the opened entity and closes it at the end of each pass,
            // including entities that are not drawn.
            entity.acquire(opened);
            if (auto* line = AcDbLine::cast(entity)) {
                addLinie(&metafile, target, transform * line->startPoint(), transform * line->endPoint(), colour,
                         kBlockWidth);
            } else if (auto* polyline = AcDbPolyline::cast(entity)) {
                AcGePoint3dArray points;
                for (unsigned int v = 0; v < polyline->numVerts(); ++v) {
                    AcGePoint3d p;
                    // Only the vertices are taken, so an arc segment appears as its chord. A
                    // vertex that cannot be read is left out, and its neighbours are joined
                    // directly.
                    if (polyline->getPointAt(v, p) == Acad::eOk) points.append(transform * p);
                }
                addPolylinie(&metafile, target, points, colour, polyline->isClosed() ? 1 : 0, kBlockWidth);
            }
        }
        delete it;
    }
    return 1;
}
