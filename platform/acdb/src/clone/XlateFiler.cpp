/*
 * Reads filed data back with the ids replaced. Each of the four id readers takes an id from the
 * memory filer, passes it through the stored translation and hands over the result. translateId is
 * such a translation, driven by an id mapping.
 */
#include "clone/XlateFiler.h"

#include <utility>

#include "AcDbIdMapping.h"
#include "clone/MappingState.h"

namespace acdbclone {

AcDbObjectId translateId(const AcDbIdMapping& idMap, AcDbObjectId id) {
    if (id.isNull()) return id;
    const MappingState& s = stateOf(idMap);
    // The mapping is asked before the database test, so a mapped id of the source database gets
    // its new value and is not nulled below. An entry whose value is still null counts as no
    // entry.
    if (const MappingEntry* entry = s.find(id); entry != nullptr && !entry->pair.value().isNull())
        return entry->pair.value();
    if (s.crossDatabase() && id.database() == s.origDb) return AcDbObjectId();
    return id;
}

XlateFiler::XlateFiler(IdTranslation translation, AcDbDatabase* destDb)
    : AcDbDwgMemoryFiler(AcDb::kIdXlateFiler, destDb), m_translation(std::move(translation)) {}

// Each read goes to the memory filer's own reader (qualified: not this override again) and
// translates what it got.
Acad::ErrorStatus XlateFiler::readHardOwnershipId(AcDbHardOwnershipId* pVal) {
    AcDbHardOwnershipId id;
    const Acad::ErrorStatus es = AcDbDwgMemoryFiler::readHardOwnershipId(&id);
    // The caller's variable changes only after a good read. With a null pVal the id is still taken
    // from the stream, so the reads that follow stay in step.
    if (es == Acad::eOk && pVal != nullptr) *pVal = m_translation(id);
    return es;
}

Acad::ErrorStatus XlateFiler::readSoftOwnershipId(AcDbSoftOwnershipId* pVal) {
    AcDbSoftOwnershipId id;
    const Acad::ErrorStatus es = AcDbDwgMemoryFiler::readSoftOwnershipId(&id);
    if (es == Acad::eOk && pVal != nullptr) *pVal = m_translation(id);
    return es;
}

Acad::ErrorStatus XlateFiler::readHardPointerId(AcDbHardPointerId* pVal) {
    AcDbHardPointerId id;
    const Acad::ErrorStatus es = AcDbDwgMemoryFiler::readHardPointerId(&id);
    if (es == Acad::eOk && pVal != nullptr) *pVal = m_translation(id);
    return es;
}

Acad::ErrorStatus XlateFiler::readSoftPointerId(AcDbSoftPointerId* pVal) {
    AcDbSoftPointerId id;
    const Acad::ErrorStatus es = AcDbDwgMemoryFiler::readSoftPointerId(&id);
    if (es == Acad::eOk && pVal != nullptr) *pVal = m_translation(id);
    return es;
}

}  // namespace acdbclone
