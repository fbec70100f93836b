// Room stamps as AEC mv blocks: ZUB_CMvBLockDef finds or builds the definition for a list of
// stamp block names (one per scale index 0 = 1:50, 1 = 1:100, 2 = 1:200) and tells which stamp
// representation the current display configuration shows; ZUB_CMvBLockRef inserts a reference,
// reads and changes its attribute texts and width factors, writes its back link to the room and
// measures the stamp. Plain stack objects; what they create belongs to the drawing.
//
// A definition is named "$" + each non-empty block name in index order ("$A$C" for A, "", C);
// every room with the same names shares it. The view built for entry i belongs to the stamp
// representation of scale index i.
#pragma once

#include <memory>

#include "AcDbArrays.h"
#include "AcDbExtents.h"
#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "CString.h"
#include "collArray.h"
#include "collList.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class AcDbDatabase;
class AecDbMvBlockRef;
class QuorvelSpaceBase;

class KAVRAXDBX_EXPORT ZUB_CMvBLockDef {
public:
    // The working drawing, no name, no definition.
    ZUB_CMvBLockDef();
    // A null drawing means the working drawing.
    ZUB_CMvBLockDef(const CString& name, AcDbDatabase* db);
    ZUB_CMvBLockDef(const ZUB_CMvBLockDef& other);
    ZUB_CMvBLockDef& operator=(const ZUB_CMvBLockDef& other);
    virtual ~ZUB_CMvBLockDef();

    // 1 when the drawing's dictionary of mv block definitions can be reached.
    int getbInitIsOk() const { return bInitOk; }
    AcDbObjectId getIdBlockDef() const { return idBlockDef; }
    AcDbDatabase* database() const { return m_database; }
    // Whether the drawing holds a definition of that name; 0 when not initialised.
    int exists(const CString& name);
    // Finds or builds the definition of the block names (one per scale index; empty: none for
    // that scale). 0 for no names, a name of 256 characters or more, a block that cannot be
    // found as a file or in the drawing, or a definition that gets no view.
    int create(const CStringArray& blockNames);

    // The scale index of the stamp representation the working drawing's current configuration
    // uses for mv block references; -1 when it uses none.
    static int getIndexCurScaleKavrin();
    // The three stamp representations of the drawing in scale order (a slot stays null when the
    // drawing has none of that class); 0 and an empty list when one cannot be opened.
    static int buildUpDispRepArrayForKavrin(AcDbObjectIdArray& ids, AcDbDatabase* db);

private:
    // Stands for the drawing's dictionary of definitions; one per wrapper, shared by its copies.
    struct Dictionary;

    int bInitOk = 0;
    CString name;
    AcDbDatabase* m_database = nullptr;  // not owned
    AcDbObjectId idBlockDef;
    std::shared_ptr<Dictionary> dictionary;
};

class KAVRAXDBX_EXPORT ZUB_CMvBLockRef {
public:
    ZUB_CMvBLockRef();
    // Wraps an existing reference.
    explicit ZUB_CMvBLockRef(const AcDbObjectId& refId);
    // Prepares a new reference of the definition.
    explicit ZUB_CMvBLockRef(const ZUB_CMvBLockDef& def);
    ZUB_CMvBLockRef(const ZUB_CMvBLockRef&) = default;
    ZUB_CMvBLockRef& operator=(const ZUB_CMvBLockRef&) = default;
    virtual ~ZUB_CMvBLockRef();

    AcDbDatabase* database() const { return m_database; }
    AcDbObjectId getIdBlockRef() const { return idBlockRef; }
    void setIdBlockRef(const AcDbObjectId& id) { idBlockRef = id; }

    // Inserts the reference into model space at the point, turned as the current UCS's x axis.
    int insertAt(const AcGePoint3d& pt);
    // Writes the back link to the room (handle and three offsets) and attaches the room's block
    // reactor. A link that names this room already keeps its offsets; a new stamp, a missing or
    // foreign link starts with zero offsets. A null room: 1, nothing done.
    int addReactors(const QuorvelSpaceBase* room) const;
    // Tags, texts and width factors as ZUB_CBlockAttrib records (owned by the caller), each tag
    // once (without regard to case), the first view instance that holds it winning.
    int GetAttributListe(CObList& list) const;
    // Sets the text of the attribute `tag` in every view instance.
    int ChangeOneAttribut(const CString& tag, const CString& text) const;
    // The width factor of every attribute of view instance `viewIndex`.
    int setWidthFactor(const int& viewIndex, const double& factor) const;
    // The extents of the stamp texts as the active stamp representations draw them.
    int getGeomExtents(AcDbExtents& ext, QuorvelSpaceBase* room);

private:
    // Empty attribute prompts become the tags.
    static void setAttribPrompts(AecDbMvBlockRef* ref);

    int bInitOk = 0;
    AcDbObjectId idBlockDef;
    AcDbObjectId idBlockRef;
    AcDbDatabase* m_database = nullptr;  // not owned
};
