#include "AecDbBase.h"

#include <vector>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"

namespace {

struct Reading {
    const AcDbObject* object;
    const AcRxClass* level;
};
thread_local std::vector<Reading> tReading;

}  // namespace

Adesk::Int16 AecFiledVersions::filedVersion(const AcRxClass* level) const {
    auto it = m_versions.find(level);
    return it == m_versions.end() ? 0 : it->second;
}

void AecFiledVersions::setFiledVersion(const AcRxClass* level, Adesk::Int16 version) { m_versions[level] = version; }

AecDbFilingScope::AecDbFilingScope(AcDbDwgFiler*, const AcDbObject* object, const AcRxClass* level) : m_object(object) {
    tReading.push_back({object, level});
}

AecDbFilingScope::~AecDbFilingScope() {
    for (auto it = tReading.rbegin(); it != tReading.rend(); ++it)
        if (it->object == m_object) {
            tReading.erase(std::next(it).base());
            break;
        }
}

const AcRxClass* AecDbFilingScope::currentLevel(const AcDbObject* object) {
    for (auto it = tReading.rbegin(); it != tReading.rend(); ++it)
        if (it->object == object) return it->level;
    return nullptr;
}

AecDbVersionScope::AecDbVersionScope(AcDbDwgFiler* filer, AecFiledVersions* object, const AcRxClass* level)
    : m_filer(filer), m_object(object), m_level(level) {
    auto it = object->m_versions.find(level);
    m_had = it != object->m_versions.end();
    m_before = m_had ? it->second : 0;
}

AecDbVersionScope::~AecDbVersionScope() {
    if (m_filer->filerStatus() == Acad::eOk) return;
    if (m_had) m_object->m_versions[m_level] = m_before;
    else m_object->m_versions.erase(m_level);
}

bool aecDxfEntryTest(AcDbDxfFiler* filer) { return filer != nullptr && filer->isModifyingExistingObject(); }

Acad::ErrorStatus aecRefuseDxfIn(AcDbDxfFiler* filer) {
    if (filer != nullptr) filer->setError(Acad::eBadDxfSequence, L"%s", kAecDxfEntryMessage);
    return Acad::eBadDxfSequence;
}
