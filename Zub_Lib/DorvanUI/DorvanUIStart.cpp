// DorvanUI's start-up: the user's environment, the start file, the support path, the menu group,
// the host title and the quit handling.
#include "DorvanUIStart.h"

#include "AcDbHostApplicationServices.h"
#include "DorvanUI.h"
#include "DorvanUIApp.h"
#include "DorvanUICommands.h"
#include "DorvanUIMenuGroup.h"
#include "PDB_Error.h"
#include "ZubBindUI.h"
#include "ZubEditionFlags.h"
#include "ZubEnv.h"
#include "ZubReg.h"
#include "accmd.h"
#include "afxdll.h"
#include "afxmsgbox.h"
#include "fileapi.h"
#include "processthreadsapi.h"
#include "rxdlinker.h"
#include "rxmfcapi.h"
#include "win/paths.h"
#include "win/text.h"

namespace {

constexpr wchar_t kToolSetProduct[] = L"BDP Holdrak BD";
constexpr wchar_t kDefaultProduct[] = L"Holdrak BD";
constexpr wchar_t kProductTitle[] = L"Holdrak Brindel";
constexpr wchar_t kToolSetTitlePrefix[] = L"2D Larkspan";
constexpr wchar_t kSpacesObjectModule[] = L"Kavrin.Dbx";
// Must equal the group name used in DorvanUICommands.cpp, or the removal at the end would not find
// the registered commands.
constexpr wchar_t kCommandGroup[] = L"ARCH_COMMANDS";
constexpr DWORD kProfileBuffer = 512;

// The machine values every user gets a copy of, in this order.
constexpr const wchar_t* kCopiedValues[] = {L"PLAVEX", L"PLVXPRJ", L"PLVXLANG", L"ProductName", L"AutoCAD Profile"};

// Set once the end of work has begun; later quit messages then do nothing.
bool g_finished = false;

// The test for the invalid value must come first: it has all bits set, so a missing path would
// otherwise pass as a folder.
bool FolderExists(const CString& folder) {
    const DWORD attributes = GetFileAttributesW(folder);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileExists(const CString& file) {
    const DWORD attributes = GetFileAttributesW(file);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

CString EnvironmentVariable(const wchar_t* name) {
    wchar_t buffer[1024] = {};
    // For a value that does not fit, Windows returns the size needed, so 1024 or more means the
    // buffer is unusable. Unset, empty and overlong variables all come back empty.
    const DWORD length = GetEnvironmentVariableW(name, buffer, 1024);
    return length > 0 && length < 1024 ? CString(buffer) : CString();
}

// The running product as the registry paths name it: the product of this module, else the
// default product word.
CString RegistryProductName(const CString& moduleProduct) {
    if (!moduleProduct.IsEmpty()) return moduleProduct;
    CString running = GetPlavexOtherProduct();
    // The registry path format brings its own separators, so a leading backslash is dropped here.
    if (!running.IsEmpty() && running[0] == L'\\') running = running.Mid(1);
    return running.IsEmpty() ? CString(kDefaultProduct) : running;
}

CString WithoutTrailingBackslash(CString folder) {
    // Strips one backslash at most and leaves a lone "\" alone.
    if (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == L'\\') folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

// The start file: beside the DorvanUI the host's file search finds, else beside this module.
CString StartFilePath() {
    wchar_t found[511] = {};
    if (acdbHostApplicationServices()->findFile(found, 511, L"DorvanUi.arx") == Acad::eOk) {
        std::wstring path = win::paths::fromNative(win::toUtf8(found));
        const auto slash = path.rfind(L'\\');
        // Keeps the backslash, so "C:\App\DorvanUi.arx" leads to "C:\App\ArchStart.ini".
        const std::wstring folder = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
        return CString((folder + L"ArchStart.ini").c_str());
    }
    const CString folder = GetModuleFolder();
    return folder.IsEmpty() ? CString(L"ArchStart.ini") : folder + L"\\ArchStart.ini";
}

CString ReadStartValue(const wchar_t* key, const CString& startFile) {
    wchar_t buffer[kProfileBuffer] = {};
    // A missing key and an empty value look the same to the caller: both give an empty string.
    if (ZUB_GetPrivateProfileString(L"General", key, L"", buffer, kProfileBuffer, startFile) == 0) return CString();
    return CString(buffer);
}

// The support-path check of the current host profile; false (after one message) when a folder
// the product needs is missing or the path cannot be read.
bool CheckSupportPath(const CString& product) {
    CString profile, supportPath;
    if (!GetAcadCurrentProfil(profile) || !GetStringFromProfile(profile, L"General", L"ACAD", supportPath)) {
        AfxMessageBox(L"Die derzeut aktiven Support-Verzeichnisse konnten nicht festgestellt werden!", MB_OK);
        return false;
    }
    CString projectFolder;
    // An unset project folder stays empty, which SupportPathHolds counts as held, so it does not
    // fail the check.
    if (!GetPlavex14VarFromLocal(L"PLVXPRJ", projectFolder)) projectFolder.Empty();
    const CString moduleFolder = GetModuleFolder();
    const CString moduleSupport = moduleFolder + L"\\Support";
    // The Support folder is demanded, and named in the message, only when it exists on disk.
    const bool supportExists = FolderExists(moduleSupport);
    if (SupportPathHolds(supportPath, projectFolder) && SupportPathHolds(supportPath, moduleFolder) &&
        (!supportExists || SupportPathHolds(supportPath, moduleSupport)))
        return true;

    CString upperModule = moduleFolder, upperSupport = moduleSupport;
    upperModule.MakeUpper();
    upperSupport.MakeUpper();
    CString first, second;
    first.Format(L"Eines der erforderlichen Support-Verzeichnisse für %s ist im aktuellen Profil nicht vorhanden!\n"
                 L"Das kann z.B. daran liegen dass die Applikation für diesen Benutzer zum ersten Mal ausgeführt wird.",
                 static_cast<LPCWSTR>(product));
    second.Format(L"\nVerlassen Sie bitte AutoCAD und starten Sie %s einmal über das entsprechende Icon damit das "
                  L"Profil korrekt eingerichtet wird,\noder fügen Sie vor dem Schließen von AutoCAD die angeführten "
                  L"Support-Pfade selbst an!\n",
                  static_cast<LPCWSTR>(product));
    CString message = first + second + L"\nPfad für das Programm-Verzeichnis: " + upperModule +
                      L"\nPfad für das Verzeichnis in dem die Menü-Datei liegt: " + projectFolder;
    if (supportExists) message += L"\nPfad für das Support-Verzeichnis: " + upperSupport;
    AfxMessageBox(message, MB_OK);
    return false;
}

}  // namespace

// Compares whole entries, ignoring case and one trailing backslash, so "C:\App" is not found
// inside "C:\App2". For "C:\A;C:\App\" and the folder "c:\app", the first entry runs from 0 to 4
// and differs; the second starts at 5, becomes "C:\APP" and matches.
bool SupportPathHolds(const CString& supportPath, const CString& folder) {
    CString wanted = WithoutTrailingBackslash(folder);
    if (wanted.IsEmpty()) return true;
    wanted.MakeUpper();
    const std::wstring path = static_cast<LPCWSTR>(supportPath);
    std::size_t start = 0;
    while (start <= path.size()) {
        // For the last entry find gives npos, which min turns into the length; start then passes
        // the end and the loop stops.
        const std::size_t end = std::min(path.find(L';', start), path.size());
        CString entry = WithoutTrailingBackslash(CString(path.substr(start, end - start).c_str()));
        entry.MakeUpper();
        if (!entry.IsEmpty() && entry == wanted) return true;
        start = end + 1;
    }
    return false;
}

// InitDorvanUI must come before InitApplication: it copies the machine's PLVXLANG to the user, and
// InitApplication reads the user's value to choose the language library. A failing rich edit start
// is only logged.
void OnInitApp() {
    AfxEnableControlContainer();
    InitDorvanUI();
    InitApplication();
    if (!AfxInitRichEdit()) ZubInternalError(0, L"Zub_Lib", 1450);
}

void InitDorvanUI() {
    InitUserEnvironment();
    const CString startFile = StartFilePath();
    // Both start values are read between this call and ZUB_CloseIni.
    ZUB_InitIni();
    const CString menuFile = ReadStartValue(L"MenuFile", startFile);
    const CString product = ReadStartValue(L"Product", startFile);
    ZUB_CloseIni();
    // Sets the mode that later decides the host title prefix and the extra lookup in
    // ZUB_GetMessage.
    if (product == kToolSetProduct) SetBDP(1);

    CString projectFolder, menuPath;
    const bool loadMenu = GetPlavex14VarFromLocal(L"PLVXPRJ", projectFolder) && !menuFile.IsEmpty();
    // "D:\Prj" and "Holdrak_BD" give "D:\Prj\Holdrak_BD.cuix".
    if (loadMenu) menuPath.Format(L"%s\\%s.cuix", static_cast<LPCWSTR>(projectFolder), static_cast<LPCWSTR>(menuFile));
    // Runs even when there is no menu to load, because it also tells the user about missing
    // folders. An incomplete path keeps the menu from being loaded.
    const bool supportPathComplete = CheckSupportPath(product);
    if (loadMenu && supportPathComplete) (void)LoadProductMenuGroup(menuFile, menuPath);
}

void InitUserEnvironment() {
    const CString moduleFolder = GetModuleFolder();
    CString moduleProduct;
    if (GetProductNameFromFullAppName(moduleFolder + L"\\DorvanUI.Arx", moduleProduct) && !moduleProduct.IsEmpty() &&
        moduleProduct.CompareNoCase(L"PLAVEX") != 0) {
        SetPlavexOtherProduct(moduleProduct);
        SetPriority(0);
    } else {
        // Also clears a "PLAVEX" result, so that RegistryProductName falls back to the running
        // product.
        moduleProduct.Empty();
    }
    const CString version = GetPlavexCurrentVersion();

    for (const wchar_t* name : kCopiedValues) {
        CString machine, user;
        // The machine value wins: a user value that differs, even in case only, is overwritten
        // each time this runs. Where the machine has none, the user's value stays.
        if (!GetPlavex14VarFromLocal(name, machine)) continue;
        if (!GetPlavex14VarFromUser(name, user) || user != machine) SetPlavex14VarToUser(name, machine);
    }

    // Without APPDATA there is no folder to name: the value would point at a drive's root.
    const CString appData = EnvironmentVariable(L"APPDATA");
    if (appData.IsEmpty()) return;
    CString temporary;
    temporary.Format(L"%s\\ZUB_%s", static_cast<LPCWSTR>(appData), static_cast<LPCWSTR>(version));
    CString userTemporary;
    // A user without PLVXTEMP counts as new. This must be read before the value is written below,
    // or the setup program would never run.
    const bool firstStart = !GetPlavex14VarFromUser(L"PLVXTEMP", userTemporary);
    if (firstStart || userTemporary.CompareNoCase(temporary) != 0) SetPlavex14VarToUser(L"PLVXTEMP", temporary);

    if (firstStart) {
        CString registryKey;
        registryKey.Format(L"Software\\Holdrak\\%s\\%s", static_cast<LPCWSTR>(RegistryProductName(moduleProduct)),
                           static_cast<LPCWSTR>(version));
        CString productFolder, program;
        // PLAVEX was brought up to date by the copy loop above. If the user has none, program
        // stays empty and only the copy beside this module is tried.
        if (GetPlavex14VarFromUser(L"PLAVEX", productFolder))
            program.Format(L"%s\\Pellmoor.exe", static_cast<LPCWSTR>(productFolder));
        if (!program.IsEmpty() && FileExists(program)) {
            RunSetupProgram(program, registryKey);
        } else if (FileExists(moduleFolder + L"\\Pellmoor.exe")) {
            RunSetupProgram(moduleFolder + L"\\Pellmoor.exe", registryKey);
        }
    }

    // Read again instead of reusing the text built above, so a value changed by the setup program
    // is the one that counts. CreateDirectoryW makes the last level only, and its failure is
    // ignored.
    CString folder;
    if (GetPlavex14VarFromUser(L"PLVXTEMP", folder) && !folder.IsEmpty() && !FolderExists(folder))
        (void)CreateDirectoryW(folder, nullptr);
}

void RunSetupProgram(const CString& program, const CString& registryKey) {
    // CreateProcessW may write into its command line, so it needs this writable buffer and not the
    // CString's text.
    wchar_t commandLine[1024] = {};
    CString text;
    text.Format(L"%s \"%s\"", static_cast<LPCWSTR>(program), static_cast<LPCWSTR>(registryKey));
    // A command line that does not fit is not cut into another program's name: nothing runs.
    if (text.GetLength() >= 1024) return;
    // Copies at most 1023 characters, so the last element keeps its zero.
    std::wcsncpy(commandLine, text, 1023);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return;
    // Waits without a time limit: the host's start stands still until the setup program ends, and
    // the code after the call can rely on its results.
    WaitForSingleObject(process.hProcess, INFINITE);
    // Both handles belong to this process and must be closed, even though the program has ended.
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
}

void ChangeHostTitle() {
    if (!IsFullProductInstalled()) return;
    CString setting;
    // The title changes only when the user's setting is "On" in any case; a missing setting means
    // no change.
    if (!GetPlavex14VarFromUser(L"ChangeAutoCADTitle", setting) || setting.CompareNoCase(L"On") != 0) return;
    CString title = kProductTitle;
    if (title.IsEmpty()) return;
    if (IsBDP()) title = CString(kToolSetTitlePrefix) + title;
    if (CMDIFrameWnd* frame = acedGetAcadFrame(); frame != nullptr && !title.IsEmpty()) frame->SetWindowText(title);
}

void OnQuitApp() {
    // A nonzero answer skips the unloading and, with it, FinishApplication.
    if (ArchIsDeactivateUnloadForKavrin() != 0) return;
    UnloadSpacesModule();
}

CString GetLoadedSpacesModuleName() {
    CString name = kSpacesObjectModule;
    (void)getcStrLoadedModule(name);
    // The earlier call's result is ignored; this test decides, and an empty name means that the
    // module is not loaded.
    if (!IsApplicationLoaded(name)) name.Empty();
    return name;
}

// With the module loaded, this call only asks the host to unload it and returns. The end of work
// is reached when no such module is found: if the first quit message gets it unloaded, the second
// one comes through to FinishApplication.
void UnloadSpacesModule() {
    const CString name = GetLoadedSpacesModuleName();
    if (!name.IsEmpty()) {
        (void)acrxDynamicLinker->unloadModule(name, false);
        return;
    }
    FinishApplication();
}

void FinishApplication() {
    if (g_finished) return;
    // Set before the work, so a call arriving while it runs also returns at once.
    g_finished = true;
    SaveLanguageToUser();
    // Takes away both commands in one step, as they were registered under this group.
    if (AcEdCommandStack* commands = acedRegCmds) (void)commands->removeGroup(kCommandGroup);
}
