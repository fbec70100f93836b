// What the host's drawing and editing commands share: the working drawing, the points they ask
// for, and the steps that change the selected entities (transform, copy, erase, append).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "AcGeMatrix3d.h"
#include "AcGePoint3d.h"
#include "command_flow.h"

class AcDbDatabase;
class AcDbEntity;

namespace aced::detail::edit {

AcDbDatabase* drawing();

// A point asked for (UCS answer); the reply as given, and a value also becomes LASTPOINT, so
// that "@dx,dy" at the next prompt is relative to it.
Flow<HostReply> askPoint(std::wstring question, std::wstring keywords = {}, int flags = 0);

// UCS <-> WCS.
AcGePoint3d toWorld(const AcGePoint3d& ucsPoint);
AcGeVector3d toWorld(const AcGeVector3d& ucsVector);
AcGePoint3d toUcs(const AcGePoint3d& worldPoint);
// The z axis of the current UCS in the world.
AcGeVector3d ucsNormal();

// The displacement of MOVE, COPY and STRETCH asked as the host does: a base point and a second
// point, or a displacement (Enter at the second point takes the base point as one). World
// vector; with base set to the base point given (WCS), when one was.
Flow<AcGeVector3d> askDisplacement(AcGePoint3d* base = nullptr);

// Transforms each entity; reports the ones the database refuses. The number transformed.
int transformEach(const std::vector<AcDbObjectId>& ids, const AcGeMatrix3d& xform);
// Copies the entities into the space they live in (their reactors hear copied), then transforms
// the copies. The ids of the copies.
std::vector<AcDbObjectId> copyEach(const std::vector<AcDbObjectId>& ids, const AcGeMatrix3d& xform);
// Copies the entities into the owner (a block) as they are (their reactors hear copied); the
// ids of the copies in the order of the sources, nothing when the copy fails.
std::optional<std::vector<AcDbObjectId>> cloneInto(AcDbObjectIdArray sources, AcDbObjectId owner);
// Erases the entities; they become the set OOPS brings back.
int eraseEach(const std::vector<AcDbObjectId>& ids);
// Brings the last erased set of the drawing back; the number restored.
int unerase();

// Appends a new entity to the current space with the drawing's defaults (layer, colour, ...);
// closes it. Null id when it cannot be added (the entity is deleted then).
AcDbObjectId appendToSpace(AcDbEntity* entity, AcDbObjectId space = {});

// One entity picked at a prompt: by point or handle (or the first entity of a set acedCommand
// gives), or one of the keywords, or Enter. A point that hits nothing asks again.
struct Pick {
    enum class Kind { Entity, Keyword, None };
    Kind kind = Kind::None;
    AcDbObjectId id;
    std::wstring keyword;
    AcGePoint3d point;  // the pick point (UCS) when one was given
};
Flow<Pick> pickEntity(std::wstring question, std::wstring keywords = {});

// The name of a symbol table record ("" when it cannot be read), and the record of a name in a
// table (null when none).
std::wstring recordName(AcDbObjectId id);
AcDbObjectId recordId(AcDbObjectId tableId, const std::wstring& name);

// "n found" style counts: "1 object" / "2 objects".
std::wstring objects(int n);

}  // namespace aced::detail::edit
