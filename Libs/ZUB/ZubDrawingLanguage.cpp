/*
 * Keeps a drawing's language choice in an Xrecord of a product dictionary and builds result-buffer
 * chains that list entities for deletion. The query and set functions first call
 * ZubReadLanguageSettings, which copies the record into g_settings or creates the record from the
 * host's language id; the answer is then taken from that copy. Writing goes the other way:
 * buildChain turns the copy into group-60 items and the Xrecord takes the whole chain. The
 * deletion-list functions share none of this state; the caller holds the chain and must call
 * start, append and end in that order.
 */
#include "ZubDrawingLanguage.h"

#include <array>
#include <memory>
#include <vector>

#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbXrecord.h"
#include "EedEntityHelpers.h"
#include "ZubAdsHandle.h"
#include "ZubPlvxDict.h"
#include "detail/ZubScopedChain.h"
#include "detail/ZubScopedObject.h"

using zub::detail::ScopedObject;

using zub::detail::openScoped;

namespace {

constexpr const wchar_t* kDictName = L"ARCH_LONG_TEXT";
constexpr const wchar_t* kRecordName = L"Language_Settings";
// Group 60 carries a 16-bit integer, which is why values are narrowed to short when the chain is
// built.
constexpr int kGroup = 60;

struct DrawingLanguage {
    const wchar_t* name;
    const wchar_t* postfix;
    // Compared with the host's language id only when settings are created; a drawing's record
    // holds table positions, so reordering the table would change the meaning of stored drawings.
    LCID hostId;
};

// Index 3 carries the id 0x816 the library has always held there; drawings store only the index.
constexpr std::array<DrawingLanguage, 11> kLanguages = {{
    {L"English", L"enu", 0x409},
    {L"German", L"deu", 0x407},
    {L"French", L"fra", 0x40C},
    {L"Spanish", L"esp", 0x816},
    {L"Italian", L"ita", 0x410},
    {L"Polish", L"plk", 0x415},
    {L"Russian", L"rus", 0x419},
    {L"Turkish", L"trk", 0x41F},
    {L"Dutch", L"nld", 0x413},
    {L"Greek", L"ell", 0x408},
    {L"Hungarian", L"hun", 0x40E},
}};

// The settings of the drawing read last (host main thread only).
struct LanguageSettings {
    int defaultIndex = 0;
    int currentIndex = 0;
    // The count as read from the record; it bounds the read loop, while buildChain writes the real
    // size of `indexes` instead.
    int count = 0;
    std::vector<unsigned int> indexes;
};
// One copy for the whole process, overwritten by reads of any drawing, so a function must read its
// own drawing before it uses these values.
LanguageSettings g_settings;

using RbChain = zub::detail::ScopedChain;

// Guards table access, because the current index may come from a record or from setCurLang, and
// neither checks it. With eleven entries 10 passes, while 11 and -1 do not.
bool validIndex(int index) { return index >= 0 && index < static_cast<int>(kLanguages.size()); }

// Reads the chain into the module copy; stops at the first item that does not fit.
void readChain(const resbuf* rb) {
    // The array fixes the stored order: default index, current index, count, then the list itself.
    // buildChain must write the same order.
    int* const heads[] = {&g_settings.defaultIndex, &g_settings.currentIndex, &g_settings.count};
    for (int* field : heads) {
        if (rb == nullptr || rb->restype != kGroup) return;
        *field = rb->resval.rint;
        rb = rb->rbnext;
    }
    g_settings.indexes.clear();
    for (int i = 0; i < g_settings.count; ++i) {
        if (rb == nullptr || rb->restype != kGroup) return;
        // The cast keeps the 16-bit pattern without a sign: a stored -1 becomes 65535 here, and
        // buildChain narrows it back to -1.
        g_settings.indexes.push_back(static_cast<unsigned short>(rb->resval.rint));
        rb = rb->rbnext;
    }
}

// The module copy as a chain of group-60 items.
RbChain buildChain() {
    const int values[] = {g_settings.defaultIndex, g_settings.currentIndex,
                          static_cast<int>(g_settings.indexes.size())};
    // The head owns all items linked so far, so an early return after a failed allocation releases
    // the partial chain.
    RbChain head;
    resbuf* tail = nullptr;
    auto append = [&](int value) {
        resbuf* rb = acutNewRb(kGroup);
        if (rb == nullptr) return false;
        rb->resval.rint = static_cast<short>(value);
        // The first item becomes the owned head; later ones are only linked behind the tail and
        // are released through the head.
        if (tail == nullptr) head.reset(rb);
        else tail->rbnext = rb;
        tail = rb;
        return true;
    };
    for (int value : values)
        if (!append(value)) return nullptr;
    for (unsigned int index : g_settings.indexes)
        if (!append(static_cast<int>(index))) return nullptr;
    return head;
}

// New settings from the host's product language, added to the open dictionary.
void createSettings(AcDbDictionary* dict, LCID hostLanguageId) {
    // An id that is not in the table leaves index 0, English. For the German id 0x407 the index is
    // 1, and the record becomes four group-60 items: 1, 1, 1 (the count) and 1.
    int index = 0;
    for (std::size_t i = 0; i < kLanguages.size(); ++i)
        if (kLanguages[i].hostId == hostLanguageId) index = static_cast<int>(i);
    // The copy is filled before anything is stored, so the caller gets usable values even when the
    // record cannot be added.
    g_settings.defaultIndex = index;
    g_settings.currentIndex = index;
    g_settings.count = 1;
    g_settings.indexes.assign(1, static_cast<unsigned int>(index));

    RbChain chain = buildChain();
    if (!chain) return;
    auto* record = new AcDbXrecord();
    // The caller opened the dictionary for reading, so it has to be upgraded before setAt. Until
    // setAt succeeds the record belongs to this function and must be deleted on failure.
    if (record->setFromRbChain(*chain) != Acad::eOk || dict->upgradeOpen() != Acad::eOk) {
        delete record;
        return;
    }
    AcDbObjectId id;
    if (dict->setAt(kRecordName, record, id) != Acad::eOk) {
        delete record;
        return;
    }
    // The database owns the record now, so it is closed and not deleted.
    record->close();
}

}  // namespace

