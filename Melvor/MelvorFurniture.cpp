/*
 * Turns marked multi-view block references of model space into block objects and sorts them by
 * furniture group. collectFurnitureBlocks hands each reference to evaluateReference, which finds
 * or reads the cached definition record, places the meter lines in world coordinates and lets the
 * attribute texts decide whether the reference counts. The two function-local lists own what is
 * collected, and collecting only appends, so clearFurnitureBlockLists has to run before a fresh
 * evaluation. The sort relies on isSameFurnitureGroup and isFurnitureGroupLess agreeing with each
 * other.
 */
#include "MelvorFurniture.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "AcDbAttributeDefinition.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHatch.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AcDbLine.h"
#include "AcGeMatrix3d.h"
#include "AecDbMvBlock.h"
#include "MelvorTexts.h"
#include "acedstatus.h"

namespace {

constexpr const wchar_t* kFurnType = L"FURN_TYPE";
constexpr const wchar_t* kEvaluate = L"EVALUATE";
constexpr const wchar_t* kFactor = L"FACTOR";
constexpr const wchar_t* kMeterLineLayer = L"METER_LINE";
constexpr const wchar_t* kSentinelName = L"99999999999999999999";
// Lists longer than this sort under a progress meter.
constexpr int kProgressAbove = 90;

bool sameNoCase(const CString& a, const wchar_t* b) { return a.CompareNoCase(b) == 0; }

}  // namespace

// The name is the definition's key in its owner dictionary, so the owner is looked up first and
// the definition closed again before the dictionary is opened. On failure name keeps its old
// value, which evaluateReference relies on.
bool mvBlockDefName(AcDbObjectId defId, CString& name) {
    AcDbObjectId ownerId;
    {
        AcDbObjectPointer<AecDbMvBlockDef> def(defId, AcDb::kForRead);
        if (def.openStatus() != Acad::eOk) return false;
        ownerId = def->ownerId();
    }
    AcDbObjectPointer<AcDbDictionary> dictionary(ownerId, AcDb::kForRead);
    std::wstring key;
    if (dictionary.openStatus() != Acad::eOk || dictionary->nameAt(defId, key) != Acad::eOk) return false;
    name = key.c_str();
    return true;
}

// The rightmost factor acts first, so the view block offset is turned with the reference but not
// scaled. With scale 2, offset (10,0,0), a quarter turn and position (100,0,0), the block point
// (1,0,0) becomes (2,0,0), (12,0,0), (0,12,0) and at last (100,12,0).
AcGeMatrix3d furnitureBlockTransform(const CBlockObject& block) {
    return AcGeMatrix3d::translation(block.m_position.asVector()) *
           AcGeMatrix3d::rotation(block.m_rotation, AcGeVector3d::kZAxis) *
           AcGeMatrix3d::translation(block.m_viewBlockOffset) * AcGeMatrix3d::scaling(block.m_scale);
}

