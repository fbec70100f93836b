/*
 * Runs a clone operation over a mapping in three stages: begin records the databases and rules and
 * sends the begin events, clonePrimary clones one object at a time, and finish follows the
 * remaining references, translates ids and sends the end events. What must survive between calls
 * lives in the mapping's state, so after a deferred finish another CloneOperation on the same
 * mapping can continue. A failure inside finish leads to abort by itself; clonePrimary only
 * returns its error, and aborting is then up to the caller.
 */
#include "clone/CloneOperation.h"

#include <utility>

#include "AcDbDatabase.h"
#include "AcDbObject.h"
#include "clone/CloneEngine.h"
#include "clone/CloneListeners.h"
#include "clone/ObjectAccess.h"

namespace acdbclone {

namespace {

// The objects every database has in one copy: between databases they map onto each other.
void mapRoots(AcDbIdMapping& idMap, AcDbDatabase* orig, AcDbDatabase* dest) {
    const std::pair<AcDbObjectId, AcDbObjectId> roots[] = {
        {orig->blockTableId(), dest->blockTableId()},
        {orig->layerTableId(), dest->layerTableId()},
        {orig->linetypeTableId(), dest->linetypeTableId()},
        {orig->textStyleTableId(), dest->textStyleTableId()},
        {orig->regAppTableId(), dest->regAppTableId()},
        {orig->viewportTableId(), dest->viewportTableId()},
        {orig->viewTableId(), dest->viewTableId()},
        {orig->UCSTableId(), dest->UCSTableId()},
        {orig->dimStyleTableId(), dest->dimStyleTableId()},
        {orig->namedObjectsDictionaryId(), dest->namedObjectsDictionaryId()},
        {orig->modelSpaceId(), dest->modelSpaceId()},
        {orig->paperSpaceId(), dest->paperSpaceId()},
    };
    for (const auto& [from, to] : roots) {
        AcDbIdPair pair(from, AcDbObjectId(), false);
        // A pair the mapping holds already wins over the default one, so roots mapped beforehand
        // stay as they were.
        if (from.isNull() || to.isNull() || idMap.compute(pair)) continue;
        idMap.assign(AcDbIdPair(from, to, false, false, true));
    }
}

}  // namespace

Acad::ErrorStatus CloneOperation::begin(AcDbDatabase* orig, AcDbDatabase* dest,
                                        AcDb::DeepCloneType context,
                                        AcDb::DuplicateRecordCloning drc, OuterEvents outer,
                                        const ACHAR* blockName) {
    if (orig == nullptr || dest == nullptr) return Acad::eNoDatabase;
    MappingState& s = stateOf(m_map);
    // A continued operation keeps the context, record rule and outer events of the first begin;
    // the arguments given now are not stored.
    if (s.operationOpen) {
        if (s.origDb != orig || s.destDb != dest) return Acad::eInvalidInput;
        return Acad::eOk;
    }
    s.origDb = orig;
    s.destDb = dest;
    s.context = context;
    s.drc = drc;
    s.kind = m_kind;
    s.outer = outer;
    s.operationOpen = true;
    // The roots are mapped before a listener is called, so listeners meet a mapping that holds
    // them.
    if (orig != dest) mapRoots(m_map, orig, dest);
    notifyListeners([&](AcDbCloneListener* l) {
        if (outer == OuterEvents::kWblock) l->beginWblock(dest, orig);
        else if (outer == OuterEvents::kInsert) l->beginInsert(dest, blockName, orig);
    });
    notifyListeners([&](AcDbCloneListener* l) { l->beginDeepClone(dest, m_map); });
    return Acad::eOk;
}

Acad::ErrorStatus CloneOperation::clonePrimary(AcDbObjectId id, AcRxObject* owner) {
    AcDbObject* clone = nullptr;
    Acad::ErrorStatus es = Acad::eOk;
    {
        // The inner scope ends the read access before sendCopied runs, so reactors do not find the
        // source still opened from here.
        ReadAccess source(id);
        if (source.status() != Acad::eOk) return source.status();
        es = m_kind == CloneKind::kDeep ? source->deepClone(AcDbObject::cast(owner), clone, m_map, true)
                                        : source->wblockClone(owner, clone, m_map, true);
        // A clone that is the source itself is left to ReadAccess, which closes it only if it
        // opened it.
        if (clone != nullptr && clone != source.get()) clone->close();
    }
    if (es == Acad::eOk) sendCopied(m_map);
    return es;
}

Acad::ErrorStatus CloneOperation::finish(bool deferXlation,
                                         const std::function<Acad::ErrorStatus()>& afterXlation) {
    MappingState& s = stateOf(m_map);
    Acad::ErrorStatus es = completeReferences(m_map);
    if (es != Acad::eOk) return abort(es);
    sendCopied(m_map);
    // operationOpen stays true here, which is what lets the next begin continue instead of
    // starting anew.
    if (deferXlation) return Acad::eOk;

    const std::size_t before = s.entries.size();
    notifyListeners([&](AcDbCloneListener* l) {
        // The first listener to set an error keeps the later ones from being called.
        if (es == Acad::eOk) l->beginDeepCloneXlation(m_map, &es);
    });
    if (es != Acad::eOk) return abort(es);
    // Listeners may have cloned more (dictionaries they carry along, for example).
    if (s.entries.size() != before) {
        es = completeReferences(m_map);
        if (es != Acad::eOk) return abort(es);
        sendCopied(m_map);
    }
    es = translate(m_map);
    // This step runs while the operation is still open, so its failure can still erase the clones.
    if (es == Acad::eOk && afterXlation) es = afterXlation();
    if (es != Acad::eOk) return abort(es);

    // Both values are copied first: a listener that begins another operation on this mapping would
    // overwrite them before the outer end event is sent.
    const OuterEvents outer = s.outer;
    AcDbDatabase* dest = s.destDb;
    s.operationOpen = false;
    notifyListeners([&](AcDbCloneListener* l) { l->endDeepClone(m_map); });
    notifyListeners([&](AcDbCloneListener* l) {
        if (outer == OuterEvents::kWblock) l->endWblock(dest);
        else if (outer == OuterEvents::kInsert) l->endInsert(dest);
    });
    return Acad::eOk;
}

Acad::ErrorStatus CloneOperation::abort(Acad::ErrorStatus es) {
    MappingState& s = stateOf(m_map);
    // The clones are erased before the abort events go out, so listeners hear of the abort
    // afterwards.
    eraseClones(m_map);
    const OuterEvents outer = s.outer;
    AcDbDatabase* dest = s.destDb;
    s.operationOpen = false;
    notifyListeners([&](AcDbCloneListener* l) { l->abortDeepClone(m_map); });
    notifyListeners([&](AcDbCloneListener* l) {
        if (outer == OuterEvents::kWblock) l->abortWblock(dest);
        else if (outer == OuterEvents::kInsert) l->abortInsert(dest);
    });
    return es;
}

}  // namespace acdbclone
