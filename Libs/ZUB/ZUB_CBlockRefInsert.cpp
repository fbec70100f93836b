/*
 * Inserts block references into the current drawing's model space and edits the attribute texts of
 * existing ones. The block definition comes from the drawing, from a drawing file, or from a
 * reference passed in, and m_iValid is set once that has worked. Layer, colour and attribute
 * records are collected in the object and must be set before InsertBlockReference, which applies
 * them. Later changes to the records stay in memory with m_iChanged set, until the destructor
 * writes them to the reference.
 */
#include "ZUB_CBlockRefInsert.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <vector>

#include "AcDbAttribute.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbIdMapping.h"
#include "AcDbLayerTable.h"
#include "AcGeMatrix3d.h"
#include "AcGeScale3d.h"
#include "PDB_Error.h"
#include "ZUB_CBlockAttrib.h"
#include "ZubAdsVector.h"
#include "ZubBindUI.h"
#include "ZubDocGuards.h"
#include "ZubEnv.h"
#include "ZubLayerRecords.h"
#include "ZubResString.h"
#include "windows.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedObject.h"
#include "detail/ZubTolerance.h"

namespace {

constexpr const wchar_t* kSource = L"ZUB_CBlockRefInsert";
constexpr const ACHAR* kModelSpace = L"*Model_Space";
// The language library's text for a block drawing file that cannot be found (the file name is
// its only argument).
constexpr UINT kMsgBlockFileNotFound = 16071;
// The colour index that stands for ByLayer; InsertBlockReference sets no colour at this value.
constexpr short kColorByLayer = 256;
// A new attribute's field is this much longer than its definition's.
constexpr Adesk::UInt16 kFieldLengthExtra = 25;
using zub::detail::kTolerance;
using zub::detail::openScoped;
// Status of a missing or tagless attribute record.
constexpr Acad::ErrorStatus kRecordMissing = Acad::eKeyNotFound;

// The id of the block definition `name` of the database; null when there is none.
AcDbObjectId blockIdFromName(AcDbDatabase* db, const ACHAR* name) {
    if (db == nullptr || name == nullptr || *name == 0) return {};
    auto table = openScoped<AcDbBlockTable>(db->blockTableId(), AcDb::kForRead);
    AcDbObjectId id;
    // The id is cleared on a failed lookup, so callers need only test for null.
    if (!table || table->getAt(name, id) != Acad::eOk) id.setNull();
    return id;
}

// The file name without folder and extension.
CString fileTitle(const CString& path) {
    std::wstring text = path.GetString();
    const auto slash = text.find_last_of(L"\\/");
    // The folder goes first, so that a dot in its name is not taken for the extension:
    // plans.old\door gives door. Only the last dot counts, so door.v2.dwg gives door.v2.
    if (slash != std::wstring::npos) text.erase(0, slash + 1);
    const auto dot = text.rfind(L'.');
    if (dot != std::wstring::npos) text.erase(dot);
    return text.c_str();
}

bool fileExists(const CString& path) {
    // A path exists when the system returns attributes for it; an empty one is refused without
    // asking.
    return !path.IsEmpty() && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// The record of the list whose tag equals `tag` exactly. `bad` is set for a missing record or
// one with an empty tag met before it; the search stops there.
ZUB_CBlockAttrib* findRecord(const CObList& list, const wchar_t* tag, bool& bad) {
    bad = false;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        auto* record = dynamic_cast<ZUB_CBlockAttrib*>(list.GetNext(pos));
        // The cast also gives null for an element of another class, which counts as a missing
        // record. Null with bad still false means that no record has the tag.
        if (record == nullptr || record->GetTag().IsEmpty()) {
            bad = true;
            return nullptr;
        }
        // The comparison heeds case, and SetAttrib stores tags in upper case, so a search for NAME
        // finds a record that a search for name does not.
        if (record->GetTag() == tag) return record;
    }
    return nullptr;
}

// Collects the ids before the caller touches the entities, so that erasing or copying them does
// not happen under a running iterator. A block that gives no iterator counts as empty.
std::vector<AcDbObjectId> entitiesOf(const AcDbBlockTableRecord* block) {
    std::vector<AcDbObjectId> ids;
    AcDbBlockTableRecordIterator* it = nullptr;
    if (block->newIterator(it) != Acad::eOk) return ids;
    std::unique_ptr<AcDbBlockTableRecordIterator> owned(it);
    for (; !it->done(); it->step()) {
        AcDbObjectId id;
        if (it->getEntityId(id) == Acad::eOk) ids.push_back(id);
    }
    return ids;
}

// Replaces the entities of an existing block definition by those of the side database's model
// space. The old entities are erased only once the new ones are in, so that a failed copy
// leaves the definition as it was.
Acad::ErrorStatus redefineBlock(AcDbObjectId blockId, AcDbDatabase* side) {
    std::vector<AcDbObjectId> oldIds;
    {
        auto block = openScoped<AcDbBlockTableRecord>(blockId, AcDb::kForWrite);
        if (!block) return Acad::eInvalidOpenState;
        // Taken before the copy, because afterwards old and new entities stand side by side in the
        // block. The scope closes the block again before the copy writes into it.
        oldIds = entitiesOf(block.get());
        block->setOrigin(side->insbase());
    }
    AcDbObjectIdArray newIds;
    {
        auto space = openScoped<AcDbBlockTableRecord>(side->modelSpaceId(), AcDb::kForRead);
        if (!space) return Acad::eInvalidOpenState;
        for (const AcDbObjectId& id : entitiesOf(space.get())) newIds.append(id);
    }
    // A side drawing with an empty model space skips the copy, but the old entities are still
    // erased and the definition ends up empty.
    if (!newIds.isEmpty()) {
        AcDbIdMapping idMap;
        AcDbObjectId owner = blockId;
        // kDrcIgnore keeps records the drawing already has, such as layers of the same name, and
        // does not replace them by those of the side database.
        const Acad::ErrorStatus es = side->wblockCloneObjects(newIds, owner, idMap, AcDb::kDrcIgnore);
        if (es != Acad::eOk) return es;
    }
    for (const AcDbObjectId& id : oldIds)
        if (auto entity = openScoped<AcDbEntity>(id, AcDb::kForWrite)) entity->erase();
    return Acad::eOk;
}

// Gives the working drawing's layers the colours of the side database's layers of the same
// names (other than "0"), creating missing ones.
void takeLayerColours(AcDbDatabase* db, AcDbDatabase* side) {
    auto table = openScoped<AcDbLayerTable>(side->layerTableId(), AcDb::kForRead);
    if (!ZUB_CHECK_AS(kSource, table)) return;
    for (const AcDbObjectId& sideId : table->recordIds()) {
        auto sideLayer = openScoped<AcDbLayerTableRecord>(sideId, AcDb::kForRead);
        if (!sideLayer) continue;
        const ACHAR* name = nullptr;
        // Layer 0 is in every drawing and keeps the colour of the working drawing.
        if (sideLayer->getName(name) != Acad::eOk || name == nullptr || wcscmp(name, L"0") == 0) continue;
        AcDbObjectId layerId;
        const int create = 1;
        AcDbLayerTableRecord* raw = nullptr;
        // Both lookups report their own failures.
        if (ZUB_GetLayerIdFromLayerName(layerId, name, create, db) == 0 ||
            openLayer(raw, layerId, AcDb::kForWrite, 0) == 0)
            continue;
        zub::detail::ScopedObject<AcDbLayerTableRecord> layer(raw);
        layer->setColor(sideLayer->color());
    }
}

// Makes an attribute of the reference from a (not constant) attribute definition.
std::unique_ptr<AcDbAttribute> attributeFrom(const AcDbAttributeDefinition* def, const CString& text) {
    auto attr = std::make_unique<AcDbAttribute>();
    attr->setPropertiesFrom(def);
    attr->setOblique(def->oblique());
    attr->setTextStyle(def->textStyle());
    attr->setThickness(def->thickness());
    attr->setWidthFactor(def->widthFactor());
    attr->setNormal(def->normal());
    attr->setTextString(def->textStringConst());
    // A definition without a positive height leaves the attribute at its default height.
    if (def->height() > 0.0) attr->setHeight(def->height());
    attr->setRotation(def->rotation());
    attr->setPosition(def->position());
    // The justification is set before the alignment point, which places the text only when it is
    // not left-justified on the baseline.
    attr->setVerticalMode(def->verticalMode());
    attr->setHorizontalMode(def->horizontalMode());
    attr->setAlignmentPoint(def->alignmentPoint());
    attr->setInvisible(def->isInvisible());
    // A definition with field length 10 gives an attribute with 35.
    attr->setFieldLength(static_cast<Adesk::UInt16>(def->fieldLength() + kFieldLengthExtra));
    // The attribute is not in the drawing yet, so on a refused tag it is simply deleted on return;
    // the caller treats null as a failure.
    if (attr->setTag(def->tagConst()) != Acad::eOk) return nullptr;
    attr->setTextString(text);
    return attr;
}

}  // namespace

