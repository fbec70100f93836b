// QuorvelSpaceGroup: a node of a room hierarchy (building, storey, apartment...), whose children
// (base object-id array 0) are rooms and further nodes; its parent is base object id 2. The
// room base with the node's own member store (placed flag and stamp position, the numbering state
// of the children, the children kept in the external room-book database with their values and
// symbol places, the external parent's symbol per stamp scale), the transient connection lists,
// the class-wide values of a running grip edit, its polyline reactor, the membership operations
// that keep the tree free of cycles, filing with the version upgrade, audit and listing; the sums
// over its children (QuorvelSpaceGroup_sums.cpp), its connection lines to them
// (QuorvelSpaceGroup_draw.cpp) and the grips that rearrange the tree (QuorvelSpaceGroup_grips.cpp).
//
// Registered as "ARCH_SPACEGROUP" under the parent QuorvelSpaceBase. Own part after the base
// part: DWG Int16 object version 9, the own member store, for copy and undo filers the children's
// centres, the connection end points, the connection start points and the own id (soft pointer);
// DXF 100 "ARCHCSPACEGROUP", 70 object version, the own member store, 330 the node's own id.
#pragma once

#include <vector>

#include "AcGeArrays.h"
#include "QuorvelSpaceBase.h"

class ArchCHierarchiebezeichnung;
class QuorvelPolyReact;

class KAVRAXDBX_EXPORT QuorvelSpaceGroup : public QuorvelSpaceBase {
public:
    ACRX_DECLARE_MEMBERS(QuorvelSpaceGroup);

    static constexpr Adesk::Int16 kCurrentVersion = 9;

    enum eIntMember { kSymbolPlaced = 0, kIntCount };
    enum ePoint3dMember { kPtPosition = 0, kPointCount };
    enum eIntArrayMember { kNumberInfo = 0, kChildOfDbNumbers, kIntArrayCount };
    enum eDoubleArrayMember { kChildOfDbArea = 0, kChildOfDbPerimeter, kChildOfDbVolume, kDoubleArrayCount };
    enum ePoint3dArrayMember { kChildOfDbPositions = 0, kMdbParentPositions, kPoint3dArrayCount };
    // Numbering state of a child: its number is a duplicate (0) or unique (1) among its siblings.
    enum eNumberInfo : int { kDoppelt = 0, kEindeutig = 1 };

    QuorvelSpaceGroup();
    explicit QuorvelSpaceGroup(const QuorvelSpaceGroup* other);
    ~QuorvelSpaceGroup() override;
    QuorvelSpaceGroup& operator=(const QuorvelSpaceGroup& other);

    // The node's own members (the base's members keep their own accessors); setters notify.
    using QuorvelSpaceBase::getIntMember;
    using QuorvelSpaceBase::setIntMember;
    using QuorvelSpaceBase::getPoint3dMember;
    using QuorvelSpaceBase::setPoint3dMember;
    using QuorvelSpaceBase::getIntArrayMember;
    using QuorvelSpaceBase::getStdMember;
    using QuorvelSpaceBase::setFromStdMember;
    int getIntMember(eIntMember index) const { return m_group.getIntMember(index); }
    void setIntMember(eIntMember index, int value) { m_group.setIntMember(index, value, 1); }
    AcGePoint3d getPoint3dMember(ePoint3dMember index) const { return m_group.getPoint3dMember(index); }
    void setPoint3dMember(ePoint3dMember index, const AcGePoint3d& p) { m_group.setPoint3dMember(index, p, 1); }
    AcDbIntArray getIntArrayMember(eIntArrayMember index) const { return m_group.getIntArrayMember(index); }
    const ZUB_CStdMember& getGroupStdMember() const { return m_group; }
    void setFromGroupStdMember(const ZUB_CStdMember& member) { m_group = member; }

