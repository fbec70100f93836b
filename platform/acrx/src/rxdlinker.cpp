#include "rxdlinker.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <exception>
#include <string>
#include <vector>

#include "acrx/linker.h"
#include "libloaderapi.h"
#include "rxclass.h"
#include "rxdict.h"
#include "runtime.h"
#include "win/text.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcRxDynamicLinker, AcRxObject)

namespace {

struct App {
    HMODULE module = nullptr;
    std::wstring fileName;            // as spelled on disk, without folder
    AcRxEntryPointProc entry = nullptr;
    bool locked = true;
    bool mdiAware = false;
    bool ready = false;               // kInitAppMsg answered; listed as loaded
    bool unloading = false;
};

std::wstring baseName(std::wstring_view path) {
    auto slash = path.find_last_of(L"\\/");
    return std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

bool hasExtension(std::wstring_view name) { return name.find(L'.') != std::wstring_view::npos; }

std::wstring stem(std::wstring_view name) {
    auto dot = name.find_last_of(L'.');
    return std::wstring(dot == std::wstring_view::npos ? name : name.substr(0, dot));
}

std::wstring diskName(HMODULE module, const ACHAR* requested) {
    wchar_t path[4096];
    DWORD n = GetModuleFileNameW(module, path, 4096);
    return n > 0 && n < 4096 ? baseName(path) : baseName(requested);
}

// The hooks are never destroyed: modules may still print while the process ends.
std::function<void(std::wstring_view)>& messageSink() {
    static auto* sink = new std::function<void(std::wstring_view)>;
    return *sink;
}

acrx::DrawingVisitor& drawingVisitor() {
    static auto* visitor = new acrx::DrawingVisitor;
    return *visitor;
}

void forEachOpenDrawing(const std::function<void()>& visit) {
    if (drawingVisitor()) drawingVisitor()(visit);
    else visit();
}

// Whether a registered class has its pseudo-constructor in `module`.
bool registersClassIn(HMODULE module) {
    std::unique_ptr<AcRxDictionaryIterator> it(acrx::detail::runtime().classes->newIterator());
    for (; !it->done(); it->next()) {
        AcRxPseudoConstructor make = static_cast<AcRxClass*>(it->object())->constructor();
        if (make && win::moduleOfAddress(reinterpret_cast<const void*>(make)) == module) return true;
    }
    return false;
}

}  // namespace

struct AcRxDynamicLinker::Impl {
    std::vector<std::unique_ptr<App>> apps;  // ready ones in load order; pending ones among them
    std::vector<HMODULE> kept;               // unloaded applications' modules that stay mapped

    App* byModule(const void* appId) const {
        for (auto& a : apps)
            if (a->module == appId) return a.get();
        return nullptr;
    }
    App* byName(const ACHAR* fileName) const {
        if (fileName == nullptr || *fileName == L'\0') return nullptr;
        std::wstring wanted = baseName(fileName);
        for (auto& a : apps)
            if (a->ready && win::equalNoCase(a->fileName, wanted)) return a.get();
        if (hasExtension(wanted)) return nullptr;
        for (auto& a : apps)
            if (a->ready && win::equalNoCase(stem(a->fileName), wanted)) return a.get();
        return nullptr;
    }
    void erase(const App* app) {
        apps.erase(std::remove_if(apps.begin(), apps.end(),
                                  [app](auto& a) { return a.get() == app; }),
                   apps.end());
    }

    // Calls the entry point of the application of `module`, if it is still known. Anything the
    // entry point throws is caught here and counts as kRetError. The record may be gone when the
    // call returns (the application may have unloaded itself or another one).
    AcRx::AppRetCode send(HMODULE module, AcRx::AppMsgCode message) {
        const App* app = byModule(module);
        if (app == nullptr) return AcRx::kRetError;
        AcRxEntryPointProc entry = app->entry;
        std::wstring name = app->fileName;
        try {
            return entry(message, module);
        } catch (const std::exception& e) {
            acrx::printMessage(L"\n" + name + L": acrxEntryPoint failed on message " +
                               std::to_wstring(message) + L": " + win::fromUtf8(e.what()));
        } catch (...) {
            acrx::printMessage(L"\n" + name + L": acrxEntryPoint failed on message " +
                               std::to_wstring(message) + L" with an unknown exception");
        }
        return AcRx::kRetError;
    }

    std::vector<HMODULE> readyModulesNewestFirst() const {
        std::vector<HMODULE> modules;
        for (auto it = apps.rbegin(); it != apps.rend(); ++it)
            if ((*it)->ready) modules.push_back((*it)->module);
        return modules;
    }