// ---- Construction -------------------------------------------------------------------------------

ZUB_CBlockRefInsert::ZUB_CBlockRefInsert(const CString& dwgPath) {
    // The name must be set first, since insertDrawing looks up and creates the definition under
    // it. This constructor always reads the file, replaces a definition of the same name and takes
    // over the layer colours.
    m_cStrBlockName = fileTitle(dwgPath);
    m_iValid = insertDrawing(dwgPath, true);
}

ZUB_CBlockRefInsert::ZUB_CBlockRefInsert(const wchar_t* name, int isPath) {
    if (!ZUB_CHECK_AS(kSource, name != nullptr && *name != 0)) return;
    // With isPath set, parts\door.dwg is looked up in the drawing as door; otherwise the name is
    // used as it stands.
    m_cStrBlockName = isPath != 0 ? fileTitle(name) : CString(name);
    AcDbDatabase* db = GetCurrentDataBase();
    if (!ZUB_CHECK_AS(kSource, db != nullptr)) return;
    // A definition the drawing holds is used as it is.
    if (const AcDbObjectId existing = blockIdFromName(db, m_cStrBlockName); !existing.isNull()) {
        // Opened only to find out whether the definition can be read; it is closed again at once.
        if (!openScoped<AcDbBlockTableRecord>(existing, AcDb::kForRead)) {
            ZubInternalError(0, kSource, __LINE__);
            return;
        }
        m_idBlockDef = existing;
        m_iValid = 1;
        return;
    }
    CString path = name;
    if (isPath == 0) {
        const CString fileName = m_cStrBlockName + L".dwg";
        // A bare name is searched as a drawing file, door as door.dwg. If nothing is found, the
        // user gets a message with the file name besides the internal report.
        path = plvx_findfile(fileName);
        if (!ZUB_CHECK_AS(kSource, !path.IsEmpty())) {
            PDB_Error(0, ZubLoadResString(kMsgBlockFileNotFound), fileName);
            return;
        }
    }
    // Reached only when the drawing has no such definition, so the file is inserted as a new
    // block. The layer colours of the drawing stay as they are.
    m_iValid = insertDrawing(path, false);
}

