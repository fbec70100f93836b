/*
 * Holds the one run-time object of the process and the free helpers for message texts,
 * command-line output, selections and erasing. Calls into the spaces application go through
 * kavraxFunction, which turns an exported name into an address while that application is attached;
 * the callers cast the address and do without the call when it is null. Message texts follow the
 * same attached flag, coming from the language library or from this module's own string resources.
 * The attached flag and the module handle are set from outside, so both must be in place before
 * progress or evaluation calls have an effect.
 */
#include "ZubSpacesApp.h"

#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <vector>

#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AcEditor.h"
#include "AecApp.h"
#include "FindRooms.h"
#include "PDB_Error.h"
#include "ZubObjectIdHelpers.h"
#include "acedss.h"
#include "adscodes.h"
#include "acedprint.h"
#include "libloaderapi.h"
#include "rxregsvc.h"
#include "fileapi.h"
#include "winresource.h"
#include "detail/ZubCheck.h"

namespace {

constexpr int kMessageBufferSize = 4096;
// One buffer for each text source, so a pointer to an own text survives a later call that reads
// from the language library, and the reverse.
wchar_t g_kavraxText[kMessageBufferSize];
wchar_t g_ownText[kMessageBufferSize];
int g_fmModule = 0;

// Copies a text into the buffer when it is not empty and fits; else the buffer stays empty.
const wchar_t* intoBuffer(wchar_t* buffer, const CString& text) {
    buffer[0] = L'\0';
    // The strict comparison leaves room for the terminator: 4095 characters fit, 4096 do not. The
    // copy takes one character more than the length to bring the terminator along.
    if (!text.IsEmpty() && text.GetLength() < kMessageBufferSize)
        std::wmemcpy(buffer, text.GetString(), static_cast<std::size_t>(text.GetLength()) + 1);
    return buffer;
}

CString ownText(UINT number) {
    wchar_t text[kMessageBufferSize] = {};
    // The address of a function in this module finds the module's own handle. A null handle would
    // make LoadStringW search the host executable instead.
    const HMODULE self = win::moduleOfAddress(reinterpret_cast<const void*>(&KavrinGetMessage));
    const int length = LoadStringW(self, number, text, kMessageBufferSize);
    return length > 0 ? CString(text, length) : CString();
}

}  // namespace

// Seeds the generator that std::rand shares across the C runtime, once, when GetAppFromDbx first
// builds the object.
CZubAecSpacesApp::CZubAecSpacesApp() { std::srand(static_cast<unsigned>(std::time(nullptr))); }

CZubAecSpacesApp::~CZubAecSpacesApp() = default;

CZubAecSpacesApp& GetAppFromDbx() {
    static CZubAecSpacesApp app;
    return app;
}

void CZubAecSpacesApp::ExitInstance() {
    delete pRoomObArray;
    // Cleared after the delete, so a second call deletes nothing and no reader finds a dangling
    // pointer.
    pRoomObArray = nullptr;
}

CString CZubAecSpacesApp::getVorgabeBlockLayer(ZUB_CScale::eScales scale) const {
    CString layer = L"B_129A";
    ZUB_CScale::makeLayerToScaleLayer(layer, scale);
    return layer;
}

void CZubAecSpacesApp::setToReloadFmExtensionLists() { fmDefManager.removeAll(); }
CFmExtensionList* CZubAecSpacesApp::getFmExtensionList(CWnd* parent) {
    return fmDefManager.GetFmExtensionList(AcDbObjectId::kNull, parent);
}
CFmExtensionList* CZubAecSpacesApp::getFmExtensionList(const AcDbObjectId& id, CWnd* parent) {
    return fmDefManager.GetFmExtensionList(id, parent);
}
CFmExtensionList* CZubAecSpacesApp::getFmExtensionListFromObj(AcDbObject* obj, CWnd* parent) {
    return fmDefManager.GetFmExtensionList(obj, parent);
}
CFmExtensionList* CZubAecSpacesApp::getFmExtensionListFromName(const CString& name, CWnd* parent) {
    return fmDefManager.getListFromName(name, parent);
}

// Being detached or having the options sheet open is a normal state and gives null silently; only
// a name that the attached module does not export is reported. The result is untyped, so each
// caller's Proc must match the exported signature exactly.
void* CZubAecSpacesApp::kavraxFunction(const char* name, bool needsClosedOptions) const {
    if (bKavraxAttached == 0 || hKavrax == nullptr) return nullptr;
    if (needsClosedOptions && bOptionsDialogClosed == 0) return nullptr;
    void* function = reinterpret_cast<void*>(GetProcAddress(hKavrax, name));
    if (function == nullptr) ZubInternalErrorText(0, __FILE__, __LINE__, CString(name));
    return function;
}

void CZubAecSpacesApp::setStatusBarProgressMeter(const CString& text, int minimum, int maximum) {
    using Proc = int (*)(const wchar_t*, int, int);
    if (auto proc = reinterpret_cast<Proc>(kavraxFunction("ZUB_SetStatusBarProgressMeter", true)))
        proc(text.GetString(), minimum, maximum);
}

void CZubAecSpacesApp::setStatusBarProgressMeterPos(int position) {
    using Proc = int (*)(int);
    if (auto proc = reinterpret_cast<Proc>(kavraxFunction("ZUB_SetStatusBarProgressMeterPos", true))) proc(position);
}

void CZubAecSpacesApp::restoreStatusBar() {
    using Proc = void (*)();
    if (auto proc = reinterpret_cast<Proc>(kavraxFunction("ZUB_RestoreStatusBar", true))) proc();
}

