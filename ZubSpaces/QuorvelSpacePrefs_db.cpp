// The pending room-book database function of a drawing: a function number and the handles of
// the objects it concerns, carried out by the host command "ARCH_DB_COMMAND" of the database
// module.
#include "QuorvelSpacePrefs.h"
#include "acedcmd.h"

int QuorvelSpacePrefs::setVbaFunction(int function, const CStringArray& handles, AcDbDatabase* pDb) {
    QuorvelSpacePrefs* prefs = nullptr;
    if (!openForWrite(prefs, pDb) || prefs == nullptr) return 0;
    prefs->m_dbFunction = function;
    prefs->m_dbFunctionHandles.RemoveAll();
    for (INT_PTR i = 0; i < handles.GetSize(); ++i) prefs->m_dbFunctionHandles.Add(handles[i]);
    prefs->close();
    return 1;
}

int QuorvelSpacePrefs::getVbaFunction(CStringArray& handles, AcDbDatabase* pDb) {
    QuorvelSpacePrefs* prefs = nullptr;
    handles.RemoveAll();
    if (!openForRead(prefs, pDb) || prefs == nullptr) return 0;
    const int function = prefs->m_dbFunction;
    for (INT_PTR i = 0; i < prefs->m_dbFunctionHandles.GetSize(); ++i) handles.Add(prefs->m_dbFunctionHandles[i]);
    prefs->close();
    return function;
}

int QuorvelSpacePrefs::runVba(AcDbDatabase*) { return acedCommand(RTSTR, L"ARCH_DB_COMMAND", RTNONE) == RTNORM ? 1 : 0; }
