/*
 * Reaches functions of other modules at run time by name, so that no import ties this module to
 * them. A forwarder builds a DorvanUIExport, which looks DorvanUI up, holds one reference to it
 * and resolves the export; the reference ends with the forwarder's scope, after the call has
 * returned. The callback functions follow the same pattern with openModuleForCall and
 * ModuleReference, taking the module name from a stored pair or a fixed text. Two values outlive
 * the calls: whether the last lookup found DorvanUI, and the last language it answered.
 */
#include "ZubBindUI.h"

#include <string>

#include "AcDbObject.h"
#include "ZubModuleFolders.h"
#include "libloaderapi.h"
#include "rxdlinker.h"
#include "win/text.h"
#include "detail/ZubScopedObject.h"

namespace {

int g_dorvanUIFound = 0;      // set by every lookup of DorvanUI
int g_cachedPlavexLang = 0;   // the language DorvanUI answered last

// A reference to a module held for one call: FreeLibrary on every exit path.
class ModuleReference {
public:
    explicit ModuleReference(HMODULE module = nullptr) : module_(module) {}
    // Gives back exactly the reference passed in, so the constructor must receive a counted
    // handle, not the bare result of GetModuleHandleW.
    ~ModuleReference() {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    // A copy would free the same reference twice.
    ModuleReference(const ModuleReference&) = delete;
    ModuleReference& operator=(const ModuleReference&) = delete;

    HMODULE get() const { return module_; }
    template <class Proc>
    Proc find(const char* exportName) const {
        // A failed open needs no check by the caller: the null module simply yields a null
        // function.
        if (module_ == nullptr || exportName == nullptr) return nullptr;
        return reinterpret_cast<Proc>(GetProcAddress(module_, exportName));
    }

private:
    HMODULE module_;
};

// One more reference to a mapped module, taken through its own file, so that nothing is loaded.
HMODULE referenceMapped(HMODULE mapped) {
    // GetModuleHandleW does not raise the reference count. Loading the module again by its full
    // path does, which balances the later FreeLibrary and keeps the code mapped during the call.
    wchar_t path[1024] = {};
    if (mapped == nullptr || GetModuleFileNameW(mapped, path, 1024) == 0) return nullptr;
    return LoadLibraryW(path);
}

// DorvanUI when it is mapped (the found flag follows the outcome), else null.
HMODULE lookUpDorvanUI() {
    HMODULE mapped = isModuleLoaded(kDorvanUIModule, 0) ? GetModuleHandleW(kDorvanUIModule) : nullptr;
    HMODULE held = referenceMapped(mapped);
    // Rewritten on each lookup, so the flag falls back to 0 once DorvanUI has been unmapped.
    g_dorvanUIFound = held != nullptr ? 1 : 0;
    return held;
}

// The export of DorvanUI bound for one call: uiLoaded() tells whether DorvanUI was there, proc()
// is null when it was not or lacks the export.
template <class Proc>
class DorvanUIExport {
public:
    explicit DorvanUIExport(const char* exportName)
        : module_(lookUpDorvanUI()), proc_(module_.find<Proc>(exportName)) {}
    bool uiLoaded() const { return module_.get() != nullptr; }
    Proc proc() const { return proc_; }

private:
    // Must stay declared before proc_: members are initialised in this order, and proc_ is
    // resolved through module_.
    ModuleReference module_;
    Proc proc_;
};

// A module named by a caller, for one call: the mapped one, else one from the module folders.
HMODULE openModuleForCall(const std::wstring& fileName) {
    if (fileName.empty()) return nullptr;
    // Only a bare file name is compared with the mapped modules. A name such as "sub\x.arx" goes
    // straight to the folder search, which applies its own rules to paths.
    if (fileName.find_first_of(L"\\/:") == std::wstring::npos) {
        if (HMODULE mapped = GetModuleHandleW(fileName.c_str())) return referenceMapped(mapped);
    }
    return ZubLoadLibraryFromModuleFolders(fileName.c_str());
}

// The module and function pairs handed in by the maker's modules outside the system.
class ZubInterface {
public:
    struct Pair {
        std::wstring module, function;
        bool complete() const { return !module.empty() && !function.empty(); }
        void set(const ACHAR* moduleFileName, const ACHAR* functionName) {
            // Incomplete input leaves the earlier pair in place, so a registration can be replaced
            // but not cleared with null or empty texts.
            if (moduleFileName == nullptr || functionName == nullptr || *moduleFileName == 0 ||
                *functionName == 0)
                return;
            // Both texts are copied, so the caller's buffers need not outlive the call.
            module = moduleFileName;
            function = functionName;
        }
    };
    virtual ~ZubInterface() = default;