ZUB_CBlockRefInsert::ZUB_CBlockRefInsert(AcDbObjectId blockRefId) {
    m_idBlockRef = blockRefId;
    if (readReference(true) != Acad::eOk) return;
    m_iValid = 1;
    // Nothing differs from the drawing yet, so an object that is only read writes nothing when it
    // is destroyed.
    m_iChanged = 0;
}

ZUB_CBlockRefInsert::~ZUB_CBlockRefInsert() {
    // Has to come before the list is freed, because writeBack takes the texts from it.
    if (m_iChanged != 0) writeBack();
    FreeObList_ZUB_CAttrib(m_AttribList);
}

int ZUB_CBlockRefInsert::insertDrawing(const CString& path, bool takeLayers) {
    if (!fileExists(path)) {
        ZubInternalErrorText(0, kSource, __LINE__, path);
        return 0;
    }
    AcDbDatabase* db = GetCurrentDataBase();
    if (!ZUB_CHECK_AS(kSource, db != nullptr)) return 0;
    // Created without default contents, because the file read next fills it, and without a link to
    // a document.
    auto side = std::make_unique<AcDbDatabase>(false, true);
    if (readDwgDbxAfterNew(side.get(), path) == 0) {
        ZubInternalErrorText(0, kSource, __LINE__, path);
        return 0;
    }
    if (takeLayers) takeLayerColours(db, side.get());

    const AcDbObjectId existing = blockIdFromName(db, m_cStrBlockName);
    AcDbObjectId blockId = existing;
    // An unknown name creates a definition. A known one keeps its id and gets new contents, so
    // references already in the drawing show them. The last argument of insert preserves the side
    // database.
    const Acad::ErrorStatus es = existing.isNull() ? db->insert(blockId, m_cStrBlockName, side.get(), true)
                                                   : redefineBlock(existing, side.get());
    if (es != Acad::eOk) {
        ZubInternalErrorText(0, kSource, __LINE__, m_cStrBlockName);
        return 0;
    }
    m_idBlockDef = blockId;
    return 1;
}