    AcDbIntArray getArrayNumberInfo() const { return m_group.getIntArrayMember(kNumberInfo); }
    void setArrayNumberInfo(const AcDbIntArray& info) { m_group.setIntArrayMember(kNumberInfo, info, 1); }
    // Entry i; 0 outside the list.
    int getNumberInfo(int i) const;
    // Stores only inside the list and for a changed value.
    void setNumberInfo(int i, int value);
    AcGePoint3dArray getPtArrayChildOfDB() const { return m_group.getPoint3dArrayMember(kChildOfDbPositions); }
    void setPtArrayChildOfDB(const AcGePoint3dArray& points) {
        m_group.setPoint3dArrayMember(kChildOfDbPositions, points, 1);
    }
    AcDbIntArray getChildOfDBNumbers() const { return m_group.getIntArrayMember(kChildOfDbNumbers); }
    // The external parent's symbol for a stamp scale index: 1 with the point when it is placed
    // (not the origin); 0 outside the three variants or when not placed.
    int getPositionOfMdbParentSymb(int variant, AcGePoint3d& point) const {
        return getPositionOfMdbParentSymbAtIndex(variant, point);
    }
    int setPositionOfMdbParentSymb(int variant, const AcGePoint3d& point) {
        return setPositionOfMdbParentSymbAtIndex(variant, point);
    }
    int getPositionOfMdbParentSymbAtIndex(int i, AcGePoint3d& point) const;
    // 1 when i is one of the variants (stored), else 0.
    int setPositionOfMdbParentSymbAtIndex(int i, const AcGePoint3d& point);

    // The boundary polyline (first entry of base object-id array 1) and the deduction polylines.
    AcDbObjectId getIdPolyline() const;
    void setIdPolyline(const AcDbObjectId& id);
    AcDbObjectIdArray getIdArrayAbzugPolylinien() const;
    // Nothing without a boundary polyline.
    void setIdArrayAbzugPolylinien(const AcDbObjectIdArray& ids);
    QuorvelPolyReact* getpPolyReact() const { return m_polyReactor; }
    // Attaches the node's polyline reactor to the entity `id` (add) or detaches it. 1.
    int addOrRemovePolyReactor(const AcDbObjectId& id, int add);

    // Class-wide values: the position of the next new node's stamp, and the state of a running
    // grip edit (what to append, which connection was taken away).
    static void setPositionForHier(const AcGePoint3d& point);
    static AcGePoint3d getPositionForHier();
    static AcDbObjectId getIdToAppend();
    static void setIdToAppend(const AcDbObjectId& id);
    static AcGePoint3d getPosToAppend();
    static void setPosToAppend(const AcGePoint3d& point);
    static double getdRadiusToAppend();
    static void setdRadiusToAppend(double radius);
    static int getiIndexToRemove();
    static void setiIndexToRemove(int index);
    static int getbNeedPointUpdate();
    static void setbNeedPointUpdate(int flag);
    static void append(const AcDbObjectId& id, const AcGePoint3d& position, double radius);
    static void remove(const AcDbObjectId& id, const AcGePoint3d& position);

    // ---- membership ------------------------------------------------------------------------
    // Adds a room or node without parent as the last child (node open for write): 1 when added,
    // for an existing child and for the node itself (nothing changed); 0 for an object with
    // another parent (in the drawing or the external database) and for an ancestor of this node.
    int HinzuObjekte(const AcDbObjectId& id);
    // Each id in order; 1 (requires write access).
    int HinzuObjekte(const AcDbObjectIdArray& ids);
    // Adds the room, else the node, that owns the object (its stamp, outline, data object...)
    // when it has no parent. 1, also when nothing owns it; 0 (reported) for a failed lookup.
    int Hinzu(const AcDbObjectId& id);
    int Hinzu(const AcDbObjectIdArray& ids);
    // Removes a child and clears its parent link (node open for write). 1.
    int EntferneObjekte(const AcDbObjectId& id);
    // Puts back a child whose parent link names this node: an unerased child, called by the
    // child itself while it is open. 1.
    int appendLinkedChild(const AcDbObjectId& id);
    int EntferneObjekte(const AcDbObjectIdArray& ids);
    void removeAtIndex(int index);
    // Adds every object of the family ("ZUB_RAUM", "ZUB_HIER") without any parent; 0 when the
    // node cannot be made writable.
    int selectChildrenAllPossible(const CString& key);
    // Lets the user select objects and adds their owners; 0 when nothing was selected.
    int selectChildrenByBlock();
    // The node of `pDb` that refers to `id` in the roles of `kind` (null when none). 1.
    static int FindById(const AcDbObjectId& id, AcDbObjectId& nodeId, int kind, AcDbDatabase* pDb);
    // flag = 1 when `id` is this node or one of its ancestors, else 0.
    int checkRecursiveHierarchie(const AcDbObjectId& id, int& flag) const;
    // Every node and room below this node: the direct children first, then the subtrees of the
    // child nodes in order; each once. 1.
    int getAllDependentChilds(AcDbObjectIdArray& ids) const;
    // Queues the stamp texts of every descendant (their room-book number paths contain this node).
    void RaumbuchnummerChanged() override;
    // Recomputes the numbering state of the children (node open for write).
    void numberCheck();
    // Erasing clears the children's parent links, unerasing links them again (a child that has
    // got another parent meanwhile stays with it); the base part in between. 1.
    int LoescheObjekt(int eraseFlag) override;