namespace {

// The offsets of the definition's view blocks, flattened over its views in order: index i
// belongs to the reference's view instance i.
std::vector<AcGeVector3d> viewBlockOffsets(AcDbObjectId defId) {
    std::vector<AcGeVector3d> offsets;
    AcDbObjectPointer<AecDbMvBlockDef> def(defId, AcDb::kForRead);
    if (def.openStatus() != Acad::eOk) return offsets;
    for (const AecMvBlockView& view : def->views())
        for (const AecMvBlockViewBlock& block : view.blocks) offsets.push_back(block.offset);
    return offsets;
}

// The record found still belongs to the cache; callers must not delete it.
CBlockDefinition* cachedDefinition(AcDbObjectId blockId) {
    CBlockList& cache = furnitureDefinitionList();
    for (POSITION pos = cache.GetHeadPosition(); pos != nullptr;) {
        auto* record = static_cast<CBlockDefinition*>(cache.GetNext(pos));
        if (record->m_blockId == blockId) return record;
    }
    return nullptr;
}

void appendOnce(CStringArray& texts, const CString& text) {
    for (INT_PTR i = 0; i < texts.GetSize(); ++i)
        if (texts[i] == text) return;
    texts.Add(text);
}

// Reads the attribute texts of view instance `instance` into the block object; false when the
// EVALUATE text rules the reference out.
bool readAttributes(const AecMvBlockViewInstance& instance, CBlockObject& block) {
    // Without an EVALUATE attribute the metered flag stays as the caller set it from the meter
    // lines.
    for (const AecMvBlockAttribute& attribute : instance.attributes) {
        const CString tag(attribute.tag.c_str()), text(attribute.text.c_str());
        if (sameNoCase(tag, kFurnType)) {
            block.m_furnType = text;
        } else if (sameNoCase(tag, kFactor)) {
            // A text that is no number reads as 0, and 0 means "no factor".
            const double factor = std::wcstod(text.GetString(), nullptr);
            block.m_hasFactor = factor != 0.0;
            // The factor stays 1.0 when there is none, so multiplying by it changes nothing.
            block.m_factor = block.m_hasFactor ? factor : 1.0;
        } else if (sameNoCase(tag, kEvaluate)) {
            // The text overrules the flag set from the meter lines: a block that has such lines
            // but says "CT" is counted.
            if (sameNoCase(text, L"M")) block.m_metered = true;
            else if (sameNoCase(text, L"CT")) block.m_metered = false;
            else return false;
        } else {
            // Tag and value are added together, so the same index in both vectors belongs to one
            // attribute; getAttributeValue depends on it.
            block.m_attributeTags.push_back(tag);
            block.m_attributeValues.push_back(text);
        }
    }
    return true;
}

// The block object of a reference, or null when it is not collected.
CBlockObject* evaluateReference(const AecDbMvBlockRef& ref, CStringArray& attributeTags) {
    // The first view instance with a FURN_TYPE attribute stands for the whole reference. Its index
    // also selects the view block offset below, so it must count all instances, including those
    // without attributes.
    const std::vector<AecMvBlockViewInstance>& instances = ref.viewInstances();
    int index = -1;
    for (int i = 0; index < 0 && i < static_cast<int>(instances.size()); ++i)
        for (const AecMvBlockAttribute& attribute : instances[i].attributes)
            if (sameNoCase(CString(attribute.tag.c_str()), kFurnType)) {
                index = i;
                break;
            }
    if (index < 0) return nullptr;
    const AecMvBlockViewInstance& instance = instances[index];

    // Records are cached by view block, not by multi-view block definition. A block that is no
    // evaluation block is not cached and is read again for its next reference.
    CBlockDefinition* record = cachedDefinition(instance.blockId);
    if (record == nullptr) {
        record = readBlockDefinition(instance.blockId);
        if (record == nullptr) return nullptr;
        // When the definition's name cannot be had, the record keeps the block's own name.
        mvBlockDefName(ref.mvBlockDefId(), record->m_name);
        // The cache owns the record from here on. Its tags are reported only at this first
        // reading, so a caller that starts with an empty tag array needs an empty cache as well.
        furnitureDefinitionList().AddTail(record);
        for (const CString& tag : record->m_attributeTags) appendOnce(attributeTags, tag);
    }

    // Held by a smart pointer so that the object is freed when the attributes rule the reference
    // out.
    auto block = std::make_unique<CBlockObject>();
    block->m_referenceId = ref.objectId();
    block->m_blockId = record->m_blockId;
    block->m_name = record->m_name;
    block->m_position = ref.location();
    block->m_scale = ref.scale();
    block->m_rotation = ref.rotation();
    const std::vector<AcGeVector3d> offsets = viewBlockOffsets(ref.mvBlockDefId());
    // The offset keeps its default when the definition could not be opened or has fewer view
    // blocks than the index asks for.
    if (index < static_cast<int>(offsets.size())) block->m_viewBlockOffset = offsets[index];

    if (record->m_hasMeterLine) {
        // The transform reads position, scale, rotation and offset from the block, so all four
        // must be set before this.
        const AcGeMatrix3d m = furnitureBlockTransform(*block);
        block->m_metered = true;
        block->m_meterLineCount = record->m_meterLineCount;
        for (std::size_t i = 0; i < record->m_meterStarts.size(); ++i) {
            const AcGePoint3d start = m * record->m_meterStarts[i], end = m * record->m_meterEnds[i];
            block->m_meterStarts.push_back(start);
            block->m_meterEnds.push_back(end);
            block->m_totalMeterLength += start.distanceTo(end);
        }
    }
    // This comes after the meter lines because the EVALUATE text must have the last word on the
    // metered flag.
    if (!readAttributes(instance, *block)) return nullptr;
    return block.release();
}

}  // namespace

// The CObject base cannot be copied, so it is built anew and the members are copied by hand; this
// lets a std::vector hold assignments by value. A new member has to be added both here and in the
// assignment operator.
CFlaechenZuordnung::CFlaechenZuordnung(const CFlaechenZuordnung& other)
    : CObject(), m_groupName(other.m_groupName), m_groupColor(other.m_groupColor),
      m_palletCount(other.m_palletCount), m_length(other.m_length), m_share(other.m_share) {}

CFlaechenZuordnung& CFlaechenZuordnung::operator=(const CFlaechenZuordnung& other) {
    m_groupName = other.m_groupName;
    m_groupColor = other.m_groupColor;
    m_palletCount = other.m_palletCount;
    m_length = other.m_length;
    m_share = other.m_share;
    return *this;
}

