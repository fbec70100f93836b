#include "AecDrawingSetup.h"

#include <memory>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"

namespace {

constexpr const ACHAR* kVarsDictionary = L"AEC_VARS";
constexpr const ACHAR* kSetupEntry = L"AEC_VARS_DWG_SETUP";

struct CloseObject {
    void operator()(AcDbObject* object) const {
        if (object != nullptr) object->close();
    }
};
template <class T>
using Opened = std::unique_ptr<T, CloseObject>;

// The entry `key` of `dictionary` as a dictionary id, made when missing and `create` is set.
AcDbObjectId subDictionary(AcDbDictionary* dictionary, const ACHAR* key, bool create) {
    AcDbObjectId id;
    if (dictionary->getAt(key, id) == Acad::eOk) return id;
    id.setNull();
    if (!create || (!dictionary->isWriteEnabled() && dictionary->upgradeOpen() != Acad::eOk)) return id;
    auto made = std::make_unique<AcDbDictionary>();
    if (dictionary->setAt(key, made.get(), id) != Acad::eOk) return AcDbObjectId();
    made.release()->close();
    return id;
}

}  // namespace

AecDbDrawingSetup::AecDbDrawingSetup() = default;
AecDbDrawingSetup::~AecDbDrawingSetup() = default;

const ACHAR* AecDbDrawingSetup::layerKeyStyleName() const {
    assertReadEnabled();
    return m_layerKeyStyle.c_str();
}

Acad::ErrorStatus AecDbDrawingSetup::setLayerKeyStyleName(const ACHAR* name) {
    assertWriteEnabled();
    m_layerKeyStyle = name != nullptr ? name : L"";
    return Acad::eOk;
}

const ACHAR* AecDbDrawingSetup::displayConfigurationName() const {
    assertReadEnabled();
    return m_displayConfiguration.c_str();
}

Acad::ErrorStatus AecDbDrawingSetup::setDisplayConfigurationName(const ACHAR* name) {
    assertWriteEnabled();
    m_displayConfiguration = name != nullptr ? name : L"";
    return Acad::eOk;
}

Acad::ErrorStatus AecDbDrawingSetup::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeString(m_layerKeyStyle);
    pFiler->writeString(m_displayConfiguration);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AecDbDrawingSetup::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dwgInFields(pFiler); es != Acad::eOk) return es;
    std::wstring style, configuration;
    pFiler->readString(style);
    pFiler->readString(configuration);
    if (pFiler->filerStatus() != Acad::eOk) return pFiler->filerStatus();
    m_layerKeyStyle = std::move(style);
    m_displayConfiguration = std::move(configuration);
    return Acad::eOk;
}

Acad::ErrorStatus AecDbDrawingSetup::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbObject::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeString(AcDb::kDxfSubclass, L"AecDbDrawingSetup");
    pFiler->writeString(static_cast<AcDb::DxfCode>(1), m_layerKeyStyle.c_str());
    pFiler->writeString(static_cast<AcDb::DxfCode>(2), m_displayConfiguration.c_str());
    return pFiler->filerStatus();
}

Acad::ErrorStatus AecDbDrawingSetup::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dxfInFields(pFiler); es != Acad::eOk) return es;
    if (!pFiler->atSubclassData(L"AecDbDrawingSetup")) return pFiler->filerStatus();
    std::wstring style, configuration;
    resbuf rb{};
    while (pFiler->readItem(&rb) == Acad::eOk) {
        if (rb.restype >= 1000 || rb.restype == AcDb::kDxfXDataStart) {
            pFiler->pushBackItem();
            break;
        }
        const wchar_t* text = rb.resval.rstring != nullptr ? rb.resval.rstring : L"";
        if (rb.restype == 1) style = text;
        if (rb.restype == 2) configuration = text;
    }
    if (pFiler->filerStatus() != Acad::eOk) return pFiler->filerStatus();
    m_layerKeyStyle = std::move(style);
    m_displayConfiguration = std::move(configuration);
    return Acad::eOk;
}

Acad::ErrorStatus aecOpenDrawingSetup(AcDbDatabase* database, AecDbDrawingSetup*& setup, AcDb::OpenMode mode) {
    setup = nullptr;
    if (database == nullptr) return Acad::eNoDatabase;
    const bool create = mode != AcDb::kForRead;
    AcDbDictionary* rawNod = nullptr;
    if (Acad::ErrorStatus es = database->getNamedObjectsDictionary(rawNod, AcDb::kForRead); es != Acad::eOk) return es;
    Opened<AcDbDictionary> nod(rawNod);
    const AcDbObjectId varsId = subDictionary(nod.get(), kVarsDictionary, create);
    nod.reset();
    if (varsId.isNull()) return Acad::eKeyNotFound;
    AcDbDictionary* rawVars = nullptr;
    if (Acad::ErrorStatus es = acdbOpenObject(rawVars, varsId, AcDb::kForRead); es != Acad::eOk) return es;
    Opened<AcDbDictionary> vars(rawVars);
    AcDbObjectId setupId;
    if (vars->getAt(kSetupEntry, setupId) != Acad::eOk) {
        if (!create) return Acad::eKeyNotFound;
        if (Acad::ErrorStatus es = vars->upgradeOpen(); es != Acad::eOk) return es;
        auto made = std::make_unique<AecDbDrawingSetup>();
        if (Acad::ErrorStatus es = vars->setAt(kSetupEntry, made.get(), setupId); es != Acad::eOk) return es;
        made.release()->close();
    }
    vars.reset();
    AcDbObject* object = nullptr;
    if (Acad::ErrorStatus es = acdbOpenAcDbObject(object, setupId, mode); es != Acad::eOk) return es;
    setup = AecDbDrawingSetup::cast(object);
    if (setup == nullptr) {
        object->close();
        return Acad::eNotThatKindOfClass;
    }
    return Acad::eOk;
}
