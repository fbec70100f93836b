// The object reactors of the spaces modules. Each watches one kind of object and, once the
// reactor protocol is built, turns its changes into queued room updates; so far they carry the
// id of the object they work for and the switches that silence them while the system changes
// objects itself.
//
//   QuorvelScaleReact          the drawing setup (drawing scale) of a drawing
//   QuorvelPolyReact           a bounding polyline of a room
//   QuorvelWallReact           a bounding wall of a room
//   QuorvelSpaceReact          an AEC space a room follows
//   QuorvelBlockReact          the stamp block reference of a room or hierarchy node
//   QuorvelSpaceGraphicsReact  a room or hierarchy node itself
#pragma once

#include "AcDbObjectReactor.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class KAVRAXDBX_EXPORT QuorvelScaleReact : public AcDbObjectReactor {
public:
    ACRX_DECLARE_MEMBERS(QuorvelScaleReact);
    QuorvelScaleReact() = default;
    // While set, scale changes are ignored (the system sets up a drawing itself).
    static int bInInitialisation;
};

// The base of the reactors that work for one object.
class KAVRAXDBX_EXPORT QuorvelObjectReact : public AcDbObjectReactor {
public:
    explicit QuorvelObjectReact(AcDbObjectId id = AcDbObjectId::kNull) : m_id(id) {}
    AcDbObjectId getObjectId() const { return m_id; }
    void setObjectId(AcDbObjectId id) { m_id = id; }
    int isOn() const { return m_on; }
    void switchOn(int on) { m_on = on; }

private:
    AcDbObjectId m_id;
    int m_on = 1;
};

#define QUORVEL_OBJECT_REACTOR(NAME)                                  \
    class KAVRAXDBX_EXPORT NAME : public QuorvelObjectReact {         \
    public:                                                           \
        ACRX_DECLARE_MEMBERS(NAME);                                   \
        using QuorvelObjectReact::QuorvelObjectReact;                 \
    }

QUORVEL_OBJECT_REACTOR(QuorvelPolyReact);
QUORVEL_OBJECT_REACTOR(QuorvelWallReact);
QUORVEL_OBJECT_REACTOR(QuorvelSpaceReact);
QUORVEL_OBJECT_REACTOR(QuorvelBlockReact);

class KAVRAXDBX_EXPORT QuorvelSpaceGraphicsReact : public QuorvelObjectReact {
public:
    ACRX_DECLARE_MEMBERS(QuorvelSpaceGraphicsReact);
    using QuorvelObjectReact::QuorvelObjectReact;
    // Set while a room is exploded: deleting a room then keeps the area objects of its spaces.
    static void setInExplode(int on) { bInExplode = on; }
    static int getbInExplode() { return bInExplode; }

private:
    static int bInExplode;
};

#undef QUORVEL_OBJECT_REACTOR
