// Furniture blocks of the retail edition: the multi-view block references of model space that are
// marked for evaluation, read into block objects (furniture type, counted or metered, factor,
// further attributes, placement and meter lines in world coordinates), kept in two module-wide
// lists (the block objects and a cache of the block definitions they come from), and ordered so
// that equal furniture lies together. Every furniture evaluation starts here.
//
// A block definition record is read from a view block that defines the attributes FURN_TYPE and
// EVALUATE; its lines on the layer "METER_LINE" are its meter lines. A reference is counted
// ("CT") or metered ("M") by its EVALUATE text; any other text leaves it out.
#pragma once

#include <vector>

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "AcGeScale3d.h"
#include "AcGeVector3d.h"
#include "CObject.h"
#include "CString.h"
#include "collArray.h"
#include "collList.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

class AcDbDatabase;
class AcGeMatrix3d;

// What the evaluation needs of one block table record (a view block).
class MELVOR_EXPORT CBlockDefinition : public CObject {
public:
    AcDbObjectId m_blockId;
    // The last hatch among the block's entities; null when there is none.
    AcDbObjectId m_hatchId;
    // The block's name; the collection replaces it with the name of the multi-view block
    // definition whose reference first caused the record to be read.
    CString m_name;
    bool m_hasFactor = false;
    bool m_hasMeterLine = false;
    int m_meterLineCount = 0;
    // Ends of the meter lines in block coordinates; index i of both belongs to line i.
    std::vector<AcGePoint3d> m_meterStarts, m_meterEnds;
    // Tags of the attribute definitions other than FURN_TYPE, EVALUATE and FACTOR, in the
    // order of the block's entities.
    std::vector<CString> m_attributeTags;
};

// One assignment of a block to an area group.
class MELVOR_EXPORT CFlaechenZuordnung : public CObject {
public:
    CFlaechenZuordnung() = default;
    CFlaechenZuordnung(const CFlaechenZuordnung& other);
    CFlaechenZuordnung& operator=(const CFlaechenZuordnung& other);

    CString m_groupName;
    int m_groupColor = 0;
    int m_palletCount = 0;  // used by the CSV accumulators only
    // The part of the block's meter length in the group (a counted block: its total meter length).
    double m_length = 0.0;
    // m_length divided by the block's total meter length (1.0 for a counted block).
    double m_share = 0.0;
};

// One evaluated multi-view block reference.
class MELVOR_EXPORT CBlockObject : public CObject {
public:
    AcDbObjectId m_referenceId;
    AcDbObjectId m_blockId;  // the view block's block table record
    CString m_name;          // the name of the definition record
    CString m_furnType;
    bool m_metered = false;  // "M"; false: counted ("CT")
    bool m_hasFactor = false;
    double m_factor = 1.0;
    AcGePoint3d m_position;
    int m_meterLineCount = 0;
    int m_mainGroupColor = 0;
    // Meter line ends in world coordinates.
    std::vector<AcGePoint3d> m_meterStarts, m_meterEnds;
    // The reference's attributes without FURN_TYPE, FACTOR and EVALUATE, in its order.
    std::vector<CString> m_attributeTags, m_attributeValues;
    double m_totalMeterLength = 0.0;
    int m_assignmentCount = 0;
    std::vector<CFlaechenZuordnung> m_assignments;
    CString m_mainGroupName;
    AcGeScale3d m_scale;
    AcGeVector3d m_viewBlockOffset;
    double m_rotation = 0.0;  // radians about the z axis
};

// A list of block objects or block definition records that deletes the elements it still holds
// when it is destroyed.
class MELVOR_EXPORT CBlockList : public CObList {
public:
    CBlockList() = default;
    ~CBlockList();
    // Deletes every element and empties the list.
    void deleteAll();
};

// The module-wide lists: the collected block objects and the cache of definition records. They
// live from library load to unload; each evaluation clears them before it collects.
MELVOR_EXPORT CBlockList& furnitureBlockList();
MELVOR_EXPORT CBlockList& furnitureDefinitionList();

// Appends the evaluated references of the database's model space (null: the working database)
// to the module-wide block list and returns the number of block objects the list holds then. A
// non-null filter takes only references of that multi-view block definition. New furniture types
// are appended to furnitureTypes, the further attribute tags of each definition record read for
// the first time to attributeTags (exact comparison, each once). 0 when the database or its model
// space cannot be had.
MELVOR_EXPORT int collectFurnitureBlocks(CStringList& furnitureTypes, CStringArray& attributeTags,
                                         AcDbObjectId definitionFilter, AcDbDatabase* database);
// A new record (the caller's) of the block, or null when it is no evaluation block: no attribute
// definitions, not both FURN_TYPE and EVALUATE, or meter lines none of which can be read.
MELVOR_EXPORT CBlockDefinition* readBlockDefinition(const AcDbObjectId& blockId);
// Deletes the elements of both module-wide lists and empties them.
MELVOR_EXPORT void clearFurnitureBlockLists();
// Appends the reference id of every collected block object, in list order.
MELVOR_EXPORT void getFurnitureBlockIds(AcDbObjectIdArray& ids);

// The furniture group key: the type, then "A" (metered) or "B" (counted), then "J" (with a
// factor) or "N".
MELVOR_EXPORT CString furnitureGroupKey(const CBlockObject& block);
// Equal type (exact), metered and factor flags, attribute tags and attribute values (in order).
MELVOR_EXPORT bool isSameFurnitureGroup(const CBlockObject& a, const CBlockObject& b);
// A strict order: the group key, then the number of attribute values, then the first differing
// value, then the first differing tag (all case-sensitive).
MELVOR_EXPORT bool isFurnitureGroupLess(const CBlockObject& a, const CBlockObject& b);
// Orders the block objects in place by exchanging neighbours, at most size + 10 passes; for more
// than 90 blocks a progress meter (text 40) runs on the status bar.
MELVOR_EXPORT void sortFurnitureBlocks(CObList& blocks);
// The value of the first attribute whose tag equals `tag` without regard to case; empty when none.
MELVOR_EXPORT CString getAttributeValue(const CBlockObject& block, const CString& tag);

// The placement of the block's view block: translation by the position, rotation about z by the
// rotation, translation by the view block offset, scaling by the scale factors.
AcGeMatrix3d furnitureBlockTransform(const CBlockObject& block);
// The name of a multi-view block definition (its key in the dictionary that holds it); false
// when the definition or its dictionary cannot be opened.
bool mvBlockDefName(AcDbObjectId defId, CString& name);

// The block object with the name and type that close the evaluations' loops over sorted lists
// ("99999999999999999999", one assignment counted); appended at a list's end, deleted when the
// lists are cleared.
CBlockObject* newSentinelBlock();
