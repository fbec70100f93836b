// The drawing's area-check setting: the record AREA_CHECK_SETTING of the product dictionary
// AREA_CHECK, the chain 60 market type, 60 check shown (1 or 0), 330 layer.
#include <memory>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbXrecord.h"
#include "AreaCheck.h"
#include "ZubPlvxDict.h"
#include "adscodes.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedObject.h"

namespace {

constexpr const wchar_t* kSource = L"AreaCheckSettings";

constexpr const wchar_t* kDictionary = L"AREA_CHECK";
constexpr const wchar_t* kRecord = L"AREA_CHECK_SETTING";

struct ReleaseChain {
    void operator()(resbuf* chain) const { acutRelRb(chain); }
};
using Chain = std::unique_ptr<resbuf, ReleaseChain>;

AcDbDatabase* workingDrawing() { return acdbHostApplicationServices()->workingDatabase(); }

Chain settingsChain(int marketType, bool checkOn, AcDbObjectId layer) {
    ads_name name = {0, 0};
    if (!layer.isNull()) acdbGetAdsName(name, layer);
    return Chain(acutBuildList(60, marketType, 60, checkOn ? 1 : 0, 330, name, 0));
}

// The record's chain when it starts with two items of code 60 and holds no other third item than
// one of code 330; empty otherwise.
Chain recordChain(AcDbDictionary& dictionary) {
    AcDbObjectId id;
    if (dictionary.getAt(kRecord, id) != Acad::eOk) return nullptr;
    auto record = zub::detail::openScoped<AcDbXrecord>(id, AcDb::kForRead);
    if (!record) return nullptr;
    resbuf* head = nullptr;
    if (record->rbChain(&head) != Acad::eOk) return nullptr;
    Chain chain(head);
    const resbuf* second = head != nullptr ? head->rbnext : nullptr;
    if (head == nullptr || head->restype != 60 || second == nullptr || second->restype != 60) return nullptr;
    if (second->rbnext != nullptr && second->rbnext->restype != 330) return nullptr;
    return chain;
}

}  // namespace

bool getAreaCheckSettings(int& marketType, bool& checkOn, AcDbObjectId& layer) {
    marketType = -1;
    checkOn = false;
    layer = AcDbObjectId::kNull;
    zub::detail::ScopedObject<AcDbDictionary> dictionary(getPlvxDict(kDictionary, AcDb::kForRead, workingDrawing()));
    if (!dictionary) {
        // A drawing without the setting gets one of the defaults.
        dictionary.reset(getPlvxDict(kDictionary, AcDb::kForWrite, workingDrawing()));
        if (!dictionary) return false;
        auto* record = new AcDbXrecord();
        const Chain defaults = settingsChain(-1, false, AcDbObjectId::kNull);
        AcDbObjectId id;
        if (!ZUB_CHECK_AS(kSource, dictionary->setAt(kRecord, record, id) == Acad::eOk)) {
            delete record;
            return false;
        }
        const bool written = ZUB_CHECK_AS(kSource, record->setFromRbChain(*defaults) == Acad::eOk);
        record->close();
        return written;
    }
    const Chain chain = recordChain(*dictionary);
    if (!chain) return false;
    marketType = chain->resval.rint;
    checkOn = chain->rbnext->resval.rint == 1;
    if (const resbuf* third = chain->rbnext->rbnext; third != nullptr) acdbGetObjectId(layer, third->resval.rlname);
    return true;
}

bool setAreaCheckSettings(int marketType, bool checkOn, AcDbObjectId layer) {
    zub::detail::ScopedObject<AcDbDictionary> dictionary(getPlvxDict(kDictionary, AcDb::kForRead, workingDrawing()));
    if (!dictionary) return false;
    const Chain chain = recordChain(*dictionary);
    if (!chain) return false;
    resbuf* second = chain->rbnext;
    chain->resval.rint = static_cast<short>(marketType);
    second->resval.rint = static_cast<short>(checkOn ? 1 : 0);
    if (second->rbnext == nullptr) {
        // A record of the two integers gains the layer.
        second->rbnext = acutNewRb(330);
        if (second->rbnext == nullptr) return false;
    }
    ads_name name = {0, 0};
    if (!layer.isNull()) acdbGetAdsName(name, layer);
    second->rbnext->resval.rlname[0] = name[0];
    second->rbnext->resval.rlname[1] = name[1];
    AcDbObjectId id;
    dictionary->getAt(kRecord, id);
    auto record = zub::detail::openScoped<AcDbXrecord>(id, AcDb::kForWrite);
    // A record that could not be written keeps the drawing and the cache as they were.
    if (!ZUB_CHECK_AS(kSource, record && record->setFromRbChain(*chain) == Acad::eOk)) return false;
    cacheAreaCheckSettings(marketType, checkOn, layer);
    return true;
}