CBlockList::~CBlockList() { deleteAll(); }

// Elements are deleted as CObject, whose virtual destructor lets one list class serve block
// objects and definition records alike. Pointers taken from the list earlier are invalid
// afterwards.
void CBlockList::deleteAll() {
    while (!IsEmpty()) delete RemoveHead();
}

CBlockList& furnitureBlockList() {
    static CBlockList blocks;
    return blocks;
}

CBlockList& furnitureDefinitionList() {
    static CBlockList definitions;
    return definitions;
}

// Block objects hold copies of their record's data and no pointer to it, so the two lists can be
// emptied in either order.
void clearFurnitureBlockLists() {
    furnitureBlockList().deleteAll();
    furnitureDefinitionList().deleteAll();
}

// The ids already in the array stay. A sentinel in the list would add its null id.
void getFurnitureBlockIds(AcDbObjectIdArray& ids) {
    const CBlockList& blocks = furnitureBlockList();
    for (POSITION pos = blocks.GetHeadPosition(); pos != nullptr;)
        ids.append(static_cast<const CBlockObject*>(blocks.GetNext(pos))->m_referenceId);
}

CBlockDefinition* readBlockDefinition(const AcDbObjectId& blockId) {
    CString blockName;
    // The entity ids are copied so that the block is closed again before its entities are opened
    // one by one.
    std::vector<AcDbObjectId> entities;
    {
        AcDbObjectPointer<AcDbBlockTableRecord> block(blockId, AcDb::kForRead);
        if (block.openStatus() != Acad::eOk) return nullptr;
        ACHAR* name = nullptr;
        block->getName(name);
        blockName = name != nullptr ? name : L"";
        // The name is allocated for the caller, who frees it; freeing null does nothing.
        std::free(name);
        entities = block->entityIds();
    }

    auto record = std::make_unique<CBlockDefinition>();
    bool anyAttribute = false, furnType = false, evaluate = false;
    int meterLines = 0;
    for (const AcDbObjectId& id : entities) {
        AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
        // An entity that cannot be opened is skipped and does not spoil the rest of the block.
        if (entity.openStatus() != Acad::eOk) continue;
        if (AcDbHatch::cast(entity.object()) != nullptr) {
            // Each further hatch replaces the one before, so the last one stays.
            record->m_hatchId = id;
        } else if (const AcDbLine* line = AcDbLine::cast(entity.object())) {
            ACHAR* layer = entity->layer();
            if (layer != nullptr && ::wcscasecmp(layer, kMeterLineLayer) == 0) {
                ++meterLines;
                record->m_meterStarts.push_back(line->startPoint());
                record->m_meterEnds.push_back(line->endPoint());
            }
            std::free(layer);
        } else if (const AcDbAttributeDefinition* attdef = AcDbAttributeDefinition::cast(entity.object())) {
            anyAttribute = true;
            const CString tag(attdef->tagConst());
            if (sameNoCase(tag, kFurnType)) furnType = true;
            else if (sameNoCase(tag, kEvaluate)) evaluate = true;
            else if (sameNoCase(tag, kFactor)) record->m_hasFactor = true;
            else record->m_attributeTags.push_back(tag);
        }
    }
    // Only FURN_TYPE and EVALUATE are required; a missing FACTOR leaves m_hasFactor false.
    if (!anyAttribute || !furnType || !evaluate) return nullptr;
    // A meter line that was found but could not be read leaves the block out.
    if (meterLines > 0 && record->m_meterStarts.empty()) return nullptr;
    record->m_blockId = blockId;
    record->m_name = blockName;
    record->m_hasMeterLine = meterLines > 0;
    record->m_meterLineCount = static_cast<int>(record->m_meterStarts.size());
    return record.release();
}

int collectFurnitureBlocks(CStringList& furnitureTypes, CStringArray& attributeTags, AcDbObjectId definitionFilter,
                           AcDbDatabase* database) {
    CBlockList& blocks = furnitureBlockList();
    AcDbDatabase* db = database != nullptr ? database : acdbHostApplicationServices()->workingDatabase();
    // Without a drawing or its model space nothing is collected.
    if (db == nullptr) return 0;
    std::vector<AcDbObjectId> entities;
    {
        AcDbObjectPointer<AcDbBlockTableRecord> model(db->modelSpaceId(), AcDb::kForRead);
        if (model.openStatus() != Acad::eOk) return 0;
        entities = model->entityIds();
    }

    for (const AcDbObjectId& id : entities) {
        CBlockObject* block = nullptr;
        // An object that is not a multi-view block reference fails to open as one and is passed
        // over. The reference stays open only while it is evaluated.
        if (AcDbObjectPointer<AecDbMvBlockRef> ref(id, AcDb::kForRead);
            ref.openStatus() == Acad::eOk && ref->hasAttributeData() &&
            (definitionFilter.isNull() || ref->mvBlockDefId() == definitionFilter))
            block = evaluateReference(*ref, attributeTags);
        if (block == nullptr) continue;
        // The search is case-sensitive, as the group comparison is, so "Shelf" and "SHELF" are two
        // types.
        if (furnitureTypes.Find(block->m_furnType) == nullptr) furnitureTypes.AddTail(block->m_furnType);
        blocks.AddTail(block);
    }
    return static_cast<int>(blocks.GetCount());
}