// ---- Reading and writing back -------------------------------------------------------------------

Acad::ErrorStatus ZUB_CBlockRefInsert::readReference(bool withHeader) {
    AcDbBlockReference* raw = nullptr;
    // A null id gets its own status without an attempt to open it; the final true lets an erased
    // reference be opened as well.
    const Acad::ErrorStatus es = m_idBlockRef.isNull()
                                     ? Acad::eNullObjectId
                                     : acdbOpenObject(raw, m_idBlockRef, AcDb::kForRead, true);
    if (!ZUB_CHECK_AS(kSource, es == Acad::eOk)) return es;
    zub::detail::ScopedObject<AcDbBlockReference> ref(raw);
    // ReadAttributes passes false, so that layer, scale, rotation and insertion point held in the
    // object are not overwritten.
    if (withHeader) {
        m_idBlockDef = ref->blockTableRecord();
        if (auto block = openScoped<AcDbBlockTableRecord>(m_idBlockDef, AcDb::kForRead, true)) {
            const ACHAR* name = nullptr;
            if (block->getName(name) == Acad::eOk && name != nullptr) m_cStrBlockName = name;
        }
        // layer() returns a copy that has to be freed here; the block name above is only a pointer
        // into the record.
        if (ACHAR* layer = ref->layer()) {
            m_cStrLayer = layer;
            std::free(layer);
        }
        const AcGeScale3d scale = ref->scaleFactors();
        m_dScaleX = scale.sx;
        m_dScaleY = scale.sy;
        m_dScaleZ = scale.sz;
        m_dRotation = ref->rotation();
        m_InsPoint = ref->position();
    }
    AcDbObjectIterator* it = ref->attributeIterator();
    if (it == nullptr) return kRecordMissing;
    std::unique_ptr<AcDbObjectIterator> owned(it);
    // The old records go only once the reference and its iterator are there, so a failed open
    // keeps the list. Changes not yet written back are dropped with it.
    FreeObList_ZUB_CAttrib(m_AttribList);
    for (it->start(); !it->done(); it->step()) {
        auto attr = openScoped<AcDbAttribute>(it->objectId(), AcDb::kForRead);
        // Ends the reading; the records of the attributes before this one stay in the list.
        if (!ZUB_CHECK_AS(kSource, attr)) return kRecordMissing;
        auto record = std::make_unique<ZUB_CBlockAttrib>();
        record->SetAttrib(attr->tagConst(), attr->textStringConst());
        record->SetWidthFactor(attr->widthFactor());
        // From here the list owns the record, until FreeObList_ZUB_CAttrib deletes it.
        m_AttribList.AddTail(record.release());
    }
    return Acad::eOk;
}

Acad::ErrorStatus ZUB_CBlockRefInsert::ReadAttributes() { return readReference(false); }

