// The label property sets given to the new openings at the end of a command: the part of the
// label settings that asks the label cache for the armed settings of each kind.
#include "BDP_Settings.h"

#include "AcDbDictionary.h"
#include "AcDbObjectPointer.h"
#include "AecPropertySets.h"
#include "LabelCache.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const wchar_t* kSource = L"BDP_Settings_attach";

}  // namespace

void attachLabelPropertySets(AcDbDatabase* database, const AcDbObjectIdArray& ids) {
    if (database == nullptr) return;
    {
        AcDbObjectPointer<AcDbDictionary> named(database->namedObjectsDictionaryId(), AcDb::kForRead);
        if (!ZUB_CHECK_AS(kSource, named.openStatus() == Acad::eOk) || !named->has(kAecPropertySetDefs)) return;
    }
    AcDbObjectId defIds[3];
    for (int kind = 0; kind < 3; ++kind) {
        const BDP_Settings* settings = pGetBdpSettings(kind);
        if (settings->m_bActive || !settings->m_strPropSetName.empty())
            findPropertySetDef(database, settings->m_strPropSetName, defIds[kind]);
    }
    for (int i = 0; i < ids.length(); ++i) {
        int kind = -1;
        {
            AcDbObjectPointer<AcDbObject> object(ids[i], AcDb::kForRead);
            if (object.openStatus() != Acad::eOk) continue;
            kind = labelKindOf(object);
        }
        if (kind < 0 || defIds[kind].isNull()) continue;
        // The property set is added with the opening closed; then the opening takes up its
        // changed property data.
        AcDbObjectId setId;
        if (!ZUB_CHECK_AS(kSource, aecAttachPropertySet(ids[i], defIds[kind], setId) == Acad::eOk)) continue;
        AcDbObjectPointer<AecDbEntity> entity(ids[i], AcDb::kForWrite);
        if (ZUB_CHECK_AS(kSource, entity.openStatus() == Acad::eOk)) entity->propertyDataChanged();
    }
}
