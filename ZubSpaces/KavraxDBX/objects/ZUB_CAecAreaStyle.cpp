/*
 * Looks up AEC area styles in the style dictionary that hangs under a drawing's named objects
 * dictionary. The name lookup and the listing both go through openStyles, whose result keeps the
 * dictionary open for read until the caller's pointer goes out of scope; fillListBox builds on the
 * listing. A null drawing stands for the working drawing in these lookups.
 */
#include "ZUB_CAecAreaStyle.h"

#include <memory>

#include "AcDbDictionary.h"
#include "AcDbObjectPointer.h"
#include "AecDbZone.h"
#include "CComboBox.h"
#include "CListBox.h"
#include "ZubDbHelpers.h"
#include "collArray.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const ACHAR* kStandardAreaStyle = L"Standard (Area Style)";

AcDbDatabase* drawingOf(AcDbDatabase* pDb) { return pDb != nullptr ? pDb : ZUB_getPointerToCurrentDatabase(); }

// The dictionary of area styles, open for read and held; empty (reported) when it is missing.
AcDbObjectPointer<AcDbDictionary> openStyles(AcDbDatabase* db) {
    AcDbObjectPointer<AcDbDictionary> styles;
    if (!ZUB_CHECK(db != nullptr)) return styles;
    AcDbObjectId stylesId;
    {
        // The named objects dictionary arrives already open; the holder takes it over and closes
        // it at the end of this block, before the style dictionary is opened.
        AcDbDictionary* opened = nullptr;
        AcDbObjectPointer<AcDbDictionary> nod;
        if (!ZUB_CHECK(db->getNamedObjectsDictionary(opened, AcDb::kForRead) == Acad::eOk &&
                       nod.acquire(opened) == Acad::eOk))
            return styles;
        // A missing entry becomes the null id, so the open below fails and one ZUB_CHECK covers
        // both cases.
        if (nod->getAt(kAecAreaStyles, stylesId) != Acad::eOk) stylesId = AcDbObjectId::kNull;
    }
    ZUB_CHECK(styles.open(stylesId, AcDb::kForRead) == Acad::eOk);
    return styles;
}

}  // namespace

ZUB_CAecAreaStyle::ZUB_CAecAreaStyle(const AcDbObjectId& styleId) : id(styleId) {
    // The temporary pointer closes the style again at the end of the condition, so the name is
    // read by id with nothing held open here.
    if (AcDbObjectPointer<AecDbAreaStyle>(id, AcDb::kForRead).openStatus() != Acad::eOk) return;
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
    const AcDbObjectPointer<AcDbDictionary> styles = openStyles(drawingOf(pDb));
    if (styles == nullptr) return 0;
    std::unique_ptr<AcDbDictionaryIterator> it(styles->newIterator());
    if (!ZUB_CHECK(it != nullptr)) return 0;
    for (; !it->done(); it->next()) {
        if (it->objectId().isErased()) continue;
        // Both arrays grow together, so names[i] belongs to ids[i] as long as the caller passes
        // them in equally long.
        names.Add(it->name());
        ids.append(it->objectId());
    }
    return 1;
}

AcDbObjectId ZUB_CAecAreaStyle::getIdFromName(const CString& styleName, AcDbDatabase* pDb) {
    const AcDbObjectPointer<AcDbDictionary> styles = openStyles(drawingOf(pDb));
    AcDbObjectId found;
    if (styles == nullptr) return found;
    if (styles->getAt(styleName, found) != Acad::eOk) found = AcDbObjectId::kNull;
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
            // AddString returns the position the entry really got. In a sorted box that can differ
            // from i, so the id is attached there.
            box->SetItemData(box->AddString(names[i]), data);
        } else {
            auto* box = static_cast<CComboBox*>(window);
            box->SetItemData(box->AddString(names[i]), data);
        }
    }
    return 1;
}
