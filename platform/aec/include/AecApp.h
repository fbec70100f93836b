// The AEC application framework: application objects of AEC modules, the message dispatcher,
// class registrars, required modules, services, views, the registry profile and texts by number.
//
// A module derives its application object from AecAppDbx (object enablers) or AecAppArx (modules
// with commands) and hands every message of its acrxEntryPoint to aecAppDispatch. On kInitAppMsg
// the dispatcher loads the required modules in list order (the AEC base modules named in
// aecIsPseudoModule are part of the host and need no loading; any other name is loaded as
// "<name>.dbx", else "<name>.arx"; a failure prints "\nRequired module %s could not be loaded."
// and the application does not load), registers the classes of the module's registrars (a
// parent before its children), writes the registry entries (initRegistryInfo), loads the
// language library, registers the command objects (AecAppArx) and calls initApp, whose base part
// calls registerServices and registerViews. kLoadDwgMsg: initDwg (base: one display
// representation object per registered view in the drawing, which the dispatcher also makes
// before it calls initDwg). kSaveMsg: saveDwg. kUnloadDwgMsg:
// exitDwg (AecAppArx). kUnloadAppMsg: exitApp, then the module's commands are removed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CString.h"
#include "acadstrc.h"
#include "acrxdefs.h"
#include "adesk.h"
#include "rxservice.h"
#include "wintypes.h"

class AcDbDatabase;
class AecUiCmd;
struct AFX_EXTENSION_MODULE;

// Values of an application kept in the registry under HKEY_CURRENT_USER
// "Software\<registry section>\<application name>", one sub-key per profile section.
class AecAppProfile {
public:
    explicit AecAppProfile(std::wstring key) : m_key(std::move(key)) {}
    const std::wstring& key() const { return m_key; }
    // The text of `value` in `section`; `defaultText` when there is none (written back when
    // `writeDefault` is set).
    CString getString(const ACHAR* section, const ACHAR* value, const ACHAR* defaultText = L"",
                      bool writeDefault = false) const;
    bool setString(const ACHAR* section, const ACHAR* value, const ACHAR* text) const;
    int getInt(const ACHAR* section, const ACHAR* value, int defaultValue = 0) const;
    bool setInt(const ACHAR* section, const ACHAR* value, int number) const;

private:
    std::wstring m_key;
};

class AecAppDbx : public AcRxService {
public:
    ACRX_DECLARE_MEMBERS(AecAppDbx);
    AecAppDbx(const ACHAR* appName, HINSTANCE instance, AFX_EXTENSION_MODULE* extensionModule,
              const ACHAR* resourceText);
    ~AecAppDbx() override;

    virtual AcRx::AppRetCode initApp();
    virtual AcRx::AppRetCode exitApp();
    virtual Acad::ErrorStatus initDwg();
    virtual Acad::ErrorStatus saveDwg();
    virtual void getRegistryInfo(CString& section, int& loadReasons);
    virtual void getRequiredModules(std::vector<CString>& modules);
    virtual Acad::ErrorStatus registerServices();
    virtual Acad::ErrorStatus unRegisterServices();
    virtual Acad::ErrorStatus registerViews();
    virtual Acad::ErrorStatus unRegisterViews();
    virtual Acad::ErrorStatus initRegistryInfo();

    const ACHAR* appName() const { return m_appName.c_str(); }
    HINSTANCE instance() const { return m_instance; }
    // The application id the host gave with kInitAppMsg.
    void* appId() const { return m_appId; }
    // The language library (null when none could be loaded).
    HINSTANCE resourceInstance() const { return m_resources; }
    // The registry profile; null before the registry section is known.
    AecAppProfile* profile() const { return m_profile.get(); }
    // Text `number` of the language library; empty when there is none.
    CString text(unsigned int number) const;

    // The application object of a loaded AEC module by application name (any case).
    static AecAppDbx* find(const ACHAR* appName);

private:
    friend AcRx::AppRetCode aecAppDispatch(AecAppDbx* app, AcRx::AppMsgCode message, void* packet);
    friend class AecAppArx;
    AcRx::AppRetCode onInit(void* appId);
    void loadLanguageLibrary();
    void onUnload();