int CZubAecSpacesApp::FlaecheNachvoll() {
    // Tested here although kavraxFunction tests it too, because that function answers null for
    // both cases while the results differ: detached counts as success, attached without a handle
    // as failure.
    if (bKavraxAttached == 0) return 1;
    if (hKavrax == nullptr) return 0;
    using Proc = int (*)();
    // Passing false lets the evaluation run while the options sheet is open, unlike the progress
    // calls.
    auto proc = reinterpret_cast<Proc>(kavraxFunction("NachvollziehbareAuswertung", false));
    return proc != nullptr ? proc() : 0;
}

int CZubAecSpacesApp::getArraySpacesWithProblems(AcDbObjectIdArray& a, AcDbObjectIdArray& b, AcDbObjectIdArray& c) {
    // Assignment replaces whatever the caller's arrays held; the caller gets copies and cannot
    // change the engine's lists through them.
    a = m_problems[0];
    b = m_problems[1];
    c = m_problems[2];
    return a.isEmpty() && b.isEmpty() && c.isEmpty() ? 0 : 1;
}

int CZubAecSpacesApp::getCurSelectionSet(AcDbObjectIdArray& ids) {
    return acedGetCurrentSelectionSet(ids) == Acad::eOk ? 1 : 0;
}

int CZubAecSpacesApp::getPickfirstSelectionSet(AcDbObjectIdArray& ids) {
    ids.setLogicalLength(0);
    ads_name set = {0, 0};
    // Without an implied selection there is no set to free, so returning here is fine; after this
    // point every path must reach acedSSFree.
    if (acedSSGet(L"I", nullptr, nullptr, nullptr, set) != RTNORM) return 0;
    Adesk::Int32 length = 0;
    acedSSLength(set, &length);
    int result = 1;
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name entity = {0, 0};
        AcDbObjectId id;
        if (acedSSName(set, i, entity) != RTNORM || acdbGetObjectId(id, entity) != Acad::eOk) {
            result = 0;
            // A failed entity lowers the result but does not end the loop, so with 0 the array can
            // still hold the ids of the others.
            continue;
        }
        ids.append(id);
    }
    acedSSFree(set);
    return result;
}

// Example: 1000 key, 1002 "{", 1005 "2F", 1005 "0", 1002 "}". The opening brace is passed over
// because no link has started, "2F" is appended if it resolves, "0" is skipped as an empty link,
// and the closing brace ends the reading.
int LiesHandleLinksAusAltemRaumblock(const resbuf* list, const CString& key, AcDbObjectIdArray& ids) {
    bool inSection = false, started = false;
    int added = 0;
    for (const resbuf* item = list; item != nullptr; item = item->rbnext) {
        const wchar_t* text = item->restype == 1000 || item->restype == 1002 || item->restype == 1005
                                  ? item->resval.rstring
                                  : nullptr;
        if (item->restype == 1000 && text != nullptr && key == text) {
            inSection = true;
        } else if (item->restype == 1005 && inSection) {
            // Set for an empty or unresolved handle too, so the next control string ends the
            // section even when nothing was appended.
            started = true;
            AcDbObjectId id;
            if (text != nullptr && std::wcscmp(text, L"0") != 0 && getIdFromHandle(id, text)) {
                ids.append(id);
                added = 1;
            }
        } else if (item->restype == 1002 && text != nullptr) {
            if (started) break;
            if (inSection && std::wcscmp(text, L"}") == 0) break;
        }
    }
    return added;
}

const wchar_t* KavrinGetMessage(UINT number) {
    CZubAecSpacesApp& app = GetAppFromDbx();
    // Only the flag decides the source; a number missing from the language library gives an empty
    // text and does not fall back to the own texts.
    if (app.bKavraxAttached != 0) return intoBuffer(g_kavraxText, AecRmCString(number, L"Kavrax"));
    return intoBuffer(g_ownText, ownText(number));
}

void CheckFM_Module(const CString& folder) {
    const CString path = folder + L"\\KavrinDb.exe";
    // Existence of the path is enough; the program is neither opened nor started.
    if (GetFileAttributesW(path.GetString()) != INVALID_FILE_ATTRIBUTES) g_fmModule = 1;
}

int IsFM_Modul() { return g_fmModule; }

// The text goes through "%s", so percent signs in it are printed as they are. The overloads below
// pass their first argument as the format, which must hold one conversion fitting the value.
int ZUB_printf(const wchar_t* text) { return acutPrintf(L"%s", text != nullptr ? text : L""); }
int ZUB_printf(const wchar_t* format, const wchar_t* text) { return acutPrintf(format, text); }
int ZUB_printf(const wchar_t* format, int value) { return acutPrintf(format, value); }
int ZUB_printf(const wchar_t* format, double value) { return acutPrintf(format, value); }

void ZUB_printModuleLines() {
    const wchar_t* const lines[2][2] = {{L"KavraxDBX", L"Kavrin Software"},
                                        {L"www.kavrin.example", L"info@kavrin.example"}};
    for (const auto& line : lines) {
        CString text;
        // Right-aligns the left column to 34 characters so that the colons line up: "KavraxDBX"
        // has 9 characters and gets 25 blanks before it.
        text.Format(L"%34s : %s", line[0], line[1]);
        ZUB_printf(L"\n%s", text.GetString());
    }
}

void ZUB_eraseObject(const AcDbObjectId& id, int erase) {
    if (id.isNull()) return;
    // Erased objects can be opened only when restoring; when erasing, an object already erased
    // fails to open and the function ends at the status test.
    AcDbObjectPointer<AcDbObject> obj(id, AcDb::kForRead, erase == 0);
    if (obj.openStatus() != Acad::eOk || obj->isErased() == (erase != 0)) return;
    // Write access is requested only once a change is certain, so an object already in the wanted
    // state is never opened for write.
    if (ZUB_CHECK(obj->upgradeOpen() == Acad::eOk)) obj->erase(erase != 0);
}
