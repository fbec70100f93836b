#include "ArchTagZoneReactors.h"

ArchTagReactor::~ArchTagReactor() = default;
void ArchTagReactor::erased(const AcDbObject*, Adesk::Boolean) {}
ArchZoneReactor::~ArchZoneReactor() = default;
void ArchZoneReactor::erased(const AcDbObject*, Adesk::Boolean) {}
void ArchZoneReactor::modified(const AcDbObject*) {}
void attachTagAndZoneReactors() {}
void attachTagReactor(AcDbObject*, AcDbObjectId) {}
void attachZoneReactor(AcDbObject*) {}
void refreshGrossAreaState(AcDbDatabase*, bool) {}
void adjustConstructionArea() {}