LCID ZubHostProductLCID() { return static_cast<LCID>(acdbHostApplicationServices()->getProductLCID()); }

void ZubReadLanguageSettings(AcDbDatabase* pDb, LCID hostLanguageId) {
    AcDbObjectId recordId;
    {
        // The inner block closes the dictionary before the record is opened; only the id is
        // carried out of it.
        const ScopedObject<AcDbDictionary> dict(getPlvxDict(kDictName, AcDb::kForRead, pDb));
        if (!dict) return;
        if (dict->getAt(kRecordName, recordId) != Acad::eOk) {
            createSettings(dict.get(), hostLanguageId);
            return;
        }
    }
    resbuf* raw = nullptr;
    Acad::ErrorStatus es = Acad::eOk;
    {
        const auto record = openScoped<AcDbXrecord>(recordId, AcDb::kForRead);
        if (!record) return;
        es = record->rbChain(&raw);
    }
    // The chain from rbChain belongs to the caller; wrapping it before the status is tested
    // releases it in both cases.
    RbChain chain(raw);
    if (es == Acad::eOk) readChain(chain.get());
}

int getLangCount() { return static_cast<int>(kLanguages.size()); }

void getLangArray(CStringArray& names) {
    for (const DrawingLanguage& lang : kLanguages) names.Add(CString(lang.name));
}

void getLangPostfix(int index, CString& postfix) {
    postfix = validIndex(index) ? CString(kLanguages[index].postfix) : CString();
}

int getCurLangIndex(int& defaultIndex, AcDbDatabase* pDb) {
    // Both results come from the copy, so the read has to come first.
    ZubReadLanguageSettings(pDb, ZubHostProductLCID());
    defaultIndex = g_settings.defaultIndex;
    return g_settings.currentIndex;
}

CString getCurLang(AcDbDatabase* pDb) {
    ZubReadLanguageSettings(pDb, ZubHostProductLCID());
    const int index = g_settings.currentIndex;
    return validIndex(index) ? CString(kLanguages[index].name) : CString();
}

void setCurLang(int index, AcDbDatabase* pDb) {
    // A drawing without the product dictionary gets it, so that the language is kept.
    if (const ScopedObject<AcDbDictionary> dict(getPlvxDict(kDictName, AcDb::kForRead, pDb)); !dict)
        ScopedObject<AcDbDictionary>(getPlvxDict(kDictName, AcDb::kForWrite, pDb));
    // Must come before the assignment below, since reading overwrites the current index. It also
    // creates the record if the dictionary has none, so that the lookup further down can find it.
    ZubReadLanguageSettings(pDb, ZubHostProductLCID());
    g_settings.currentIndex = index;

    AcDbObjectId recordId;
    {
        const ScopedObject<AcDbDictionary> dict(getPlvxDict(kDictName, AcDb::kForRead, pDb));
        if (!dict || dict->getAt(kRecordName, recordId) != Acad::eOk) return;
    }
    // setFromRbChain replaces the record's whole content, so the default index and the list are
    // written again with the new current index. Stored values 1, 1, 1, 1 become 1, 2, 1, 1 for
    // index 2.
    RbChain chain = buildChain();
    if (!chain) return;
    if (const auto record = openScoped<AcDbXrecord>(recordId, AcDb::kForWrite)) record->setFromRbChain(*chain);
}

int loesch_liste_anfang(resbuf*& first, resbuf*& last) {
    resbuf* head = acutBuildList(1002, L"{", 1000, L"LOE", RTNONE);
    if (head == nullptr || head->rbnext == nullptr) {
        acutRelRb(head);
        first = last = nullptr;
        return RTERROR;
    }
    first = head;
    // The tail is the second item, "LOE"; entity handles are linked behind it.
    last = head->rbnext;
    return RTNORM;
}

int loesch_liste_append(resbuf*& last, const ads_name ent, const ACHAR* ownerHandle) {
    if (last == nullptr) return RTERROR;
    // The back reference is written before the handle is fetched, so a later failure leaves the
    // list as it was but the entity already carries the reference.
    if (SchreibLOE_REF_Eintrag(ent, ownerHandle) != 1) return RTERROR;
    // Room for the 16 hexadecimal digits of a 64-bit handle and the terminator.
    ACHAR handle[17] = {};
    if (get_handle(ent, handle) != RTNORM) return RTERROR;
    resbuf* item = acutBuildList(1005, handle, RTNONE);
    if (item == nullptr) return RTERROR;
    last->rbnext = item;
    last = item;
    return RTNORM;
}

int loesch_liste_abschluss(resbuf*& last) {
    if (last == nullptr) return RTERROR;
    resbuf* tail = acutBuildList(1005, L"0", 1002, L"}", RTNONE);
    if (tail == nullptr || tail->rbnext == nullptr) {
        acutRelRb(tail);
        return RTERROR;
    }
    last->rbnext = tail;
    // The closing brace is the second of the two new items and becomes the tail. Entities have to
    // be appended before this call, or they would stand behind the brace.
    last = tail->rbnext;
    return RTNORM;
}

int append_ll_main(const ads_name ent, const ACHAR* ownerHandle) {
    return SchreibLOE_REF_Eintrag(ent, ownerHandle) == 1 ? 1 : 0;
}
