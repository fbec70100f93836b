// The unit suffixes printed behind lengths, areas and volumes on stamps and in evaluations.
#include "QuorvelSpacePrefs.h"

#include "AcDbObjectPointer.h"
#include "AecDrawingSetup.h"
#include "ZubDbHelpers.h"
#include "ZubUpdateReasons.h"
#include "detail/ZubCheck.h"

namespace {

// A null database stands for the current drawing. The result can still be null, which readSetup
// tests for.
AcDbDatabase* orWorking(AcDbDatabase* db) { return db != nullptr ? db : ZUB_getPointerToCurrentDatabase(); }

enum class SetupSuffix { kArea, kVolume };

// The drawing set-up of `db` open for read, held; empty without a drawing or a set-up.
AcDbObjectPointer<AecDbDrawingSetup> readSetup(AcDbDatabase* db) {
    AcDbObjectPointer<AecDbDrawingSetup> held;
    AecDbDrawingSetup* setup = nullptr;
    // The holder takes over the set-up only after a successful open, so callers can compare it
    // with nullptr to detect every failure.
    if (db != nullptr && aecOpenDrawingSetup(db, setup, AcDb::kForRead) == Acad::eOk) held.acquire(setup);
    return held;
}

// An empty text is returned both for an empty suffix and for a set-up that could not be read.
CString readSuffix(SetupSuffix which, AcDbDatabase* pDb) {
    const AcDbObjectPointer<AecDbDrawingSetup> setup = readSetup(orWorking(pDb));
    if (setup == nullptr) return CString();
    return which == SetupSuffix::kArea ? setup->areaSuffix() : setup->volumeSuffix();
}

// Stores a changed suffix in the drawing set-up and queues the stamps of every room and node.
void writeSuffix(SetupSuffix which, const CString& suffix, AcDbDatabase* pDb) {
    // Resolved once, so that the set-up and the queued rooms belong to the same drawing.
    AcDbDatabase* db = orWorking(pDb);
    bool changed = false;
    {
        // Closed before the rooms are queued.
        const AcDbObjectPointer<AecDbDrawingSetup> setup = readSetup(db);
        if (setup == nullptr) return;
        const CString stored = which == SetupSuffix::kArea ? setup->areaSuffix() : setup->volumeSuffix();
        // The set-up is opened for read and upgraded only when the text differs, so storing the
        // same suffix again neither writes nor queues anything. The comparison is case-sensitive:
        // "M2" replaces "m2".
        if (stored.Compare(suffix) != 0 && ZUB_CHECK(setup->upgradeOpen() == Acad::eOk)) {
            const Acad::ErrorStatus es = which == SetupSuffix::kArea ? setup->setAreaSuffix(suffix.GetString())
                                                                     : setup->setVolumeSuffix(suffix.GetString());
            changed = es == Acad::eOk;
        }
    }
    // A missing set-up, an equal suffix, a failed upgrade and a refused value all end without
    // queuing.
    if (!changed) return;
    QuorvelSpacePrefs::appendIdRoomToUpdate(QuorvelSpacePrefs::getIdArrayRoom(db), zubreason::kAttributes, db);
    QuorvelSpacePrefs::appendIdRoomToUpdate(QuorvelSpacePrefs::getIdArrayHier(db), zubreason::kAttributes, db);
}

// Works on its own copy of the text, so the stored suffix keeps its superscripts: "m²" gives "m2",
// "m³" gives "m3".
CString forPrintf(CString text) {
    text.Replace(L"\u00b2", L"2");
    text.Replace(L"\u00b3", L"3");
    return text;
}

}  // namespace

// The length suffix is a member of the preferences, whereas area and volume suffixes live in the
// drawing set-up.
CString QuorvelSpacePrefs::getcStrSuffixLength(AcDbDatabase* pDb) { return getCStringMember(kLengthSuffix, pDb); }

// Unlike the area and volume setters, this one does not go through writeSuffix and so queues no
// stamps itself.
void QuorvelSpacePrefs::setcStrSuffixLength(const CString& suffix, AcDbDatabase* pDb) {
    setCStringMember(kLengthSuffix, suffix, pDb);
}

CString QuorvelSpacePrefs::getcStrSuffixArea(AcDbDatabase* pDb) { return readSuffix(SetupSuffix::kArea, pDb); }

// A change also queues the rooms and nodes of the drawing, see writeSuffix; a null pDb means the
// current drawing.
void QuorvelSpacePrefs::setcStrSuffixArea(const CString& suffix, AcDbDatabase* pDb) {
    writeSuffix(SetupSuffix::kArea, suffix, pDb);
}

CString QuorvelSpacePrefs::getcStrSuffixVolume(AcDbDatabase* pDb) { return readSuffix(SetupSuffix::kVolume, pDb); }

void QuorvelSpacePrefs::setcStrSuffixVolume(const CString& suffix, AcDbDatabase* pDb) {
    writeSuffix(SetupSuffix::kVolume, suffix, pDb);
}

// The three variants read through the plain getters, so null databases and missing set-ups behave
// as they do there.
CString QuorvelSpacePrefs::getcStrSuffixLengthForPrintf(AcDbDatabase* pDb) { return forPrintf(getcStrSuffixLength(pDb)); }
CString QuorvelSpacePrefs::getcStrSuffixAreaForPrintf(AcDbDatabase* pDb) { return forPrintf(getcStrSuffixArea(pDb)); }
CString QuorvelSpacePrefs::getcStrSuffixVolumeForPrintf(AcDbDatabase* pDb) { return forPrintf(getcStrSuffixVolume(pDb)); }
