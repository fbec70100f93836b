// What the room book's evaluations share of a collection: the area unit factor of the drawing
// collected last, the room-book name of a room or node (and the order by it) and a room's FM value.
#include <algorithm>
#include <utility>
#include <vector>

#include "AcDbObjectPointer.h"
#include "CFmExtensionElement.h"
#include "CFmExtensionList.h"
#include "MakeExlProt.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceBase.h"
#include "ZubSpacesApp.h"

namespace {

double g_dAreaUnitFactor = 1.0;

}  // namespace

namespace zubroombook {

void setAreaUnitFactor(double factor) { g_dAreaUnitFactor = factor; }

}  // namespace zubroombook

double ZUB_getAreaUnitFactor() { return g_dAreaUnitFactor; }

CString ZUB_CExlProtokoll::getRaumbuchName(const AcDbObjectId& id) {
    CString name;
    AcDbObjectPointer<QuorvelSpaceBase> object(id, AcDb::kForRead);
    if (object.openStatus() == Acad::eOk) object->getNameRaumbuch(name, 0);
    return name;
}

bool ZUB_CExlProtokoll::fmValueOf(QuorvelSpace* room, const CString& element, CString& value) {
    CFmExtensionList* list = GetAppFromDbx().getFmExtensionListFromObj(room, nullptr);
    if (list == nullptr || element.IsEmpty()) return false;
    CFmExtensionElement* found = list->getAt(element);
    if (found == nullptr) return false;
    value = found->getcStrValue(0);
    return true;
}

void ZUB_CExlProtokoll::sortiereNachRaumbuchName(AcDbObjectIdArray& ids) {
    if (ids.length() < 2) return;
    std::vector<std::pair<CString, AcDbObjectId>> named;
    for (int i = 0; i < ids.length(); ++i) named.emplace_back(ZUB_CExlProtokoll::getRaumbuchName(ids[i]), ids[i]);
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first.Compare(b.first) < 0; });
    for (int i = 0; i < ids.length(); ++i) ids[i] = named[size_t(i)].second;
}