    // Children kept in the external room-book database, by their numbers: 0 for a listed number
    // (add) or an unlisted one (remove, change values), else 1.
    int HinzuChildOfDB(unsigned int number, double netArea, double perimeter, double volume);
    int EntferneChildOfDB(unsigned int number);
    int setValuesOfChildOfDB(unsigned int number, double netArea, double perimeter, double volume);

    // ---- the base's operations ----------------------------------------------------------------
    int addToPrefsArray(AcDbDatabase* pDb) override;
    int removeFromPrefsArray(AcDbDatabase* pDb) override;
    // Hatches the children (not the node) through the run-time object's hatchArray; its answer.
    int hatchIt(const CString& pattern, double scale, double angle) override;
    // The hierarchy designation of that name (made when the list has none) becomes the node's.
    int setcStrRaumbezeichnung(const CString& name) override;
    // The number filled by the designation's settings, with its separator when asked for.
    CString getcStrRaumnummerFormatiert(int withSeparator) override;
    // The name of the hierarchy designation; "" when there is none.
    CString getcStrRaumbezeichnung() override;
    // Opens the designation entry in `mode`: 1 with it; 0 (nothing open) otherwise.
    int openBezeichnung(ArchCHierarchiebezeichnung*& entry, AcDb::OpenMode mode) const;
    // The sums over the children, kept in full precision: the run-time object's part areas get
    // N, N - D1 and N - D1 - D2, where N sums the net areas of the room children, of the child
    // nodes (their entry 0) and of the external children, D1 and D2 the rooms' first and
    // second deductions and the child nodes' differences of their entries 0, 1 and 2; volume and
    // perimeter sum the same way. Children that cannot be opened are skipped. 1.
    int calculateArea(double& volume, double& perimeter) override;
    // The mean of the centroids of the children that give one (rooms, and nodes with such
    // children); the origin when none does.
    AcGePoint3d getSchwerpunkt() override;
    // The extents of the children through the base's extents of an id list: 0 when a child is
    // null, cannot be opened or is of another class.
    int getExtents(AcDbExtents& extents) const override;
    // The union of the children's own extents (nodes recurse); empty without children.
    AcDbExtents calculateExtents() const override;
    int createAndAddReactors() override;
    // Places the stamp at point member 0, which the first stamp takes from the position for new
    // hierarchies; the argument is not used.
    int ErzeugeBodenBlock(const AcGePoint3d& point) override;
    // 0 as soon as a room anywhere below the node has walls that are not in order, else 1.
    int getbWallsAreOk() override;
    // A red cross over the stamp circle while walls below are not in order (not while dragging);
    // each arm takes the next selection marker.
    void drawDirtySymbol(int& marker, AcGiViewportDraw* draw) override;
    CString getcStrRaumhoehe() override;
    // The area of the boundary polyline less those of the deduction polylines (it can become
    // negative); 0 without a boundary or when it cannot be opened.
    double getdFlaecheBrutto() override;
    int Initialisierung(const CString& classKey) override;

    // The member-change hook of the own store: queues the node (see the table in the source). 1.
    int performUpdate(ZUB_CStdMember::eMemberType memberType, int index) override;