    // Forgets the application and releases its module. The module stays mapped when it refused
    // to unload (its reactors and objects may still be in use) or left classes registered whose
    // pseudo-constructors are in it: no registered class may point into unmapped code, and a
    // later load of the module finds its classes as it left them.
    void unloadNow(HMODULE module, bool refused = false) {
        erase(byModule(module));
        if (!refused && !registersClassIn(module)) FreeLibrary(module);
        else if (std::find(kept.begin(), kept.end(), module) == kept.end()) kept.push_back(module);
    }
};

struct AcRxDynamicLinkerAccess {
    static AcRxDynamicLinker::Impl& impl(AcRxDynamicLinker& linker) { return *linker.impl_; }
};

AcRxDynamicLinker::AcRxDynamicLinker() : impl_(std::make_unique<Impl>()) {}
AcRxDynamicLinker::~AcRxDynamicLinker() = default;

bool AcRxDynamicLinker::loadModule(const ACHAR* fileName, bool printit, bool /*asCmd*/) {
    if (fileName == nullptr || *fileName == L'\0') return false;
    Impl& d = *impl_;
    HMODULE module = LoadLibraryW(fileName);
    if (module == nullptr) {
        if (printit)
            acrx::printMessage(L"\nUnable to load " + std::wstring(fileName) +
                               L": module not found or not loadable.");
        return false;
    }
    if (d.byModule(module) != nullptr) {  // loaded already, or being loaded right now
        FreeLibrary(module);
        return true;
    }
    // A module kept mapped when its application was unloaded: the new application takes over
    // the reference kept for it.
    if (auto k = std::find(d.kept.begin(), d.kept.end(), module); k != d.kept.end()) {
        d.kept.erase(k);
        FreeLibrary(module);
    }
    auto entry = reinterpret_cast<AcRxEntryPointProc>(GetProcAddress(module, "acrxEntryPoint"));
    if (entry == nullptr) {
        FreeLibrary(module);
        if (printit)
            acrx::printMessage(L"\nUnable to load " + std::wstring(fileName) +
                               L": it exports no acrxEntryPoint.");
        return false;
    }
    auto app = std::make_unique<App>();
    app->module = module;
    app->fileName = diskName(module, fileName);
    app->entry = entry;
    std::wstring name = app->fileName;
    d.apps.push_back(std::move(app));

    // The record exists during kInitAppMsg so that the module can unlock itself and declare
    // itself MDI-aware with its application id.
    if (d.send(module, AcRx::kInitAppMsg) == AcRx::kRetError) {
        if (d.byModule(module) != nullptr) d.unloadNow(module);
        if (printit) acrx::printMessage(L"\nUnable to load " + name + L": its initialisation failed.");
        return false;
    }
    App* loaded = d.byModule(module);
    if (loaded == nullptr) return false;
    loaded->ready = true;
    // Listed after the applications it loaded while it initialised, so that the end of the
    // session reaches it before them.
    auto it = std::find_if(d.apps.begin(), d.apps.end(),
                           [loaded](auto& a) { return a.get() == loaded; });
    std::rotate(it, it + 1, d.apps.end());

    forEachOpenDrawing([&d, module] { d.send(module, AcRx::kLoadDwgMsg); });
    return true;
}

bool AcRxDynamicLinker::unloadModule(const ACHAR* fileName, bool asCmd) {
    Impl& d = *impl_;
    App* app = d.byName(fileName);
    std::wstring shown = fileName ? std::wstring(fileName) : std::wstring();
    if (app == nullptr) {
        if (asCmd) acrx::printMessage(L"\n" + shown + L" is not loaded.");
        return false;
    }
    if (app->unloading) return false;
    if (app->locked) {
        if (asCmd) acrx::printMessage(L"\n" + app->fileName + L" is locked and cannot be unloaded.");
        return false;
    }
    HMODULE module = app->module;
    app->unloading = true;
    AcRx::AppRetCode answer = d.send(module, AcRx::kUnloadAppMsg);
    app = d.byModule(module);
    if (app == nullptr) return true;  // unloaded meanwhile (the end of the session)
    if (answer == AcRx::kRetError) {
        app->unloading = false;
        if (asCmd) acrx::printMessage(L"\n" + app->fileName + L" refused to be unloaded.");
        return false;
    }
    d.unloadNow(module);
    return true;
}

bool AcRxDynamicLinker::lockApplication(void* appId) const {
    App* app = impl_->byModule(appId);
    if (app) app->locked = true;
    return app != nullptr;
}

bool AcRxDynamicLinker::unlockApplication(void* appId) const {
    App* app = impl_->byModule(appId);
    if (app) app->locked = false;
    return app != nullptr;
}

bool AcRxDynamicLinker::isAppLocked(void* appId) const {
    App* app = impl_->byModule(appId);
    return app != nullptr && app->locked;
}

bool AcRxDynamicLinker::isApplicationLocked(const ACHAR* fileName) const {
    App* app = impl_->byName(fileName);
    return app != nullptr && app->locked;
}

bool AcRxDynamicLinker::registerAppMDIAware(void* appId) const {
    App* app = impl_->byModule(appId);
    if (app) app->mdiAware = true;
    return app != nullptr;
}

bool AcRxDynamicLinker::registerAppNotMDIAware(void* appId) const {
    App* app = impl_->byModule(appId);
    if (app) app->mdiAware = false;
    return app != nullptr;
}

bool AcRxDynamicLinker::isAppMDIAware(const ACHAR* fileName) const {
    App* app = impl_->byName(fileName);
    return app != nullptr && app->mdiAware;
}

HMODULE AcRxDynamicLinker::getModuleHandle(const ACHAR* fileName) const {
    App* app = impl_->byName(fileName);
    return app ? app->module : nullptr;
}

namespace {

AcRxDynamicLinker& linker() { return *acrx::detail::runtime().linker; }

}  // namespace

AcArray<ACHAR*>* acrxLoadedApps() {
    auto* list = new AcArray<ACHAR*>;
    for (const std::wstring& name : acrx::loadedApplications()) {
        auto* text = new ACHAR[name.size() + 1];
        std::wmemcpy(text, name.c_str(), name.size() + 1);
        list->append(text);
    }
    return list;
}

bool acrxUnlockApplication(void* appId) { return linker().unlockApplication(appId); }
bool acrxLockApplication(void* appId) { return linker().lockApplication(appId); }
bool acrxApplicationIsLocked(const ACHAR* fileName) { return linker().isApplicationLocked(fileName); }
bool acrxRegisterAppMDIAware(void* appId) { return linker().registerAppMDIAware(appId); }
bool acrxRegisterAppNotMDIAware(void* appId) { return linker().registerAppNotMDIAware(appId); }
bool acrxIsAppMDIAware(const ACHAR* fileName) { return linker().isAppMDIAware(fileName); }

namespace acrx {

void setMessageSink(std::function<void(std::wstring_view text)> sink) {
    messageSink() = std::move(sink);
}

void printMessage(std::wstring_view text) {
    if (messageSink()) {
        messageSink()(text);
        return;
    }
    std::fputs(win::toUtf8(text).c_str(), stdout);
    std::fflush(stdout);
}

void setOpenDrawings(DrawingVisitor forEachOpenDrawing) {
    drawingVisitor() = std::move(forEachOpenDrawing);
}

void sendDrawingMessage(AcRx::AppMsgCode message) {
    auto& d = AcRxDynamicLinkerAccess::impl(linker());
    std::vector<HMODULE> modules = d.readyModulesNewestFirst();
    if (message != AcRx::kUnloadDwgMsg) std::reverse(modules.begin(), modules.end());
    for (HMODULE m : modules)
        if (const App* app = d.byModule(m); app && app->ready) d.send(m, message);
}

void endSession(const std::function<void()>& beforeUnloading) {
    auto& d = AcRxDynamicLinkerAccess::impl(linker());
    const std::vector<HMODULE> modules = d.readyModulesNewestFirst();
    auto round = [&](AcRx::AppMsgCode message) {
        for (HMODULE m : modules)
            if (const App* app = d.byModule(m); app && app->ready) d.send(m, message);
    };
    round(AcRx::kPreQuitMsg);
    forEachOpenDrawing([&] { round(AcRx::kUnloadDwgMsg); });
    round(AcRx::kQuitMsg);
    if (beforeUnloading) beforeUnloading();
    // Applications loaded during the rounds above are unloaded too, newest first.
    for (;;) {
        auto remaining = d.readyModulesNewestFirst();
        if (remaining.empty()) break;
        HMODULE m = remaining.front();
        if (App* app = d.byModule(m)) app->unloading = true;
        const AcRx::AppRetCode answer = d.send(m, AcRx::kUnloadAppMsg);
        if (d.byModule(m) != nullptr) d.unloadNow(m, answer == AcRx::kRetError);
    }
}

std::vector<std::wstring> loadedApplications() {
    std::vector<std::wstring> names;
    for (const auto& a : AcRxDynamicLinkerAccess::impl(linker()).apps)
        if (a->ready) names.push_back(a->fileName);
    return names;
}

}  // namespace acrx
