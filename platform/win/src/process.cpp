// Processes started with CreateProcessW: posix_spawn with the Windows command line split into
// arguments, waited for with waitpid.
#include "processthreadsapi.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>
#include <map>
#include <string>
#include <vector>

#include "errhandlingapi.h"
#include "win/paths.h"
#include "win/text.h"
#include "win/ui_driver.h"
#include "winerror.h"
#include "winreg.h"

extern char** environ;

namespace {

constexpr wchar_t kDefaultAppData[] = L"C:\\Users\\User\\AppData\\Roaming";

struct Process {
    pid_t pid = 0;
    bool ended = false;
    DWORD exitCode = STILL_ACTIVE;
};

struct Handles {
    std::map<HANDLE, Process> processes;  // the process handle and its thread token
    std::map<HANDLE, HANDLE> threads;     // thread token -> process handle
    std::uintptr_t next = 0x70000;
};

Handles& handles() {
    static Handles h;
    return h;
}

// The arguments of a command line as the Windows C runtime splits them.
std::vector<std::wstring> splitCommandLine(const std::wstring& line) {
    std::vector<std::wstring> args;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == L' ' || line[i] == L'\t')) ++i;
        if (i >= line.size()) break;
        std::wstring arg;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != L' ' && line[i] != L'\t'))) {
            std::size_t slashes = 0;
            while (i < line.size() && line[i] == L'\\') ++slashes, ++i;
            if (i < line.size() && line[i] == L'"') {
                arg.append(slashes / 2, L'\\');
                if (slashes % 2 == 1) {
                    arg += L'"';
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                arg.append(slashes, L'\\');
                if (i < line.size() && slashes == 0) arg += line[i++];
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}

void recordStart(const std::wstring& commandLine, const wchar_t* outcome) {
    win::ui::record({0, "process", commandLine, outcome});
}

// The environment of the child: this one, with the registry folder and drive C: of this process.
std::vector<std::string> childEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        if (std::strncmp(*e, "ARCH_REGISTRY_DIR=", 18) == 0 || std::strncmp(*e, "ARCH_DRIVE_C=", 13) == 0) continue;
        env.emplace_back(*e);
    }
    env.push_back("ARCH_REGISTRY_DIR=" + win::registryFolder());
    if (auto c = win::paths::driveFolder(L'C')) env.push_back("ARCH_DRIVE_C=" + *c);
    return env;
}

Process* processOf(HANDLE h) {
    auto it = handles().processes.find(h);
    if (it != handles().processes.end()) return &it->second;
    auto t = handles().threads.find(h);
    return t == handles().threads.end() ? nullptr : processOf(t->second);
}

void reap(Process& p, bool block) {
    if (p.ended) return;
    int status = 0;
    const pid_t done = ::waitpid(p.pid, &status, block ? 0 : WNOHANG);
    if (done == 0) return;
    p.ended = true;
    p.exitCode = done == p.pid && WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status)) : 1u;
}

}  // namespace

BOOL CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine, SECURITY_ATTRIBUTES*, SECURITY_ATTRIBUTES*,
                    BOOL, DWORD, LPVOID lpEnvironment, LPCWSTR lpCurrentDirectory, LPSTARTUPINFOW,
                    LPPROCESS_INFORMATION lpProcessInformation) {
    if (lpApplicationName != nullptr || lpEnvironment != nullptr || lpCommandLine == nullptr ||
        lpProcessInformation == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::wstring commandLine = lpCommandLine;
    const std::vector<std::wstring> args = splitCommandLine(commandLine);
    const auto program = args.empty() ? std::nullopt : win::paths::toNative(args.front());
    struct stat info{};
    if (!program || ::stat(program->c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        ::access(program->c_str(), X_OK) != 0) {
        recordStart(commandLine, L"not started: no such program");
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    std::vector<std::string> argv{*program};
    for (std::size_t i = 1; i < args.size(); ++i) argv.push_back(win::toUtf8(args[i]));
    std::vector<char*> argvp;
    for (auto& a : argv) argvp.push_back(a.data());
    argvp.push_back(nullptr);
    std::vector<std::string> env = childEnvironment();
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (lpCurrentDirectory != nullptr) {
        if (auto folder = win::paths::toNative(lpCurrentDirectory))
            posix_spawn_file_actions_addchdir_np(&actions, folder->c_str());
    }
    // The child reads the hive files: what this process changed must be there first.
    win::flushRegistry();
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, program->c_str(), &actions, nullptr, argvp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        recordStart(commandLine, L"not started: the program cannot be run");
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    recordStart(commandLine, L"started");
    Handles& h = handles();
    auto process = reinterpret_cast<HANDLE>(h.next++);
    auto thread = reinterpret_cast<HANDLE>(h.next++);
    h.processes[process] = Process{pid};
    h.threads[thread] = process;
    *lpProcessInformation = PROCESS_INFORMATION{process, thread, static_cast<DWORD>(pid), static_cast<DWORD>(pid)};
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
    Process* p = processOf(hHandle);
    if (p == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    reap(*p, dwMilliseconds != 0);
    return p->ended ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
    Process* p = processOf(hProcess);
    if (p == nullptr || lpExitCode == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    reap(*p, false);
    *lpExitCode = p->exitCode;
    return TRUE;
}

BOOL CloseHandle(HANDLE hObject) {
    Handles& h = handles();
    if (auto t = h.threads.find(hObject); t != h.threads.end()) {
        h.threads.erase(t);
        return TRUE;
    }
    auto it = h.processes.find(hObject);
    if (it == h.processes.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A child that is not waited for is reaped when it ends, so that it leaves no zombie behind.
    reap(it->second, false);
    h.processes.erase(it);
    return TRUE;
}

DWORD GetEnvironmentVariableW(LPCWSTR lpName, LPWSTR lpBuffer, DWORD nSize) {
    const std::string name = lpName != nullptr ? win::toUtf8(lpName) : std::string();
    const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
    std::wstring text;
    if (value != nullptr) {
        text = win::fromUtf8(value);
    } else if (name == "APPDATA") {
        text = kDefaultAppData;  // every Windows user has one
    } else {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    if (lpBuffer == nullptr || nSize <= text.size()) return static_cast<DWORD>(text.size() + 1);
    std::wmemcpy(lpBuffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}