// A metered "Shelf" without a factor gives "ShelfAN". Within one type the letters put metered
// blocks before counted ones, and those with a factor before those without.
CString furnitureGroupKey(const CBlockObject& block) {
    return block.m_furnType + (block.m_metered ? L"A" : L"B") + (block.m_hasFactor ? L"J" : L"N");
}

// The factor's value is not compared, only whether there is one. Attributes in a different order
// make a different group.
bool isSameFurnitureGroup(const CBlockObject& a, const CBlockObject& b) {
    return a.m_furnType == b.m_furnType && a.m_metered == b.m_metered && a.m_hasFactor == b.m_hasFactor &&
           a.m_attributeTags == b.m_attributeTags && a.m_attributeValues == b.m_attributeValues;
}

namespace {

// -1, 0 or 1 by the number of texts, then the first differing text (case-sensitive).
int compareTexts(const std::vector<CString>& a, const std::vector<CString>& b) {
    // Comparing the counts first keeps the loop below inside both vectors; one text "b" comes
    // before the two texts "a", "a".
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (const int c = a[i].Compare(b[i]); c != 0) return c < 0 ? -1 : 1;
    return 0;
}

}  // namespace

// The two flag letters always end the key, so equal keys mean equal type and flags. Two blocks of
// which neither is less are therefore of the same group, and the sort brings each group together.
bool isFurnitureGroupLess(const CBlockObject& a, const CBlockObject& b) {
    if (const int c = furnitureGroupKey(a).Compare(furnitureGroupKey(b)); c != 0) return c < 0;
    if (const int c = compareTexts(a.m_attributeValues, b.m_attributeValues); c != 0) return c < 0;
    return compareTexts(a.m_attributeTags, b.m_attributeTags) < 0;
}

void sortFurnitureBlocks(CObList& blocks) {
    // A list of n blocks is in order after at most n - 1 passes, so the limit is never what ends
    // the sorting too early.
    const int passes = static_cast<int>(blocks.GetCount()) + 10;
    // Both sides carry the extra 10, so the block count itself is compared: 91 blocks show the
    // meter, 90 do not.
    const bool meter = passes > kProgressAbove + 10;
    if (meter) acedSetStatusBarProgressMeter(melvorText(40), 0, passes);
    for (int pass = 0; pass < passes; ++pass) {
        if (meter) acedSetStatusBarProgressMeterPos(pass);
        bool exchanged = false;
        POSITION pos = blocks.GetHeadPosition();
        while (pos != nullptr) {
            POSITION first = pos;
            // GetNext moves pos on to the neighbour, so first and pos are now an adjacent pair;
            // null means that first was the last element.
            blocks.GetNext(pos);
            if (pos == nullptr) break;
            auto* a = static_cast<CBlockObject*>(blocks.GetAt(first));
            auto* b = static_cast<CBlockObject*>(blocks.GetAt(pos));
            // Blocks of the same group are not exchanged and keep their order. Only the pointers
            // change places, the list positions stay valid. C, A, B becomes A, B, C in the first
            // pass, and the second finds nothing to exchange.
            if (!isSameFurnitureGroup(*a, *b) && isFurnitureGroupLess(*b, *a)) {
                blocks.SetAt(first, b);
                blocks.SetAt(pos, a);
                exchanged = true;
            }
        }
        if (!exchanged) break;
    }
    if (meter) acedRestoreStatusBar();
}

// A missing tag and an attribute with an empty text give the same empty result.
CString getAttributeValue(const CBlockObject& block, const CString& tag) {
    for (std::size_t i = 0; i < block.m_attributeTags.size(); ++i)
        if (block.m_attributeTags[i].CompareNoCase(tag) == 0) return block.m_attributeValues[i];
    return CString();
}

// The caller owns the object until it is appended to a CBlockList. Its assignment vector is empty
// although the count is 1, so the count must not be used to index it.
CBlockObject* newSentinelBlock() {
    auto* sentinel = new CBlockObject();
    sentinel->m_name = kSentinelName;
    sentinel->m_furnType = kSentinelName;
    sentinel->m_assignmentCount = 1;
    return sentinel;
}