void ZUB_CBlockRefInsert::writeBack() {
    auto ref = openScoped<AcDbBlockReference>(m_idBlockRef, AcDb::kForWrite);
    if (!ZUB_CHECK_AS(kSource, ref)) return;
    std::unique_ptr<AcDbObjectIterator> it(ref->attributeIterator());
    // Cleared as soon as the reference is open, whatever happens to single attributes; if the
    // reference cannot be opened, the flag stays set.
    m_iChanged = 0;
    if (!ZUB_CHECK_AS(kSource, it)) return;
    for (it->start(); !it->done(); it->step()) {
        auto attr = openScoped<AcDbAttribute>(it->objectId(), AcDb::kForWrite);
        if (!ZUB_CHECK_AS(kSource, attr)) continue;
        // Records with an empty tag are reported and skipped.
        for (POSITION pos = m_AttribList.GetHeadPosition(); pos != nullptr;) {
            auto* record = dynamic_cast<ZUB_CBlockAttrib*>(m_AttribList.GetNext(pos));
            if (!ZUB_CHECK_AS(kSource, record != nullptr && !record->GetTag().IsEmpty())) continue;
            // The first record with the tag wins and later ones are ignored. An attribute without
            // a record keeps its text.
            if (record->GetTag() == attr->tagConst()) {
                attr->setTextString(record->GetValue());
                break;
            }
        }
    }
}

// ---- Settings -------------------------------------------------------------------------------------

int ZUB_CBlockRefInsert::SetLayer(const wchar_t* layer) {
    if (layer == nullptr) return 0;
    m_cStrLayer = layer;
    return 1;
}

void ZUB_CBlockRefInsert::SetColor(int color) { m_iColor = static_cast<short>(color); }

int ZUB_CBlockRefInsert::SetBlockAttrib(const wchar_t* tag, const wchar_t* value) {
    if (!ZUB_CHECK_AS(kSource, tag != nullptr && value != nullptr)) return 0;
    auto record = std::make_unique<ZUB_CBlockAttrib>();
    record->SetAttrib(tag, value);
    // Appended without a look at records already there. Since findRecord returns the first match,
    // setting NR to 1 and then to 2 inserts 1. m_iChanged is left alone: the record is meant for a
    // later insertion.
    m_AttribList.AddTail(record.release());
    return 1;
}

Acad::ErrorStatus ZUB_CBlockRefInsert::ChangeOneAttribut(const wchar_t* tag, const wchar_t* value) {
    bool bad = false;
    ZUB_CBlockAttrib* record = findRecord(m_AttribList, tag != nullptr ? tag : L"", bad);
    if (!ZUB_CHECK_AS(kSource, !bad)) return kRecordMissing;
    // An unknown tag is no error: the caller gets eOk, and nothing is marked as changed.
    if (record == nullptr) return Acad::eOk;
    // A null value becomes the empty text.
    record->SetValue(value);
    m_iChanged = 1;
    return Acad::eOk;
}

// Returns 0 on success and 1 on failure, the reverse of the other int methods here. The first bad
// record stops the work, and changes made before it stay. A tag the block does not have is not a
// failure.
int ZUB_CBlockRefInsert::ChangeAttributListe(const CObList& list) {
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        auto* record = dynamic_cast<ZUB_CBlockAttrib*>(list.GetNext(pos));
        if (record == nullptr || record->GetTag().IsEmpty() ||
            ChangeOneAttribut(record->GetTag(), record->GetValue()) != Acad::eOk) {
            ZubInternalError(0, kSource, __LINE__);
            return 1;
        }
    }
    return 0;
}

int ZUB_CBlockRefInsert::GetAttributListe(CObList& list) const {
    for (POSITION pos = m_AttribList.GetHeadPosition(); pos != nullptr;) {
        const auto* record = dynamic_cast<const ZUB_CBlockAttrib*>(m_AttribList.GetNext(pos));
        if (record == nullptr) continue;
        // The caller's list gets copies, added behind what it already holds, and the caller has to
        // free them. The width factor is not copied, so each copy has 1.0.
        auto copy = std::make_unique<ZUB_CBlockAttrib>();
        copy->SetTag(record->GetTag());
        copy->SetValue(record->GetValue());
        list.AddTail(copy.release());
    }
    return 1;
}

// ---- Insertion ------------------------------------------------------------------------------------

