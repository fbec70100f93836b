// The unit suffixes printed behind lengths, areas and volumes on stamps and in evaluations.
#include "QuorvelSpacePrefs.h"

#include "AecDrawingSetup.h"
#include "PDB_Error.h"
#include "ZubDbHelpers.h"
#include "ZubUpdateReasons.h"

namespace {

AcDbDatabase* orWorking(AcDbDatabase* db) { return db != nullptr ? db : ZUB_getPointerToCurrentDatabase(); }

enum class SetupSuffix { kArea, kVolume };

CString readSuffix(SetupSuffix which, AcDbDatabase* pDb) {
    AecDbDrawingSetup* setup = nullptr;
    AcDbDatabase* db = orWorking(pDb);
    if (db == nullptr || aecOpenDrawingSetup(db, setup, AcDb::kForRead) != Acad::eOk || setup == nullptr) return CString();
    const CString suffix = which == SetupSuffix::kArea ? setup->areaSuffix() : setup->volumeSuffix();
    setup->close();
    return suffix;
}

// Stores a changed suffix in the drawing set-up and queues the stamps of every room and node.
void writeSuffix(SetupSuffix which, const CString& suffix, AcDbDatabase* pDb) {
    AcDbDatabase* db = orWorking(pDb);
    AecDbDrawingSetup* setup = nullptr;
    if (db == nullptr || aecOpenDrawingSetup(db, setup, AcDb::kForRead) != Acad::eOk || setup == nullptr) return;
    const CString stored = which == SetupSuffix::kArea ? setup->areaSuffix() : setup->volumeSuffix();
    bool changed = false;
    if (stored.Compare(suffix) != 0) {
        if (setup->upgradeOpen() != Acad::eOk) {
            ZubInternalError(0, __FILE__, __LINE__);
        } else {
            const Acad::ErrorStatus es = which == SetupSuffix::kArea ? setup->setAreaSuffix(suffix.GetString())
                                                                     : setup->setVolumeSuffix(suffix.GetString());
            changed = es == Acad::eOk;
        }
    }
    setup->close();
    if (!changed) return;
    QuorvelSpacePrefs::appendIdRoomToUpdate(QuorvelSpacePrefs::getIdArrayRoom(db), zubreason::kAttributes, db);
    QuorvelSpacePrefs::appendIdRoomToUpdate(QuorvelSpacePrefs::getIdArrayHier(db), zubreason::kAttributes, db);
}

CString forPrintf(CString text) {
    text.Replace(L"\u00b2", L"2");
    text.Replace(L"\u00b3", L"3");
    return text;
}

}  // namespace

CString QuorvelSpacePrefs::getcStrSuffixLength(AcDbDatabase* pDb) { return getCStringMember(kLengthSuffix, pDb); }

void QuorvelSpacePrefs::setcStrSuffixLength(const CString& suffix, AcDbDatabase* pDb) {
    setCStringMember(kLengthSuffix, suffix, pDb);
}

CString QuorvelSpacePrefs::getcStrSuffixArea(AcDbDatabase* pDb) { return readSuffix(SetupSuffix::kArea, pDb); }

void QuorvelSpacePrefs::setcStrSuffixArea(const CString& suffix, AcDbDatabase* pDb) {
    writeSuffix(SetupSuffix::kArea, suffix, pDb);
}

CString QuorvelSpacePrefs::getcStrSuffixVolume(AcDbDatabase* pDb) { return readSuffix(SetupSuffix::kVolume, pDb); }

void QuorvelSpacePrefs::setcStrSuffixVolume(const CString& suffix, AcDbDatabase* pDb) {
    writeSuffix(SetupSuffix::kVolume, suffix, pDb);
}

CString QuorvelSpacePrefs::getcStrSuffixLengthForPrintf(AcDbDatabase* pDb) { return forPrintf(getcStrSuffixLength(pDb)); }
CString QuorvelSpacePrefs::getcStrSuffixAreaForPrintf(AcDbDatabase* pDb) { return forPrintf(getcStrSuffixArea(pDb)); }
CString QuorvelSpacePrefs::getcStrSuffixVolumeForPrintf(AcDbDatabase* pDb) { return forPrintf(getcStrSuffixVolume(pDb)); }
