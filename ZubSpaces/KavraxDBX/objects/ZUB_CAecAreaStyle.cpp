#include "ZUB_CAecAreaStyle.h"

#include "AcDbDictionary.h"
#include "AecDbZone.h"
#include "CComboBox.h"
#include "CListBox.h"
#include "PDB_Error.h"
#include "ZubDbHelpers.h"
#include "collArray.h"

namespace {

constexpr const ACHAR* kStandardAreaStyle = L"Standard (Area Style)";

AcDbDatabase* drawingOf(AcDbDatabase* pDb) { return pDb != nullptr ? pDb : ZUB_getPointerToCurrentDatabase(); }

// The dictionary of area styles, open for read; null (reported) when it is missing.
AcDbDictionary* openStyles(AcDbDatabase* db) {
    if (db == nullptr) {
        ZubInternalError(0, __FILE__, __LINE__);
        return nullptr;
    }
    AcDbDictionary* nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk) {
        ZubInternalError(0, __FILE__, __LINE__);
        return nullptr;
    }
    AcDbObject* obj = nullptr;
    const Acad::ErrorStatus es = nod->getAt(kAecAreaStyles, obj, AcDb::kForRead);
    nod->close();
    AcDbDictionary* styles = es == Acad::eOk ? AcDbDictionary::cast(obj) : nullptr;
    if (styles == nullptr) {
        if (obj != nullptr) obj->close();
        ZubInternalError(0, __FILE__, __LINE__);
    }
    return styles;
}

}  // namespace

ZUB_CAecAreaStyle::ZUB_CAecAreaStyle(const AcDbObjectId& styleId) : id(styleId) {
    AecDbAreaStyle* style = nullptr;
    if (aecOpenObject(style, id, AcDb::kForRead) != Acad::eOk) return;
    style->close();
    name = aecStyleName(id).c_str();
    bInitIsOk = 1;
}

AcDbObjectId ZUB_CAecAreaStyle::getIdStandard(AcDbDatabase* pDb) {
    AcDbDatabase* db = drawingOf(pDb);
    AcDbObjectId found;
    if (db == nullptr) return found;
    if (aecFindStyle(db, kAecAreaStyles, kStandardAreaStyle, found) == Acad::eOk && !found.isNull()) return found;
    found = AcDbObjectId::kNull;
    AecDbAreaStyle::getIdStandard(db, found);
    return found;
}

int ZUB_CAecAreaStyle::getcStrArrayStyles(CStringArray& names, AcDbObjectIdArray& ids, AcDbDatabase* pDb) {
    AcDbDictionary* styles = openStyles(drawingOf(pDb));
    if (styles == nullptr) return 0;
    AcDbDictionaryIterator* it = styles->newIterator();
    if (it == nullptr) {
        ZubInternalError(0, __FILE__, __LINE__);
        styles->close();
        return 0;
    }
    for (; !it->done(); it->next()) {
        if (it->objectId().isErased()) continue;
        names.Add(it->name());
        ids.append(it->objectId());
    }
    delete it;
    styles->close();
    return 1;
}

AcDbObjectId ZUB_CAecAreaStyle::getIdFromName(const CString& styleName, AcDbDatabase* pDb) {
    AcDbDictionary* styles = openStyles(drawingOf(pDb));
    AcDbObjectId found;
    if (styles == nullptr) return found;
    if (styles->getAt(styleName, found) != Acad::eOk) found = AcDbObjectId::kNull;
    styles->close();
    return found;
}

int ZUB_CAecAreaStyle::fillListBox(CWnd* window, int kind, AcDbDatabase* pDb) {
    if (window == nullptr) return 0;
    if (kind == 0) static_cast<CListBox*>(window)->ResetContent();
    else static_cast<CComboBox*>(window)->ResetContent();
    CStringArray names;
    AcDbObjectIdArray ids;
    if (getcStrArrayStyles(names, ids, pDb) == 0) return 0;
    for (int i = 0; i < ids.length(); ++i) {
        const auto data = static_cast<DWORD_PTR>(ids[i].asOldId());
        if (kind == 0) {
            auto* box = static_cast<CListBox*>(window);
            box->SetItemData(box->AddString(names[i]), data);
        } else {
            auto* box = static_cast<CComboBox*>(window);
            box->SetItemData(box->AddString(names[i]), data);
        }
    }
    return 1;
}
