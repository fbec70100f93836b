/*
 * Implements the life of an AEC application module: its load and unload, its registry settings,
 * its translated texts and the registration of its classes and views. Application objects and
 * class registrars enter file-wide lists as they are constructed; aecAppDispatch then turns host
 * messages into calls on one application object. On load, onInit brings in required modules,
 * initialises the module's classes parents first, opens the profile, loads the language library,
 * registers commands and finally calls initApp, an order in which later steps use the results of
 * earlier ones. Base modules named in a fixed table have no file to load and only carry a start
 * count.
 */
#include "AecApp.h"

#include <algorithm>
#include <map>

#include "AcDbHostApplicationServices.h"
#include "AecDisplay.h"
#include "AecStream.h"
#include "AecUiCmd.h"
#include "accmd.h"
#include "acrx/linker.h"
#include "libloaderapi.h"
#include "rxdlinker.h"
#include "win/text.h"
#include "winerror.h"
#include "winreg.h"
#include "winresource.h"

namespace {

// A function-local static is built on first use, so application objects that are themselves
// globals can enter the list whatever the initialisation order of the source files.
std::vector<AecAppDbx*>& applications() {
    static std::vector<AecAppDbx*> list;
    return list;
}

// The first registrar's constructor completes this list before it completes itself, so the list
// outlives static registrars and their destructors can still erase from it.
std::vector<AecClassRegistrar*>& registrars() {
    static std::vector<AecClassRegistrar*> list;
    return list;
}

constexpr const ACHAR* kPseudoModules[] = {L"AecBase60",         L"AecArchBase60", L"AecArchDACHBase60",
                                           L"AecScheduleData60", L"AecUiBase60",   L"AecModeler60"};

// Keyed by the spelling in kPseudoModules, so starts requested under differently cased names share
// one count.
std::map<std::wstring, int>& serviceStarts() {
    static std::map<std::wstring, int> starts;
    return starts;
}

std::vector<AcRxClass*>& views() {
    static std::vector<AcRxClass*> list;
    return list;
}

// Returns the table's own pointer rather than the caller's, which gives callers one canonical
// spelling; null for a null or unknown name.
const ACHAR* pseudoName(const ACHAR* name) {
    for (const ACHAR* known : kPseudoModules)
        if (name != nullptr && win::equalNoCase(known, name)) return known;
    return nullptr;
}

// Key "Software\X\App" with section "Language" gives "Software\X\App\Language"; a null or empty
// section gives the application's key itself.
std::wstring sectionKey(const std::wstring& key, const ACHAR* section) {
    return section != nullptr && *section != 0 ? key + L"\\" + section : key;
}

}  // namespace

// ---- profile -----------------------------------------------------------------------------

CString AecAppProfile::getString(const ACHAR* section, const ACHAR* value, const ACHAR* defaultText,
                                 bool writeDefault) const {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, sectionKey(m_key, section).c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        DWORD type = 0, size = 0;
        // The first query passes no buffer and fetches only type and byte size; a value that is
        // not REG_SZ falls through to the default.
        if (RegQueryValueExW(key, value, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
            // A registry string may be stored without its terminator, so one extra zeroed
            // character is reserved. With 2-byte characters, "abc" stored bare is 6 bytes and gets
            // 4 characters, the last staying zero for c_str() to stop at.
            std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
            DWORD bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
            if (RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<LPBYTE>(text.data()), &bytes) ==
                ERROR_SUCCESS) {
                RegCloseKey(key);
                return CString(text.c_str());
            }
        }
        RegCloseKey(key);
    }
    // Reached when the key or value is missing, has another type or cannot be read. The default is
    // returned whether or not writing it back succeeds.
    if (writeDefault) setString(section, value, defaultText);
    return CString(defaultText);
}

