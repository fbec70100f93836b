// The filer of the translation phase: reads back what a clone wrote (filer type kIdXlateFiler)
// and hands every id it reads through a translation.
//
// The translation of the mapping (translateId): an id with a pair of non-null value becomes
// that value. An id without one stays as it is, except between two databases, where an id of
// the source database becomes null (what was to follow was cloned in the cloning phase; soft
// references to objects left behind are dropped).
#pragma once

#include <functional>

#include "AcDbDwgMemoryFiler.h"

class AcDbIdMapping;

namespace acdbclone {

using IdTranslation = std::function<AcDbObjectId(AcDbObjectId)>;

class XlateFiler : public AcDbDwgMemoryFiler {
public:
    XlateFiler(IdTranslation translation, AcDbDatabase* destDb);

    Acad::ErrorStatus readHardOwnershipId(AcDbHardOwnershipId* pVal) override;
    Acad::ErrorStatus readSoftOwnershipId(AcDbSoftOwnershipId* pVal) override;
    Acad::ErrorStatus readHardPointerId(AcDbHardPointerId* pVal) override;
    Acad::ErrorStatus readSoftPointerId(AcDbSoftPointerId* pVal) override;

private:
    IdTranslation m_translation;
};

// The translation of one id (see above).
AcDbObjectId translateId(const AcDbIdMapping& idMap, AcDbObjectId id);

}  // namespace acdbclone
