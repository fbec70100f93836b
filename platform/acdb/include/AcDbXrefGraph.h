// External references of a drawing as the host sees them: the reference graph of a host drawing
// and attaching a drawing file as an external-reference block.
//
// The graph holds the host drawing as its first node (named after its file, without folder and
// extension; "" for a drawing never saved) and one node per external-reference block of its block
// table, in table order, named as the block. References nested inside referenced drawings are not
// followed: the blocks of this database only know their own file.
#pragma once

#include <string>
#include <vector>

#include "AcDbObjectId.h"
#include "acadstrc.h"
#include "adsdef.h"

class AcDbDatabase;

class AcDbXrefGraphNode {
public:
    AcDbXrefGraphNode(const ACHAR* name, AcDbObjectId blockId) : m_name(name ? name : L""), m_blockId(blockId) {}
    const ACHAR* name() const { return m_name.c_str(); }
    // The external-reference block; null for the host drawing's own node.
    AcDbObjectId btrId() const { return m_blockId; }

private:
    std::wstring m_name;
    AcDbObjectId m_blockId;
};

class AcDbXrefGraph {
public:
    int numNodes() const { return static_cast<int>(m_nodes.size()); }
    AcDbXrefGraphNode* xrefNode(int index);
    // The first node of that name, compared without regard to case; null when there is none.
    AcDbXrefGraphNode* xrefNode(const ACHAR* name);
    AcDbXrefGraphNode* hostDwg() { return xrefNode(0); }
    void reset() { m_nodes.clear(); }
    void addNode(const ACHAR* name, AcDbObjectId blockId) { m_nodes.emplace_back(name, blockId); }

private:
    std::vector<AcDbXrefGraphNode> m_nodes;
};

// The graph of the drawing (see above); eNullObjectPointer for null. `includeGhosts` is accepted:
// a database keeps no references that were detached.
Acad::ErrorStatus acdbGetHostDwgXrefGraph(AcDbDatabase* pHostDwg, AcDbXrefGraph& graph, bool includeGhosts = false);

// Adds an external-reference block named `blockName` that refers to the drawing file `xrefPath`
// (kept as given; the file is not read here, so its entities appear when a host loads the drawing
// and reloads the reference). eDuplicateRecordName when the block table has a block of that name,
// eInvalidInput for an empty name or path.
Acad::ErrorStatus acdbAttachXref(AcDbDatabase* pHostDb, const ACHAR* xrefPath, const ACHAR* blockName,
                                 AcDbObjectId& xrefBlkId);