bool AecAppProfile::setString(const ACHAR* section, const ACHAR* value, const ACHAR* text) const {
    HKEY key = nullptr;
    // Opens the key when it exists and otherwise creates it with its missing parents, so a first
    // write needs no preparation.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, sectionKey(m_key, section).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return false;
    const std::wstring data = text != nullptr ? text : L"";
    // The size is in bytes and counts the terminator: with 2-byte characters "abc" is written as
    // (3 + 1) * 2 = 8 bytes. Null text has become an empty string by now.
    const bool ok = RegSetValueExW(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

int AecAppProfile::getInt(const ACHAR* section, const ACHAR* value, int defaultValue) const {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, sectionKey(m_key, section).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return defaultValue;
    DWORD type = 0, number = 0, size = sizeof(number);
    // A value larger than a DWORD fails the query and one of another type fails the type test;
    // both give the default.
    const bool ok = RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<LPBYTE>(&number), &size) ==
                        ERROR_SUCCESS &&
                    type == REG_DWORD;
    RegCloseKey(key);
    return ok ? static_cast<int>(number) : defaultValue;
}

bool AecAppProfile::setInt(const ACHAR* section, const ACHAR* value, int number) const {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, sectionKey(m_key, section).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return false;
    // The cast keeps the bit pattern, so negative numbers survive the round trip: -1 is stored as
    // 0xFFFFFFFF and getInt casts it back to -1.
    const auto data = static_cast<DWORD>(number);
    const bool ok = RegSetValueExW(key, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data)) ==
                    ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

// ---- application objects -----------------------------------------------------------------

AecAppDbx::AecAppDbx(const ACHAR* appName, HINSTANCE instance, AFX_EXTENSION_MODULE*, const ACHAR*)
    : m_appName(appName != nullptr ? appName : L""), m_instance(instance) {
    applications().push_back(this);
}

AecAppDbx::~AecAppDbx() {
    auto& list = applications();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (m_resources != nullptr) FreeLibrary(m_resources);
}

// Called as the last step of onInit. An override that does not call this base version must
// register its services and views itself.
AcRx::AppRetCode AecAppDbx::initApp() {
    registerServices();
    registerViews();
    return AcRx::kRetOK;
}

AcRx::AppRetCode AecAppDbx::exitApp() { return AcRx::kRetOK; }

// aecAppDispatch calls aecProvideViewReps just before this, so with the base version it runs twice
// for one drawing load and has to tolerate the repetition.
Acad::ErrorStatus AecAppDbx::initDwg() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Acad::eNoDatabase;
    return aecProvideViewReps(db);
}

Acad::ErrorStatus AecAppDbx::saveDwg() { return Acad::eOk; }

// An empty section means no profile: onInit then leaves m_profile unset and the language library
// is looked for by its default name only.
void AecAppDbx::getRegistryInfo(CString& section, int& loadReasons) {
    section = L"";
    loadReasons = 0;
}

void AecAppDbx::getRequiredModules(std::vector<CString>&) {}
Acad::ErrorStatus AecAppDbx::registerServices() { return Acad::eOk; }
Acad::ErrorStatus AecAppDbx::unRegisterServices() { return Acad::eOk; }
Acad::ErrorStatus AecAppDbx::registerViews() { return Acad::eOk; }
Acad::ErrorStatus AecAppDbx::unRegisterViews() { return Acad::eOk; }
Acad::ErrorStatus AecAppDbx::initRegistryInfo() { return Acad::eOk; }

// Gives an empty string without a language library or for a missing number; a text longer than
// 2047 characters is cut to fit the buffer.
CString AecAppDbx::text(unsigned int number) const {
    if (m_resources == nullptr) return CString();
    wchar_t buffer[2048] = {};
    const int n = LoadStringW(m_resources, number, buffer, 2048);
    return n > 0 ? CString(buffer, n) : CString();
}

AecAppDbx* AecAppDbx::find(const ACHAR* appName) {
    for (AecAppDbx* app : applications())
        if (appName != nullptr && win::equalNoCase(app->m_appName, appName)) return app;
    return nullptr;
}

// The profile is asked in two steps: section "Language" names the current language, then section
// "Language\<language>" holds the library's file name under the application's name. With no entry,
// or one that does not load, the fallback for an application "Foo" is "FooEnu.dll".
void AecAppDbx::loadLanguageLibrary() {
    if (m_resources != nullptr) return;
    std::wstring library;
    if (m_profile) {
        const CString language = m_profile->getString(L"Language", L"CurrentLanguage");
        if (!language.IsEmpty())
            library = std::wstring(
                m_profile->getString((L"Language\\" + std::wstring(language)).c_str(), m_appName.c_str()));
    }
    if (!library.empty()) m_resources = LoadLibraryW(library.c_str());
    if (m_resources == nullptr) m_resources = LoadLibraryW((m_appName + L"Enu.dll").c_str());
}

