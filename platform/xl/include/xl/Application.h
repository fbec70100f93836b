// The running spreadsheet program of this process, as automation servers reach it: one instance
// per class ("Excel.Application" and "Excel.Application.9"), each with its open workbooks, made
// by CoCreateInstance through the class objects registerServer puts up and found again through
// the running-object table. The host plays its user through the functions below.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ole2.h"
#include "xl/Workbook.h"

namespace xl {

// The project's class ids of the two ProgIDs.
extern const CLSID CLSID_Application;    // "Excel.Application"
extern const CLSID CLSID_Application9;   // "Excel.Application.9"

// Class objects for both classes in this process (idempotent), and their end, which also ends
// every instance.
void registerServer();
void revokeServer();
// Whether a new instance can be started (a test of a failed start sets false).
void setServerAvailable(bool available);

// HKEY_CLASSES_ROOT entries of an installation: "<ProgID>\CLSID" for both ProgIDs and
// "Wow6432Node\CLSID\{...}\LocalServer32" = "<program> /automation", with `program` a Windows
// path of a stand-in program file that is created when missing.
void registerInstallation(const std::wstring& program);

// The instance of a class, started when `start` (then registered as running); null when none.
struct Instance;
Instance* instance(const CLSID& clsid, bool start);
// The instance the user works with: the running one of "Excel.Application", else of ".9".
Instance* userInstance(bool start);

// What the user does in the instance: a new workbook (from a template when given), an opened
// file, a selected cell of the active sheet, a saved workbook. Each gives the reason it failed.
std::optional<std::wstring> newWorkbook(Instance& app, const std::wstring& templatePath = {});
std::optional<std::wstring> openWorkbook(Instance& app, const std::wstring& file);
std::optional<std::wstring> selectCell(Instance& app, const std::wstring& cell);
std::optional<std::wstring> saveActiveWorkbook(Instance& app, const std::filesystem::path& file);

// Every workbook of every instance, for the host and tests.
std::vector<std::shared_ptr<Workbook>> workbooks();
std::shared_ptr<Workbook> activeWorkbook(Instance& app);

// Writes each unsaved workbook as "<name>.xlsx" into `folder` (overwriting) and marks it saved.
// Gives the files written; `errors` collects what failed.
std::vector<std::filesystem::path> saveUnsavedWorkbooks(const std::filesystem::path& folder, std::vector<std::wstring>& errors);

}  // namespace xl
