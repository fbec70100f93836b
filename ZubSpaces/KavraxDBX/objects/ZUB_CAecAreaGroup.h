// ZUB_CAecAreaGroup: one AEC area group (an AEC zone) with its tree. A group holds member groups
// and member areas (AEC spaces and areas) in two lists; the groups of a drawing form trees. The
// floor-area classes of a building are such a tree: the gross floor area group (BGF) holds the
// construction floor area group (KGF) and the net floor area group (NGF), which holds the usage
// groups with the rooms' areas.
//
// Every operation opens the objects it needs and closes them again. The drawing's list of groups
// comes from the spaces application (its export "ZUB_GetAllAreaGroups") and only while it is
// attached to the run-time object: without it roots, parents, the clean-up of addChild and the
// floor-area search find nothing.
#pragma once

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "CString.h"
#include "commctrl.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class AcDbDatabase;
class AecGeProfile;
class CTreeCtrl;
class CWnd;

class KAVRAXDBX_EXPORT ZUB_CAecAreaGroup {
public:
    ZUB_CAecAreaGroup();
    // Opens the group for read (erased too when `openErased` is not 0, in every operation).
    ZUB_CAecAreaGroup(const AcDbObjectId& id, int openErased);
    virtual ~ZUB_CAecAreaGroup() = default;

    int getbInitIsOk() const { return bInitIsOk; }
    // Empty when the group cannot be opened.
    CString getName() const;
    // The name of the group's style; empty when it has none.
    CString getStyleName() const;
    // The group's area (the sum of its areas and of its member groups). `flag` and `profile`
    // change nothing. 1 on success.
    int getArea(double& area, int flag, AecGeProfile* profile) const;
    // The member groups in order, each followed by its own children when `recursive`, then the
    // member areas unless `groupsOnly`. Not recursive: `ids` is emptied first. 1 when the group
    // opens.
    int getAllChilds(AcDbObjectIdArray& ids, int groupsOnly, int recursive) const;
    // Makes the group or area `id` a member; a former parent in the trees above this group gives
    // it up first. 1; 0 when the area could not be added.
    int addChild(const AcDbObjectId& id);
    // Takes `id` out of the group when the group is its direct parent. Always 1.
    int removeChild(const AcDbObjectId& id);
    // Appends, each once, the bounding walls of the rooms whose spaces lie in this group or its
    // member groups. 1 when the group opens.
    int getArrayWalls(AcDbObjectIdArray& walls) const;

    // The room whose space is `area` (lookup kind 23), else the room whose partial space has
    // `area` among its AEC areas; null when none.
    static AcDbObjectId findRoomOfArea(const AcDbObjectId& area, AcDbDatabase* pDb);

    // The drawing's groups as the spaces application recorded them: `ids` replaced, 1; 0 (and
    // `ids` unchanged) without the application.
    static int getAllGroupsFromDwg(AcDbObjectIdArray& ids, AcDbDatabase* pDb);
    // The groups of the model space (null: the working drawing) in drawing order; 1 when the
    // spaces application gave an iterator.
    static int findAllGroupsFromDwg(AcDbObjectIdArray& ids, AcDbDatabase* pDb);
    // The root of every tree of the drawing, each once.
    static int getAllRoots(AcDbObjectIdArray& ids, AcDbDatabase* pDb);
    // The first group of `groups` that is a direct parent of `id` (null when none). Always 1.
    static int getParentOf(const AcDbObjectId& id, const AcDbObjectIdArray& groups, AcDbObjectId& parent);
    static int getParentOf(const AcDbObjectId& id, AcDbObjectId& parent);
    // Every group of `groups` that is a direct parent of `id`. Always 1.
    static int getAllParentsOf(const AcDbObjectId& id, const AcDbObjectIdArray& groups, AcDbObjectIdArray& parents);
    // The top of the tree above `id`: the id itself when it has no parent.
    static int getRootOf(const AcDbObjectId& id, const AcDbObjectIdArray& groups, AcDbObjectId& root);
    static int getRootOf(const AcDbObjectId& id, AcDbObjectId& root);
    // The root of the tree of every direct parent of `id`, each once; a parent that is a root
    // counts with itself. Always 1.
    static int getAllRootsOf(const AcDbObjectId& id, const AcDbObjectIdArray& groups, AcDbObjectIdArray& roots);
    // `id` itself when it is a group named exactly `name`, else the first such group above it.
    // 0 when there is none or the id is null.
    static int findParentByName(const AcDbObjectId& id, const CString& name, const AcDbObjectIdArray& groups,
                                AcDbObjectId& found);
    // From an area or group of the NGF tree: the NGF group (named as the room settings' net floor
    // area name), its parent BGF and the other member group of BGF, KGF. 1 when all three exist.
    static int getBgfKgfNgfFrom(const AcDbObjectId& id, AcDbObjectId& bgf, AcDbObjectId& kgf, AcDbObjectId& ngf);
    // Of a root with exactly two member groups: the one without member groups is KGF, the other
    // NGF. 1 when both were found.
    static int getKgfNgfFromRoot(const AcDbObjectId& root, AcDbObjectId& kgf, AcDbObjectId& ngf);
    // Fills a list box (`kind` 0) or combo box: with `flag` 0 the gross floor area group of the
    // working drawing and its member groups below it, indented by three blanks per level; else
    // the roots of `pDb`. Item data: the group's id (asOldId). 1 when the control was filled.
    static int fillListBox(CWnd* window, int kind, AcDbDatabase* pDb, int& flag);
    // Empties the tree and inserts the group with its member groups; the group's item, or null.
    static HTREEITEM fillTreeCtrl(CTreeCtrl* tree, const AcDbObjectId& group);

protected:
    // 1 when `id` is among the member areas (`isArea`) or member groups of this group.
    int isParentOf(const AcDbObjectId& id, int isArea) const;
    // The group that holds `id` in the tree of `root`: for a group its parent, whatever the root.
    static AcDbObjectId findParentOf(const AcDbObjectId& id, const AcDbObjectId& root);
    static int fillListBox(CWnd* window, const AcDbObjectId& group, int level, int kind, int& flag);
    HTREEITEM putIntoTreeCtrl(CTreeCtrl* tree, HTREEITEM parent) const;

private:
    // An area (an AEC space, erased ones too) as opposed to a group.
    static int isChildAnArea(const AcDbObjectId& id);
    void init();

    int bInitIsOk = 0;
    AcDbObjectId id;
    AcDbDatabase* pDb = nullptr;  // the group's database, not owned
    int bOpenErased = 0;
};