AcRx::AppRetCode AecAppDbx::onInit(void* appId) {
    m_appId = appId;
    // Required modules come first because this module's classes may derive from theirs. A failure
    // returns before any class or command of this application is registered.
    std::vector<CString> required;
    getRequiredModules(required);
    for (const CString& module : required) {
        if (pseudoName(module) != nullptr) continue;
        const std::wstring name(module);
        // The .arx is tried only when the .dbx does not load.
        if (acrxDynamicLinker->loadModule((name + L".dbx").c_str(), false) ||
            acrxDynamicLinker->loadModule((name + L".arx").c_str(), false))
            continue;
        acrx::printMessage(L"\nRequired module " + name + L" could not be loaded.");
        return AcRx::kRetError;
    }
    AecClassRegistrar::registerClasses(m_instance);
    CString section;
    int loadReasons = 0;
    getRegistryInfo(section, loadReasons);
    // Section "X" and application "Foo" give the key "Software\X\Foo". The profile must exist
    // before loadLanguageLibrary, which reads the language from it.
    if (!section.IsEmpty()) m_profile = std::make_unique<AecAppProfile>(L"Software\\" + std::wstring(section) + L"\\" + m_appName);
    initRegistryInfo();
    // Has to precede the command objects, since the local names of commands are texts from this
    // library.
    loadLanguageLibrary();
    if (auto* arx = AecAppArx::cast(this)) arx->registerCommandObjects();
    return initApp();
}

// exitApp runs while the command group is still registered; the group is then removed by the
// application's name, the one its commands were added under.
void AecAppDbx::onUnload() {
    exitApp();
    if (AecAppArx::cast(this) != nullptr && acedRegCmds != nullptr) acedRegCmds->removeGroup(m_appName.c_str());
}

AecAppArx::~AecAppArx() = default;
Acad::ErrorStatus AecAppArx::registerCommandObjects() { return Acad::eOk; }
Acad::ErrorStatus AecAppArx::exitDwg() { return Acad::eOk; }

Acad::ErrorStatus AecAppArx::registerCmdObj(AecUiCmd* commands) {
    if (commands == nullptr) return Acad::eNullObjectPointer;
    m_commands.emplace_back(commands);
    // The application must be set before registerCommands, because addCommand refuses an object
    // that belongs to no application.
    commands->setApp(this);
    return commands->registerCommands();
}

// Only the load message passes on the application's own return code, so initApp or a missing
// required module can refuse the load; the other messages answer kRetOK whatever the handler
// returned.
AcRx::AppRetCode aecAppDispatch(AecAppDbx* app, AcRx::AppMsgCode message, void* packet) {
    if (app == nullptr) return AcRx::kRetError;
    switch (message) {
    case AcRx::kInitAppMsg: return app->onInit(packet);
    case AcRx::kUnloadAppMsg: app->onUnload(); break;
    case AcRx::kLoadDwgMsg:
        // The drawing's representation objects of the registered views exist before the
        // application's own set-up, also when its initDwg does not call the base.
        if (AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase()) aecProvideViewReps(db);
        app->initDwg();
        break;
    case AcRx::kSaveMsg: app->saveDwg(); break;
    case AcRx::kUnloadDwgMsg:
        if (auto* arx = AecAppArx::cast(app)) arx->exitDwg();
        break;
    default: break;
    }
    return AcRx::kRetOK;
}

// ---- registrars --------------------------------------------------------------------------

AecClassRegistrar::AecClassRegistrar(const ACHAR* className, const ACHAR* parentName, void (*rxInit)(),
                                     AcRxClass* (*desc)(), HINSTANCE instance, int textNumber1, int textNumber2)
    : m_className(className), m_parentName(parentName), m_rxInit(rxInit), m_desc(desc), m_instance(instance),
      m_text1(textNumber1), m_text2(textNumber2) {
    registrars().push_back(this);
}

