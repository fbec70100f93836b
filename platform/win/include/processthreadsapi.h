// Processes: another program started and waited for, and the process's environment.
//
// CreateProcessW splits the command line as the Windows C runtime does (blanks separate
// arguments; double quotes group them; a backslash before a quote escapes it), maps the program
// (the first argument, a Windows path) through the drive table and starts it with the remaining
// arguments. Before the start this process's registry changes are written to the hive files, and
// the child is given the registry folder and drive C: of this process (ARCH_REGISTRY_DIR,
// ARCH_DRIVE_C), so that it sees the same registry and files; what the child writes to the hive
// files is read back by this process at its next registry call (winreg.h).
//
// Every start leaves a transcript record of kind "process": the command line as text, and as
// detail "started" or the reason it did not start. A process handle stays valid until
// CloseHandle; the thread handle is a token of the same process.
#pragma once

#include "wintypes.h"

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define STILL_ACTIVE 259u

struct SECURITY_ATTRIBUTES;

struct STARTUPINFOW {
    DWORD cb;
    LPWSTR lpReserved;
    LPWSTR lpDesktop;
    LPWSTR lpTitle;
    DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute, dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    BYTE* lpReserved2;
    HANDLE hStdInput, hStdOutput, hStdError;
};
using LPSTARTUPINFOW = STARTUPINFOW*;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// Starts the program. Only the command line is read of the first argument's form: the
// application name must be null (ERROR_INVALID_PARAMETER otherwise), as must the environment;
// the current folder, when given, is a Windows path. FALSE with ERROR_FILE_NOT_FOUND when the
// program does not exist or cannot be run.
BOOL CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine, SECURITY_ATTRIBUTES* lpProcessAttributes,
                    SECURITY_ATTRIBUTES* lpThreadAttributes, BOOL bInheritHandles, DWORD dwCreationFlags,
                    LPVOID lpEnvironment, LPCWSTR lpCurrentDirectory, LPSTARTUPINFOW lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation);
#define CreateProcess CreateProcessW

// Waits for a process: WAIT_OBJECT_0 once it has ended; WAIT_TIMEOUT when a finite time-out of
// 0 finds it running (other finite time-outs wait without limit: nothing here keeps time);
// WAIT_FAILED for a handle that is no process.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
// The exit code of an ended process, STILL_ACTIVE while it runs.
BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);
// Closes a process or thread handle; FALSE for any other handle.
BOOL CloseHandle(HANDLE hObject);

// The variable's value from the process environment (as UTF-8), copied with its terminator when
// it fits: the characters copied without the terminator; else the size needed with it; 0 with
// ERROR_ENVVAR_NOT_FOUND when it is not set. APPDATA, which every Windows user has, is
// "C:\Users\User\AppData\Roaming" unless the environment sets it.
DWORD GetEnvironmentVariableW(LPCWSTR lpName, LPWSTR lpBuffer, DWORD nSize);
#define GetEnvironmentVariable GetEnvironmentVariableW
