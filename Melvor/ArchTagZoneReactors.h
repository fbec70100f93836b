// The space-tag and zone reactors that each drawing's set-up attaches: erasing a tag with ERASE
// offers to erase its space too; a changed zone brings its ancestors up to date and keeps the
// construction-area dummy in step with the stored gross-floor-area boundary.
#pragma once

#include "AcDbObjectReactor.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

class AcDbDatabase;

class ArchTagReactor : public AcDbObjectReactor {
public:
    explicit ArchTagReactor(AcDbObjectId spaceId) : m_spaceId(spaceId) {}
    ~ArchTagReactor() override;
    void erased(const AcDbObject* dbObj, Adesk::Boolean pErasing = true) override;
    AcDbObjectId spaceId() const { return m_spaceId; }

private:
    AcDbObjectId m_spaceId;
};

class ArchZoneReactor : public AcDbObjectReactor {
public:
    ~ArchZoneReactor() override;
    void erased(const AcDbObject* dbObj, Adesk::Boolean pErasing = true) override;
    void modified(const AcDbObject* dbObj) override;
};

// Attaches the reactors to the tags and zones of the working drawing.
void attachTagAndZoneReactors();
void attachTagReactor(AcDbObject* tag, AcDbObjectId spaceId);
void attachZoneReactor(AcDbObject* zone);
// Reads the gross-floor-area state of the drawing again; with `updateGross` the gross,
// construction and net areas are recomputed first.
void refreshGrossAreaState(AcDbDatabase* db, bool updateGross);
// Reshapes the construction dummy so that construction and net area make the gross area.
void adjustConstructionArea();
// While set, the zone reactor ignores changes (a conversion changing many spaces sets it).
void setTagZoneReactorsBusy(bool busy);
MELVOR_EXPORT bool tagZoneReactorsBusy();