HINSTANCE AecClassRegistrar::module() const {
    // Without an explicit instance the owner is the module whose code contains m_rxInit, which
    // lets registerClasses pick out the registrars of one binary.
    return m_instance != nullptr ? m_instance : win::moduleOfAddress(reinterpret_cast<const void*>(m_rxInit));
}

AecClassRegistrar::~AecClassRegistrar() {
    auto& list = registrars();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

int AecClassRegistrar::registerClasses(HINSTANCE instance) {
    std::vector<AecClassRegistrar*> pending;
    // Classes the runtime already knows are left out, so a repeated call for the same module does
    // not initialise them again.
    for (AecClassRegistrar* r : registrars())
        if (r->module() == instance && acrxFindClass(r->m_className.c_str()) == nullptr) pending.push_back(r);
    int count = 0;
    while (!pending.empty()) {
        // The first whose parent is not waiting itself; a cycle takes the first one.
        auto next = std::find_if(pending.begin(), pending.end(), [&](AecClassRegistrar* r) {
            // With A derived from B and both waiting, A is held back until B is done. A parent
            // outside the waiting list does not block, and o != r keeps a class that names itself
            // as parent from waiting for itself.
            return std::none_of(pending.begin(), pending.end(), [&](AecClassRegistrar* o) {
                return o != r && win::equalNoCase(o->m_className, r->m_parentName);
            });
        });
        if (next == pending.end()) next = pending.begin();
        (*next)->m_rxInit();
        ++count;
        // One entry leaves per round, so the loop ends even when parent names form a cycle.
        pending.erase(next);
    }
    return count;
}

// ---- base modules, services, views ----------------------------------------------------------

bool aecIsPseudoModule(const ACHAR* name) { return pseudoName(name) != nullptr; }

Acad::ErrorStatus aecStartModuleServices(const ACHAR* module, AecAppDbx*) {
    const ACHAR* name = pseudoName(module);
    if (name == nullptr) return Acad::eKeyNotFound;
    ++serviceStarts()[name];
    if (win::equalNoCase(name, L"AecBase60")) aecRegisterViewTwistService();
    return Acad::eOk;
}

Acad::ErrorStatus aecStopModuleServices(const ACHAR* module, AecAppDbx*) {
    const ACHAR* name = pseudoName(module);
    if (name == nullptr) return Acad::eKeyNotFound;
    // The index operator makes a zero entry for a module that was never started, so the test below
    // rejects that stop too and the count cannot go negative.
    int& starts = serviceStarts()[name];
    if (starts == 0) return Acad::eInvalidInput;
    --starts;
    return Acad::eOk;
}

int aecModuleServiceStarts(const ACHAR* module) {
    const ACHAR* name = pseudoName(module);
    if (name == nullptr) return 0;
    // Uses find rather than the index operator so that asking does not add an entry.
    auto it = serviceStarts().find(name);
    return it == serviceStarts().end() ? 0 : it->second;
}

Acad::ErrorStatus aecRegisterView(AcRxClass* repClass, int) {
    if (repClass == nullptr || !repClass->isDerivedFrom(AecDbDispRep::desc())) return Acad::eInvalidInput;
    auto& list = views();
    // Registering a class again succeeds without a second entry, so one aecUnRegisterView removes
    // it however often it was registered.
    if (std::find(list.begin(), list.end(), repClass) == list.end()) list.push_back(repClass);
    return Acad::eOk;
}

Acad::ErrorStatus aecUnRegisterView(AcRxClass* repClass) {
    auto& list = views();
    auto it = std::find(list.begin(), list.end(), repClass);
    if (it == list.end()) return Acad::eKeyNotFound;
    list.erase(it);
    return Acad::eOk;
}

// Returns a copy, so a caller can walk it while views are registered or removed.
std::vector<AcRxClass*> aecRegisteredViews() { return views(); }

// The string is overwritten even on failure: an unknown application, a missing library or a
// missing text leaves it empty and gives false.
bool AecRmCString::loadString(unsigned int number, const ACHAR* appName) {
    AecAppDbx* app = AecAppDbx::find(appName);
    *this = app != nullptr ? app->text(number) : CString();
    return !IsEmpty();
}
