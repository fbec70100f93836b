// One clone operation of a database over an id mapping: the path that deepCloneObjects,
// wblockCloneObjects, insert and wblock share. The events it sends and their order are those
// of AcDbIdMapping.h.
#pragma once

#include <functional>

#include "AcDbIdMapping.h"
#include "clone/MappingState.h"

namespace acdbclone {

class CloneOperation {
public:
    CloneOperation(AcDbIdMapping& idMap, CloneKind kind) : m_map(idMap), m_kind(kind) {}

    // Starts the operation: the mapping takes the databases, the context and the duplicate
    // record rule; between two databases the source's symbol tables, named-object dictionary,
    // model space and paper space map onto the destination's (pairs not cloned, unless the
    // mapping holds pairs for them already). When the mapping's deferred operation between the
    // same databases is still open, this continues it without begin events; one between other
    // databases gives eInvalidInput.
    [[nodiscard]] Acad::ErrorStatus begin(AcDbDatabase* orig, AcDbDatabase* dest,
                                          AcDb::DeepCloneType context,
                                          AcDb::DuplicateRecordCloning drc, OuterEvents outer,
                                          const ACHAR* blockName = nullptr);

    // Clones one primary object into owner (an object; for wblock clones also a database): the
    // object is read here, a clone handed back is closed, and the new clones are announced
    // (copied).
    [[nodiscard]] Acad::ErrorStatus clonePrimary(AcDbObjectId id, AcRxObject* owner);

    // Ends the cloning phase: between databases the references left are cloned. Then, unless
    // deferred: beginDeepCloneXlation, the translation, afterXlation (when given), endDeepClone
    // and the operation's own end event. Any failure aborts the operation and is returned.
    [[nodiscard]] Acad::ErrorStatus finish(bool deferXlation,
                                           const std::function<Acad::ErrorStatus()>& afterXlation = {});

    // Erases the clones, sends abortDeepClone and the operation's own abort event; gives es.
    Acad::ErrorStatus abort(Acad::ErrorStatus es);

private:
    AcDbIdMapping& m_map;
    CloneKind m_kind;
};

}  // namespace acdbclone
