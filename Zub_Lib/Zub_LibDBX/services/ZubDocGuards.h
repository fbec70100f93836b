// Scoped guards over host state: each constructor changes one thing and its destructor puts it
// back, so a caller holds the change for exactly one block. Guards nest.
#pragma once

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class AcApDocument;
class AcDbDatabase;

// The working database of the host application services; null when there is none.
DORVAN18_EXPORT AcDbDatabase* GetCurrentDataBase();

// Locks the document of the database (the working database for null) for writing. A database
// without a document, or a lock the host refuses, locks nothing; the destructor then unlocks
// nothing. The unlock goes to exactly the document that was locked.
class DORVAN18_EXPORT ZubLockDocument {
public:
    explicit ZubLockDocument(AcDbDatabase* database = nullptr);
    virtual ~ZubLockDocument();
    ZubLockDocument(const ZubLockDocument&) = delete;
    ZubLockDocument& operator=(const ZubLockDocument&) = delete;

private:
    AcApDocument* m_pDocument = nullptr;  // not owned: the document this guard locked
};

// Bans switching the active document while a command body runs. The document manager comes
// from DorvanUI (ArchGetAcadDocManager): without DorvanUI nothing changes. Only a guard that
// disabled the activation enables it again.
class DORVAN18_EXPORT ZubNoSwitchingDocs {
public:
    ZubNoSwitchingDocs();
    virtual ~ZubNoSwitchingDocs();
    ZubNoSwitchingDocs(const ZubNoSwitchingDocs&) = delete;
    ZubNoSwitchingDocs& operator=(const ZubNoSwitchingDocs&) = delete;

private:
    int m_disabledHere = 0;
};

// CMDECHO for one block: 1 for a nonzero flag, else 0. An unreadable CMDECHO counts as 1.
class DORVAN18_EXPORT ZubCEchoCmdAcad {
public:
    explicit ZubCEchoCmdAcad(int echo);
    virtual ~ZubCEchoCmdAcad();
    ZubCEchoCmdAcad(const ZubCEchoCmdAcad&) = delete;
    ZubCEchoCmdAcad& operator=(const ZubCEchoCmdAcad&) = delete;

private:
    int m_saved = 1;
};

// OSMODE for one block (0 without an argument). An unreadable OSMODE counts as 0.
class DORVAN18_EXPORT ZubCOsModeAcad {
public:
    ZubCOsModeAcad();
    explicit ZubCOsModeAcad(int mode);
    virtual ~ZubCOsModeAcad();
    ZubCOsModeAcad(const ZubCOsModeAcad&) = delete;
    ZubCOsModeAcad& operator=(const ZubCOsModeAcad&) = delete;

private:
    int m_requested = 0;
    int m_saved = 0;
};