int ZUB_CBlockRefInsert::InsertBlockReference() {
    AcDbDatabase* db = GetCurrentDataBase();
    if (!ZUB_CHECK_AS(kSource, db != nullptr)) return 0;
    auto newRef = std::make_unique<AcDbBlockReference>();
    // The definition id is null when construction failed, and the insertion then ends before the
    // drawing is touched.
    if (!ZUB_CHECK_AS(kSource, !m_idBlockDef.isNull() && newRef->setBlockTableRecord(m_idBlockDef) == Acad::eOk))
        return 0;
    auto block = openScoped<AcDbBlockTableRecord>(blockIdFromName(db, m_cStrBlockName), AcDb::kForRead);
    if (!ZUB_CHECK_AS(kSource, block)) return 0;
    ads_point normal = {0.0, 0.0, 1.0};
    get_norm(normal);   // reports its own failure; the z axis stays then
    newRef->setNormal(AcGeVector3d(normal[0], normal[1], normal[2]));

    // Declared outside the scope so that the reference stays open for the attributes and the
    // transformation, while model space is closed right after the append.
    zub::detail::ScopedObject<AcDbBlockReference> ref;
    {
        auto space = openScoped<AcDbBlockTableRecord>(blockIdFromName(db, kModelSpace), AcDb::kForWrite);
        if (!ZUB_CHECK_AS(kSource, space && space->appendAcDbEntity(m_idBlockRef, newRef.get()) == Acad::eOk)) {
            m_idBlockRef.setNull();
            return 0;
        }
        // The database owns the reference once it is appended, so ownership leaves the unique_ptr
        // and the guard only keeps it open.
        ref.reset(newRef.release());
    }
    // A layer that cannot be set is reported, and the insertion goes on.
    if (ref->setLayer(m_cStrLayer) != Acad::eOk) ZubInternalErrorText(0, kSource, __LINE__, m_cStrLayer);
    if (m_iColor != kColorByLayer) ref->setColorIndex(static_cast<Adesk::UInt16>(m_iColor));

    int result = 1;
    if (block->hasAttributeDefinitions()) {
        for (const AcDbObjectId& id : entitiesOf(block.get())) {
            auto def = openScoped<AcDbAttributeDefinition>(id, AcDb::kForRead);
            // Lines and other entities of the block fail to open as a definition. Constant
            // definitions show their text through the block itself and need no attribute on the
            // reference.
            if (!def || def->isConstant()) continue;
            const ACHAR* defTag = def->tagConst();
            bool bad = defTag == nullptr || *defTag == 0;
            const ZUB_CBlockAttrib* record = bad ? nullptr : findRecord(m_AttribList, defTag, bad);
            // A definition without a record still gets its attribute, with an empty text and not
            // the definition's default. A definition without a tag, or a bad record met during the
            // search, gives null and ends the loop below.
            std::unique_ptr<AcDbAttribute> attr =
                bad ? nullptr : attributeFrom(def.get(), record != nullptr ? record->GetValue() : CString());
            AcDbObjectId attrId;
            if (!ZUB_CHECK_AS(kSource, attr && ref->appendAttribute(attrId, attr.get()) == Acad::eOk)) {
                result = 0;
                break;
            }
            // The reference has taken the attribute over, so it is closed and must not be deleted
            // by the unique_ptr.
            attr.release()->close();
        }
    }
    if (result == 0) return 0;

    // Equal factors scale with the transformation (the attributes follow); unequal ones are set
    // on the reference alone.
    const bool uniform = std::fabs(m_dScaleX - m_dScaleY) <= kTolerance &&
                         std::fabs(m_dScaleX - m_dScaleZ) <= kTolerance;
    // The product works from right to left: scaling, then rotation about the origin, then the
    // shift. With factor 2, a quarter turn and insertion point (10,5), the block point (1,0) goes
    // to (2,0), (0,2) and finally (10,7).
    AcGeMatrix3d xform = AcGeMatrix3d::translation(m_InsPoint.asVector()) *
                         AcGeMatrix3d::rotation(m_dRotation, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin);
    if (uniform)
        xform = xform * AcGeMatrix3d::scaling(m_dScaleX, AcGePoint3d::kOrigin);
    else if (ref->setScaleFactors(AcGeScale3d(m_dScaleX, m_dScaleY, m_dScaleZ)) != Acad::eOk)
        ZubInternalError(0, kSource, __LINE__);
    // Done after the attributes are appended, because they were placed at their definitions'
    // positions in block coordinates and have to move with the reference. A failure here or in the
    // scale factors is reported, but the result stays 1.
    ZUB_CHECK_AS(kSource, ref->transformBy(xform) == Acad::eOk);
    return 1;
}
