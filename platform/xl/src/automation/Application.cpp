// The instances of the spreadsheet program, their class objects and registration, and what the
// user does in them.
#include "xl/Application.h"

#include <fstream>
#include <map>
#include <mutex>

#include "Dispatch.h"
#include "Instance.h"
#include "win/paths.h"
#include "win/text.h"
#include "winerror.h"
#include "winreg.h"
#include "xl/DispIds.h"
#include "xl/Xlsx.h"

namespace xl {

namespace {

// Holds at most one instance for a version, made on demand by `instance` and owned by the map
// until revokeServer. Pointers to instances handed out elsewhere are borrowed.
struct Server {
    std::map<int, std::unique_ptr<Instance>> instances;  // 10 or 9
    std::vector<DWORD> classCookies;
    // Only stops new instances from being started; one that already runs is still handed out.
    bool available = true;
};

Server& server() {
    static Server s;
    return s;
}

// A class id other than that of version 9 counts as 10, an unknown one too.
int versionOf(const CLSID& clsid) { return clsid == CLSID_Application9 ? 9 : 10; }

class Factory : public IClassFactory {
public:
    explicit Factory(const CLSID& clsid) : clsid_(clsid) {}
    HRESULT QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *out = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    // Gives an object for the one instance of the version, starting it if need be, so clients
    // share its workbooks. The first reference to the object is let go after QueryInterface, which
    // leaves just the caller's reference or, on failure, none.
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        Instance* app = instance(clsid_, true);
        if (!app) return CO_E_SERVER_EXEC_FAILURE;
        IDispatch* object = automation::newApplicationObject(app);
        HRESULT hr = object->QueryInterface(riid, out);
        object->Release();
        return hr;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }

private:
    virtual ~Factory() = default;
    CLSID clsid_;
    ULONG refs_ = 1;
};

std::wstring guidText(const CLSID& id) {
    // A GUID in braces takes 38 characters, 39 with the closing null.
    wchar_t text[40];
    StringFromGUID2(id, text, 40);
    return text;
}

// Writes the unnamed value of a key, making the key if needed. A failure is passed over without a
// report.
void setDefault(const std::wstring& key, const std::wstring& value) {
    HKEY h = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExW(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), DWORD((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(h);
}

// Cuts at the last separator of either kind and then at the last dot: "C:\data\a.b.xlsx" gives
// "a.b".
std::wstring stemOf(const std::wstring& path) {
    size_t cut = path.find_last_of(L"\\/");
    std::wstring name = cut == std::wstring::npos ? path : path.substr(cut + 1);
    size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

void add(Instance& app, std::shared_ptr<Workbook> book) {
    app.books.push_back(std::move(book));
    app.active = int(app.books.size()) - 1;
}

Parsed<Workbook> readFile(const std::wstring& file, std::wstring_view kind) {
    auto native = win::paths::toNative(file);
    if (!native) return Parsed<Workbook>::fail(L"cannot find " + file);
    return readXlsx(*native, kind);
}

}  // namespace

// Does nothing while class objects are registered. A factory starts with one reference, which is
// given up here; a successful registration holds its own, and after a failed one the factory
// deletes itself.
void registerServer() {
    Server& s = server();
    if (!s.classCookies.empty()) return;
    for (const CLSID* id : {&CLSID_Application, &CLSID_Application9}) {
        auto* f = new Factory(*id);
        DWORD cookie = 0;
        if (CoRegisterClassObject(*id, f, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie) == S_OK)
            s.classCookies.push_back(cookie);
        f->Release();
    }
}

// The running-object entries are revoked while the instances still exist, as these hold the
// cookies. With the cookie list empty registerServer can register again, and starting instances is
// allowed once more.
void revokeServer() {
    Server& s = server();
    for (DWORD cookie : s.classCookies) CoRevokeClassObject(cookie);
    s.classCookies.clear();
    for (auto& [version, app] : s.instances)
        if (app->runningCookie) RevokeActiveObject(app->runningCookie, nullptr);
    s.instances.clear();
    s.available = true;
}

void setServerAvailable(bool available) { server().available = available; }

void registerInstallation(const std::wstring& program) {
    setDefault(L"Excel.Application\\CLSID", guidText(CLSID_Application));
    setDefault(L"Excel.Application.9\\CLSID", guidText(CLSID_Application9));
    for (const CLSID* id : {&CLSID_Application, &CLSID_Application9})
        setDefault(L"Wow6432Node\\CLSID\\" + guidText(*id) + L"\\LocalServer32", program + L" /automation");
    if (auto native = win::paths::toNative(program)) {
        std::filesystem::path file(*native);
        std::error_code ec;
        // A file that is there already is kept. The calls with an error code report instead of
        // throwing, and a failure here is ignored.
        if (!std::filesystem::exists(file, ec)) {
            std::filesystem::create_directories(file.parent_path(), ec);
            std::ofstream(file) << "stand-in of the spreadsheet program\n";
        }
    }
}

// Returns the version's running instance or, with `start`, makes one; null if there is none and
// none may be started. The pointer is valid until revokeServer.
Instance* instance(const CLSID& clsid, bool start) {
    Server& s = server();
    int version = versionOf(clsid);
    if (auto it = s.instances.find(version); it != s.instances.end()) return it->second.get();
    if (!start || !s.available) return nullptr;
    auto app = std::make_unique<Instance>();
    app->clsid = clsid;
    Instance* raw = app.get();
    s.instances[version] = std::move(app);
    IDispatch* object = automation::newApplicationObject(raw);
    RegisterActiveObject(object, clsid, ACTIVEOBJECT_WEAK, &raw->runningCookie);
    object->Release();
    return raw;
}

// Version 10 is preferred when both run, and it is the one that gets started.
Instance* userInstance(bool start) {
    if (Instance* app = instance(CLSID_Application, false)) return app;
    if (Instance* app = instance(CLSID_Application9, false)) return app;
    return start ? instance(CLSID_Application, true) : nullptr;
}

// Returns an error text, or nothing on success. A template that cannot be read returns before the
// count is touched, so it uses up no number.
std::optional<std::wstring> newWorkbook(Instance& app, const std::wstring& templatePath) {
    std::shared_ptr<Workbook> book;
    std::wstring stem = L"Book";
    if (templatePath.empty()) {
        book = std::make_shared<Workbook>(L"");
        book->addSheet(L"Sheet1");
    } else {
        auto read = readFile(templatePath, L"template");
        if (!read.ok()) return read.error();
        book = std::make_shared<Workbook>(std::move(std::get<0>(read.result)));
        // The file's own spelling, whatever case the caller used.
        stem = stemOf(win::fromUtf8(win::paths::toNative(templatePath).value_or("")));
    }
    // The count starts at 0 and is raised first: plain books become Book1, Book2, and one from the
    // template Invoice.xltx becomes Invoice1. Each stem has its own count.
    book->setName(stem + std::to_wstring(++app.numbers[stem]));
    add(app, std::move(book));
    return std::nullopt;
}

std::optional<std::wstring> openWorkbook(Instance& app, const std::wstring& file) {
    auto read = readFile(file, L"workbook");
    if (!read.ok()) return read.error();
    auto book = std::make_shared<Workbook>(std::move(std::get<0>(read.result)));
    book->setName(stemOf(win::fromUtf8(win::paths::toNative(file).value_or(""))));
    add(app, std::move(book));
    return std::nullopt;
}

// Null when the index points at no book, as with an empty list.
std::shared_ptr<Workbook> activeWorkbook(Instance& app) {
    if (app.active < 0 || app.active >= int(app.books.size())) return nullptr;
    return app.books[size_t(app.active)];
}

std::optional<std::wstring> selectCell(Instance& app, const std::wstring& cell) {
    auto book = activeWorkbook(app);
    if (!book || !book->active()) return std::wstring(L"no workbook is open");
    auto at = parseCell(cell);
    if (!at.ok()) return at.error();
    book->active()->select(at.value());
    return std::nullopt;
}

std::optional<std::wstring> saveActiveWorkbook(Instance& app, const std::filesystem::path& file) {
    auto book = activeWorkbook(app);
    if (!book) return std::wstring(L"no workbook is open");
    if (auto failed = writeXlsx(*book, file)) return failed;
    // Set only after the file is written, so a failed save does not mark the book as saved.
    book->setSaved(true);
    return std::nullopt;
}

// Books of version 9 come before those of version 10, by the order of the map's keys.
std::vector<std::shared_ptr<Workbook>> workbooks() {
    std::vector<std::shared_ptr<Workbook>> all;
    for (auto& [version, app] : server().instances) all.insert(all.end(), app->books.begin(), app->books.end());
    return all;
}

// A failure does not stop the loop: its message goes to `errors` and the book is not marked as
// saved, so a later call can try it again. The result lists just the files written.
std::vector<std::filesystem::path> saveUnsavedWorkbooks(const std::filesystem::path& folder, std::vector<std::wstring>& errors) {
    std::vector<std::filesystem::path> written;
    for (auto& book : workbooks()) {
        if (book->saved()) continue;
        std::filesystem::path file = folder / (win::toUtf8(book->name()) + ".xlsx");
        if (auto failed = writeXlsx(*book, file)) {
            errors.push_back(*failed);
            continue;
        }
        book->setSaved(true);
        written.push_back(file);
    }
    return written;
}

}  // namespace xl