    // ---- info graphics (QuorvelSpaceGroup_draw.cpp) --------------------------------------------
    // In plan views at a stamp scale the node shows: with the settings' primitives switch on, the
    // dirty cross as rooms do; the base's info graphics, then a connection
    // from its stamp circle to each child's, coloured by the child's numbering state (green
    // unique, red duplicate or not checked yet, magenta 2, white otherwise), a red cross when it
    // has no children, the symbols of the external children and, during a grip edit, the
    // preview of what is appended. Nothing while the info graphics are off, before the update
    // engine has run, in the full product's 3D mode or for a stamp radius below 1e-5. Every
    // primitive takes the next selection marker. (The base's world draw answers false, so the
    // host always asks for the viewport draw.)
    void subViewportDraw(AcGiViewportDraw* mode) override;
    int zeichneVerbindungen(int& marker, AcGiViewportDraw* mode);
    void zeichneChildOfDB(int& marker, AcGiViewportDraw* mode);
    // Recomputes the connection lists from the stamp circles (node open for write): per child
    // that opens as a room or node, its centre, the start on this circle and the end on the
    // child's circle, each where the line between the centres leaves the circle (the centre
    // itself when it does not). A child that cannot be opened is reported and left out. 1.
    int setzePositonArray();
    const AcGePoint3dArray& getEndPoints() const { return m_endPoints; }
    const AcGePoint3dArray& getStartPoints() const { return m_startPoints; }
    // The base's extents, with the info graphics on also the stamp centre and the connection
    // end points.
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;

    // ---- grip editing of the tree (QuorvelSpaceGroup_grips.cpp) ---------------------------------
    // Grips: the base's (stamp centre, the external parent's symbol when there is one); while
    // the spaces application is attached also the four quadrants of the stamp circle (left,
    // right, bottom, top), each connection's end and each external child. Dragging a
    // connection's end onto a room or node without parent moves the connection there, onto
    // empty space removes the child; dragging a quadrant onto one adds it. The move only
    // records the change (class-wide values and the run-time object's base object); the editor
    // reactor applies it when the grip command ends.
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    // The drop test of a grip edit: the room, else the node, whose stamp circle holds the point,
    // with its symbol's centre and radius; a null id when there is none, when it is this node or
    // one of its ancestors, lies outside model space or has a parent already. 0 when the lookup
    // fails.
    int findObjectWithoutParent(AcDbObjectId& id, AcGePoint3d& point, AcGePoint3d& position, double& radius) const;
    // The base's snap points; in the end-point mode also the external children.
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::IntPtr gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;

    Acad::ErrorStatus audit(AcDbAuditInfo* pAuditInfo) override;
    void subList() const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
    Adesk::Int16 version() const { return m_version; }
    AcDbObjectId getTransientOwnId() const { return m_transientOwnId; }
    const AcGePoint3dArray& getChildCentres() const { return m_childCentres; }

protected:
    bool isHierarchyNode() const override { return true; }
    void appendDependentChilds(AcDbObjectIdArray& ids) const override { getAllDependentChilds(ids); }

private:
    // Runs `work` with the node open for read when it is open for write now, and opens it for
    // write again afterwards: other objects that work on it in between see it readable.
    template <class Work>
    auto whileReadable(Work work) {
        const bool down = isWriteEnabled() && !objectId().isNull() && downgradeOpen() == Acad::eOk;
        auto result = work();
        if (down) upgradeOpen();
        return result;
    }
    void initGroup();
    void updateToCurrentVersion();
    // Stores the external children's five lists at once.
    void setChildrenOfDB(const AcDbIntArray& numbers, const AcGeDoubleArray& areas, const AcGeDoubleArray& perimeters,
                         const AcGeDoubleArray& volumes, const AcGePoint3dArray& positions);
    int indexOfChildOfDB(unsigned int number) const;

    ZUB_CStdMember m_group;
    // Filled by the connection-line geometry, one entry per child; filed by copy and undo only.
    AcGePoint3dArray m_endPoints;
    AcGePoint3dArray m_childCentres;
    AcGePoint3dArray m_startPoints;
    AcDbObjectId m_transientOwnId;
    QuorvelPolyReact* m_polyReactor = nullptr;  // owned
};