    Pair roofWindow, unused, openingsUpdateDim, openingsMoveDim, scaleDim;
};

ZubInterface& zubInterface() {
    static ZubInterface instance;
    return instance;
}

}  // namespace

int isModuleLoaded(const wchar_t* moduleFileName, int load) {
    if (moduleFileName == nullptr || *moduleFileName == 0) return 0;
    // Takes no reference: the answer holds for this moment and does not keep the module mapped.
    if (GetModuleHandleW(moduleFileName) != nullptr) return 1;
    if (load == 0) return 0;
    auto path = zub::findInModuleFolders(moduleFileName);
    if (!path) return 0;
    // The linker gets the full path found in the module folders, so it does not search for the
    // bare name itself.
    return acrxDynamicLinker->loadModule(win::fromUtf8(*path).c_str(), false, false) ? 1 : 0;
}

// Performs no lookup of its own. The answer is as old as the last forwarder call that built a
// DorvanUIExport; readDwgDbxAfterNew and the callbacks do not refresh it.
int ArchIsAcadLoaded() { return g_dorvanUIFound; }

int GetPlavexLang() {
    DorvanUIExport<ArchExport_GetPlavexLangProc> bound("ArchExport_GetPlavexLang");
    // The cache changes only when DorvanUI answers. If it answered 3 and is unmapped later,
    // further calls still return 3.
    if (bound.proc() != nullptr) g_cachedPlavexLang = bound.proc()();
    return g_cachedPlavexLang;
}

int getcStrLoadedModule(CString& moduleName) {
    DorvanUIExport<ArchExport_getcStrLoadedModuleProc> bound("ArchExport_getcStrLoadedModule");
    // The local check stands in only when DorvanUI is absent. When it is mapped but lacks the
    // export, the answer is 0, even for a module that is mapped.
    if (!bound.uiLoaded()) return isModuleLoaded(moduleName, 0);
    return bound.proc() != nullptr ? bound.proc()(moduleName) : 0;
}

AcApDocManager* ArchGetAcadDocManager() {
    DorvanUIExport<ArchExport_ArchGetAcadDocManagerProc> bound("ArchExport_ArchGetAcadDocManager");
    return bound.proc() != nullptr ? bound.proc()() : nullptr;
}

HINSTANCE ArchGetAcadResourceInstance() {
    DorvanUIExport<ArchExport_ArchGetAcadResourceInstanceProc> bound(
        "ArchExport_ArchGetAcadResourceInstance");
    return bound.proc() != nullptr ? bound.proc()() : nullptr;
}

int ZUB_GetvarDWGNAME(resbuf* result) {
    DorvanUIExport<ArchExport_ZUB_GetvarDWGNAMEProc> bound("ArchExport_ZUB_GetvarDWGNAME");
    // Without the export the result buffer stays untouched, so callers must check for RTERROR
    // before reading it.
    return bound.proc() != nullptr ? bound.proc()(result) : RTERROR;
}

int IsPlavex() {
    DorvanUIExport<ArchExport_IsPlavexProc> bound("ArchExport_IsPlavex");
    return bound.proc() != nullptr ? bound.proc()() : 0;
}

int IsPlavexProduct() { return IsPlavex(); }

int show_Element(const ads_name entity, int value) {
    DorvanUIExport<ArchExport_show_ElementProc> bound("ArchExport_show_Element");
    return bound.proc() != nullptr ? bound.proc()(entity, value) : RTERROR;
}

int show_Point(const ads_point point, int value) {
    DorvanUIExport<ArchExport_show_PointProc> bound("ArchExport_show_Point");
    return bound.proc() != nullptr ? bound.proc()(point, value) : RTERROR;
}

int stop(int value) {
    DorvanUIExport<ArchExport_stopProc> bound("ArchExport_stop");
    return bound.proc() != nullptr ? bound.proc()(value) : RTERROR;
}

void Pwatch(int flag, const ACHAR* sourceFile, int line) {
    DorvanUIExport<ArchExport_PwatchProc> bound("ArchExport_Pwatch");
    if (bound.proc() != nullptr) bound.proc()(flag, sourceFile, line);
}

void ArchSetOwnerId(AcDbObjectId objectId, AcDbObjectId ownerId) {
    DorvanUIExport<ArchExport_ArchSetOwnerIdProc> bound("ArchExport_ArchSetOwnerId");
    // Once DorvanUI is mapped the change is left to it alone; the direct route below is not a
    // second attempt after a missing export.
    if (bound.uiLoaded()) {
        if (bound.proc() != nullptr) bound.proc()(objectId, ownerId);
        return;
    }
    if (!objectId.isValid()) return;
    // An object that cannot be opened for writing is skipped silently, and the caller gets no sign
    // that the owner is unchanged.
    if (const auto object = zub::detail::openScoped<AcDbObject>(objectId, AcDb::kForWrite)) object->setOwnerId(ownerId);
}

void ArchCloseAllReaders(AcDbObjectId objectId) {
    DorvanUIExport<ArchExport_ArchCloseAllReadersProc> bound("ArchExport_ArchCloseAllReaders");
    if (bound.proc() != nullptr) bound.proc()(objectId);
}

void ArchacedUpdateDisplay() {
    DorvanUIExport<ArchExport_ArchacedUpdateDisplayProc> bound("ArchExport_ArchacedUpdateDisplay");
    if (bound.proc() != nullptr) bound.proc()();
}

AcDbObjectId ArchacedGetCurViewportObjectId() {
    DorvanUIExport<ArchExport_ArchacedGetCurViewportObjectIdProc> bound(
        "ArchExport_ArchacedGetCurViewportObjectId");
    return bound.proc() != nullptr ? bound.proc()() : AcDbObjectId::kNull;
}

void* ArchacedGetAcadWinApp() {
    DorvanUIExport<ArchExport_ArchacedGetAcadWinAppProc> bound("ArchExport_ArchacedGetAcadWinApp");
    return bound.proc() != nullptr ? bound.proc()() : nullptr;
}

int readDwgDbxAfterNew(AcDbDatabase* database, const ACHAR* fileName) {
    // Unlike the forwarders, this may load DorvanUI from the module folders. The reference is
    // dropped on return, so a module mapped only for this call may be unmapped again.
    ModuleReference module(openModuleForCall(L"DorvanUI.arx"));
    auto reader = module.find<ZUB_readDwgAfterNewProc>(kZUB_readDwgAfterNewExport);
    return reader != nullptr ? reader(database, fileName) : 0;
}

void SetWindowCreateForRoof(const ACHAR* moduleFileName, const ACHAR* functionName) {
    zubInterface().roofWindow.set(moduleFileName, functionName);
}

int CreateWindowForRoof(const AcGePoint3dArray& points, CString& text, double& value) {
    const auto& pair = zubInterface().roofWindow;
    // The 0 for an unregistered callback looks the same as a 0 returned by the callback itself;
    // text and value are then untouched.
    if (!pair.complete()) return 0;
    ModuleReference module(openModuleForCall(pair.module));
    // GetProcAddress takes narrow names, hence the conversion. The temporary string lives until
    // the end of this statement, long enough for the lookup.
    auto callback = module.find<ArchWindowForRoofProc>(win::toUtf8(pair.function).c_str());
    return callback != nullptr ? callback(points, text, value) : 0;
}

void SetOpeningsUpdateDim(const ACHAR* moduleFileName, const ACHAR* functionName) {
    zubInterface().openingsUpdateDim.set(moduleFileName, functionName);
}

int OpeningsUpdateDim(resbuf* args) {
    const auto& pair = zubInterface().openingsUpdateDim;
    if (!pair.complete()) return RSERR;
    ModuleReference module(openModuleForCall(pair.module));
    // The stored module name decides where to look, while the export name is fixed; the stored
    // function name only counts towards a complete pair.
    auto callback = module.find<ArchOpeningsUpdateDimProc>("oeff_bem_update_for_invoke");
    return callback != nullptr ? callback(args) : RSERR;
}

void SetOpeningsMoveDim(const ACHAR* moduleFileName, const ACHAR* functionName) {
    zubInterface().openingsMoveDim.set(moduleFileName, functionName);
}

int OpeningsMoveDim(const ads_name entity, double* first, double* second) {
    // The stored pair only switches the call on; the module and export are fixed.
    if (!zubInterface().openingsMoveDim.complete()) return RSERR;
    // Being a bare name, this finds an already mapped Tarsel.arx before the module folders are
    // searched.
    ModuleReference module(openModuleForCall(L"Tarsel.arx"));
    auto callback = module.find<ArchOpeningsMoveDimProc>("BemVerschieb");
    return callback != nullptr ? callback(entity, first, second) : RSERR;
}

int ScaleDim(double first, double second) {
    const auto& pair = zubInterface().scaleDim;
    if (!pair.complete()) return RSERR;
    ModuleReference module(openModuleForCall(pair.module));
    auto callback = module.find<ArchScaleDimProc>(win::toUtf8(pair.function).c_str());
    return callback != nullptr ? callback(first, second) : RSERR;
}
