// The object reactors of the spaces modules. Each watches one kind of object and turns its
// changes into queued room updates (reason bits of the room update engine); erasing and restoring
// are followed at once. They are transient: never filed, made anew when a drawing is opened.
//
//   QuorvelScaleReact          the drawing setup (drawing scale) of a drawing: all rooms and
//                              hierarchy nodes 0x84, then the engine runs
//   QuorvelPolyReact           the polylines of a hierarchy node: 0x1; erase 0x10
//   QuorvelSpaceReact          the AEC spaces of a room: 0x10; erasing the last one erases the room
//   QuorvelWallReact           the bounding walls, polylines and mass elements of a room: 0x1
//   QuorvelSpaceGraphicsReact  a room or hierarchy node itself: stamp follows, erase, registry
//   QuorvelBlockReact          the stamp block reference of a room or hierarchy node: 0xC
//
// Module-wide switches (static) silence them while the system changes objects itself.
#pragma once

#include "AcDbObjectReactor.h"
#include "AcGePoint3d.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class KAVRAXDBX_EXPORT QuorvelScaleReact : public AcDbObjectReactor {
public:
    ACRX_DECLARE_MEMBERS(QuorvelScaleReact);
    QuorvelScaleReact() = default;
    QuorvelScaleReact(const QuorvelScaleReact&) = default;
    QuorvelScaleReact& operator=(const QuorvelScaleReact&) = default;

    void schalte(int on) { m_on = on; }
    int isOn() const { return m_on; }

    void erased(const AcDbObject*, Adesk::Boolean) override {}
    void goodbye(const AcDbObject* dbObj) override;
    void openedForModify(const AcDbObject*) override {}
    // Queues every room and hierarchy node of the drawing with 0x84 and runs the update engine.
    void modified(const AcDbObject* dbObj) override;
    void unappended(const AcDbObject*) override {}
    void reappended(const AcDbObject*) override {}

    // Set while the standard entries of a drawing are made: scale changes are ignored then.
    static int m_bIsInInit;

private:
    int m_on = 1;
};

// The on flag and the owner (the room or hierarchy node served) of the reactors that serve one
// object.
class KAVRAXDBX_EXPORT QuorvelOwnedReact : public AcDbObjectReactor {
public:
    void schalte(int on) { m_on = on; }
    int isOn() const { return m_on; }
    AcDbObjectId getObjectId() const { return m_owner; }
    void setObjectId(const AcDbObjectId& owner) { m_owner = owner; }

protected:
    QuorvelOwnedReact(const AcDbObjectId& owner, int on) : m_on(on), m_owner(owner) {}
    bool serves() const { return m_on != 0 && !m_owner.isNull(); }

    int m_on;
    AcDbObjectId m_owner;
};

// The reactor of the polylines of a hierarchy node, and the base of the space and wall reactors of
// a room.
class KAVRAXDBX_EXPORT QuorvelPolyReact : public QuorvelOwnedReact {
public:
    ACRX_DECLARE_MEMBERS(QuorvelPolyReact);
    explicit QuorvelPolyReact(const AcDbObjectId& owner = AcDbObjectId::kNull) : QuorvelOwnedReact(owner, 1) {}

    void erased(const AcDbObject* dbObj, Adesk::Boolean pErasing = true) override;
    void goodbye(const AcDbObject* dbObj) override;
    void modified(const AcDbObject* dbObj) override;
    void unappended(const AcDbObject*) override {}
    void reappended(const AcDbObject*) override {}

    // Whether wall modifications are reported (the spaces application switches it off while it
    // finds rooms).
    static int getbIsOn() { return m_bIsOn; }
    static void setbIsOn(int on) { m_bIsOn = on; }

protected:
    // Queues the owner with the bits in the drawing of `dbObj` when on and with an owner.
    void queueOwner(const AcDbObject* dbObj, int reasons) const;

    static int m_bIsOn;
};

class KAVRAXDBX_EXPORT QuorvelSpaceReact : public QuorvelPolyReact {
public:
    ACRX_DECLARE_MEMBERS(QuorvelSpaceReact);
    using QuorvelPolyReact::QuorvelPolyReact;
    void modified(const AcDbObject* dbObj) override;
};

class KAVRAXDBX_EXPORT QuorvelWallReact : public QuorvelPolyReact {
public:
    ACRX_DECLARE_MEMBERS(QuorvelWallReact);
    using QuorvelPolyReact::QuorvelPolyReact;
    // Takes the erased object off (or puts the restored one back on) the room's bounding lists
    // and queues the room 0x1.
    void erased(const AcDbObject* dbObj, Adesk::Boolean pErasing = true) override;
    void modified(const AcDbObject* dbObj) override;
};

class KAVRAXDBX_EXPORT QuorvelSpaceGraphicsReact : public QuorvelOwnedReact {
public:
    ACRX_DECLARE_MEMBERS(QuorvelSpaceGraphicsReact);
    explicit QuorvelSpaceGraphicsReact(const AcDbObjectId& owner = AcDbObjectId::kNull) : QuorvelOwnedReact(owner, 0) {}

    // Deletes or restores the parts of the room or node with it and steps the room-number
    // counter back (erase) or forward (restore) by one increment.
    void erased(const AcDbObject* dbObj, Adesk::Boolean pErasing = true) override;
    void goodbye(const AcDbObject* dbObj) override;
    void openedForModify(const AcDbObject* dbObj) override;
    void modified(const AcDbObject* dbObj) override;
    // The object leaves (or, when not erased, rejoins) the registry of its own kind.
    void unappended(const AcDbObject* dbObj) override;
    void reappended(const AcDbObject* dbObj) override;

    static void setDoNothing(int on) { m_bDoNothing = on; }
    static int getDoNothing() { return m_bDoNothing; }
    static void setIsCloning(int on) { m_bDoNothing = on; }
    static void setIsUndo(int on) { m_bIsUndo = on; }
    static int getIsUndo() { return m_bIsUndo; }
    // Set while a room is exploded: deleting a room then keeps the area objects of its spaces.
    static void setInExplode(int on) { m_bInExplode = on; }
    static int getbInExplode() { return m_bInExplode; }
    static void setbDoEraseMsg(int on) { m_bDoEraseMsg = on; }

private:
    bool follows() const { return serves() && m_bDoNothing == 0; }

    static int m_bDoNothing;
    static int m_bIsUndo;
    static int m_bInExplode;
    static int m_bDoEraseMsg;

    AcGePoint3d m_centre;
};

class KAVRAXDBX_EXPORT QuorvelBlockReact : public QuorvelOwnedReact {
public:
    ACRX_DECLARE_MEMBERS(QuorvelBlockReact);
    explicit QuorvelBlockReact(const AcDbObjectId& owner = AcDbObjectId::kNull) : QuorvelOwnedReact(owner, 0) {}

    void erased(const AcDbObject* dbObj, Adesk::Boolean pErasing = true) override;
    void goodbye(const AcDbObject* dbObj) override;
    void openedForModify(const AcDbObject* dbObj) override;
    void modified(const AcDbObject* dbObj) override;

    static int getbPositionHasChanged() { return m_bPositionHasChanged; }
    static void setbPositionHasChanged(int changed) { m_bPositionHasChanged = changed; }

private:
    static int m_bPositionHasChanged;

    AcGePoint3d m_position;
    AcDbObjectId m_seen;
};