    std::wstring m_appName;
    HINSTANCE m_instance;
    void* m_appId = nullptr;
    HINSTANCE m_resources = nullptr;
    std::unique_ptr<AecAppProfile> m_profile;
};

class AecAppArx : public AecAppDbx {
public:
    ACRX_DECLARE_MEMBERS(AecAppArx);
    using AecAppDbx::AecAppDbx;
    ~AecAppArx() override;

    // Creates the module's command objects and hands each to registerCmdObj.
    virtual Acad::ErrorStatus registerCommandObjects();
    // Per-drawing clean-up before a drawing closes.
    virtual Acad::ErrorStatus exitDwg();

    // Takes over the command object and lets it register its commands; its result.
    Acad::ErrorStatus registerCmdObj(AecUiCmd* commands);
    const std::vector<std::unique_ptr<AecUiCmd>>& commandObjects() const { return m_commands; }

private:
    std::vector<std::unique_ptr<AecUiCmd>> m_commands;
};

// Hands a host message to the framework with the module's application object.
AcRx::AppRetCode aecAppDispatch(AecAppDbx* app, AcRx::AppMsgCode message, void* packet);

// A class of a module, registered by the framework when the module initialises. Registrars are
// made when the module's library is loaded (static objects) and released when it is unloaded.
class AecClassRegistrar {
public:
    AecClassRegistrar(const ACHAR* className, const ACHAR* parentName, void (*rxInit)(), AcRxClass* (*desc)(),
                      HINSTANCE instance, int textNumber1, int textNumber2);
    ~AecClassRegistrar();
    AecClassRegistrar(const AecClassRegistrar&) = delete;
    AecClassRegistrar& operator=(const AecClassRegistrar&) = delete;

    const std::wstring& className() const { return m_className; }
    const std::wstring& parentName() const { return m_parentName; }
    AcRxClass* desc() const { return m_desc(); }
    int textNumber1() const { return m_text1; }
    int textNumber2() const { return m_text2; }
    // The module of the registrar: the instance given, else the module holding its rxInit.
    HINSTANCE module() const;
    // Registers the classes of the registrars of the module `instance` that are not registered
    // yet, each after its parent; the number registered.
    static int registerClasses(HINSTANCE instance);

private:
    std::wstring m_className, m_parentName;
    void (*m_rxInit)();
    AcRxClass* (*m_desc)();
    HINSTANCE m_instance;
    int m_text1, m_text2;
};

// The AEC base modules that are part of the host: "AecBase60", "AecArchBase60",
// "AecArchDACHBase60", "AecScheduleData60", "AecUiBase60", "AecModeler60".
bool aecIsPseudoModule(const ACHAR* name);
// Starts and stops the services of a base module for an application. Starts are counted per
// module; a stop without a start is eInvalidInput; an unknown module eKeyNotFound.
Acad::ErrorStatus aecStartModuleServices(const ACHAR* module, AecAppDbx* app);
Acad::ErrorStatus aecStopModuleServices(const ACHAR* module, AecAppDbx* app);
int aecModuleServiceStarts(const ACHAR* module);

// Display representation classes registered as views. Registering a class twice counts once.
Acad::ErrorStatus aecRegisterView(AcRxClass* repClass, int flag = 0);
Acad::ErrorStatus aecUnRegisterView(AcRxClass* repClass);
std::vector<AcRxClass*> aecRegisteredViews();

// A text of a module's language library, by number.
class AecRmCString : public CString {
public:
    using CString::CString;
    AecRmCString() = default;
    AecRmCString(const CString& text) : CString(text) {}
    // Text `number` of the application `appName`'s language library (empty when none).
    AecRmCString(unsigned int number, const ACHAR* appName) { loadString(number, appName); }
    bool loadString(unsigned int number, const ACHAR* appName);
};
