/*
 * Implements a small part of COM: class ids to and from text, registration of class factories and
 * active objects, counted strings and variants. Registrations sit in shared tables behind one
 * mutex, and each entry owns a reference until its cookie is revoked. Lookups take their own
 * reference before the lock is released. Creating an object leads from the registered class object
 * through its IClassFactory to the new instance. The initialization count is kept per thread, and
 * the other functions do not consult it.
 */
#include <cstring>
#include <cwchar>
#include <map>
#include <mutex>
#include <string>

#include "comdef.h"
#include "ole2.h"
#include "winerror.h"
#include "winreg.h"

const IID IID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace {

thread_local int oleCount = 0;

struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
};

struct Registered {
    CLSID clsid;
    IUnknown* object;
};

struct Tables {
    std::mutex mutex;
    // Both tables draw cookies from this one counter, which starts at 1, so a class object's
    // cookie is not mistaken for an active object's.
    DWORD next = 1;
    std::map<DWORD, Registered> classObjects;
    std::map<DWORD, Registered> active;
};

Tables& tables() {
    // Built on first use, so registrations made during static initialization already find working
    // tables.
    static Tables t;
    return t;
}

// The caller must hold the mutex, and the result carries no added reference. The map is ordered by
// cookie, so of several entries with the same class the one with the lowest cookie wins.
IUnknown* find(std::map<DWORD, Registered>& table, REFCLSID clsid) {
    for (auto& [cookie, r] : table)
        if (r.clsid == clsid) return r.object;
    return nullptr;
}

int hexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

}  // namespace

// Nested calls on a thread return S_FALSE, which still passes SUCCEEDED and needs its own
// OleUninitialize.
HRESULT OleInitialize(LPVOID) { return ++oleCount == 1 ? S_OK : S_FALSE; }
void OleUninitialize() {
    // Surplus calls are ignored; a negative count would keep the next initialization from
    // returning S_OK.
    if (oleCount > 0) --oleCount;
}
HRESULT CoInitialize(LPVOID reserved) { return OleInitialize(reserved); }
void CoUninitialize() { OleUninitialize(); }

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
    if (!text || !clsid) return E_INVALIDARG;
    // {8-4-4-4-12}
    static const char layout[] = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    // The exact length of 38 characters is checked first, so the loop can index the text without
    // further bounds checks.
    if (std::wcslen(text) != sizeof layout - 1) return CO_E_CLASSSTRING;
    std::uint8_t bytes[16];
    int n = 0;
    for (size_t i = 0; i < sizeof layout - 1; ++i) {
        if (layout[i] != 'X') {
            if (text[i] != wchar_t(layout[i])) return CO_E_CLASSSTRING;
            continue;
        }
        // Digits come in pairs in every group, so i + 1 is still a digit position. "1F" gives 1 *
        // 16 + 15 = 31.
        int hi = hexValue(text[i]), lo = hexValue(text[i + 1]);
        if (hi < 0 || lo < 0) return CO_E_CLASSSTRING;
        bytes[n++] = std::uint8_t(hi * 16 + lo);
        ++i;
    }
    // The text has the highest byte first, so shifts build the numbers whatever the host's byte
    // order: 00 02 04 00 becomes 0x00020400. The output is written only after the whole text has
    // parsed.
    clsid->Data1 = (std::uint32_t(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
    clsid->Data2 = std::uint16_t((bytes[4] << 8) | bytes[5]);
    clsid->Data3 = std::uint16_t((bytes[6] << 8) | bytes[7]);
    std::memcpy(clsid->Data4, bytes + 8, 8);
    return S_OK;
}

int StringFromGUID2(REFIID g, LPOLESTR buffer, int size) {
    // The size is in characters: 38 for the text and one for the terminator, which the returned 39
    // includes.
    if (!buffer || size < 39) return 0;
    std::swprintf(buffer, size_t(size), L"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2,
                  g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                  g.Data4[7]);
    return 39;
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid) {
    if (!progId || !clsid) return E_INVALIDARG;
    std::wstring key = std::wstring(progId) + L"\\CLSID";
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return CO_E_CLASSSTRING;
    wchar_t text[64] = {};
    // One character is held back from the size offered, so the zeroed last element still ends a
    // value stored without a terminator.
    DWORD type = 0, bytes = sizeof text - sizeof(wchar_t);
    LSTATUS st = RegQueryValueExW(h, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes);
    RegCloseKey(h);
    if (st != ERROR_SUCCESS || type != REG_SZ) return CO_E_CLASSSTRING;
    return CLSIDFromString(text, clsid) == S_OK ? S_OK : CO_E_CLASSSTRING;
}

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD, DWORD, LPDWORD cookie) {
    if (!factory || !cookie) return E_INVALIDARG;
    std::lock_guard lock(tables().mutex);
    // This is the table's own reference; CoRevokeClassObject gives it back.
    factory->AddRef();
    *cookie = tables().next++;
    tables().classObjects[*cookie] = {clsid, factory};
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
    IUnknown* object = nullptr;
    {
        std::lock_guard lock(tables().mutex);
        auto it = tables().classObjects.find(cookie);
        if (it == tables().classObjects.end()) return E_INVALIDARG;
        object = it->second.object;
        tables().classObjects.erase(it);
    }
    // Released after the lock is gone: the last release can run the object's destructor, and a
    // call from there into these tables would deadlock on the non-recursive mutex.
    object->Release();
    return S_OK;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD, REFIID riid, LPVOID* object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    IUnknown* unknown = nullptr;
    {
        std::lock_guard lock(tables().mutex);
        unknown = find(tables().classObjects, clsid);
        // Taken under the lock, so a revocation on another thread cannot destroy the class object
        // before it is used below.
        if (unknown) unknown->AddRef();
    }
    if (!unknown) return REGDB_E_CLASSNOTREG;
    IClassFactory* factory = nullptr;
    HRESULT hr = unknown->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&factory));
    unknown->Release();
    if (FAILED(hr)) return hr;
    // The mutex is no longer held here, so the factory may itself register or create objects.
    hr = factory->CreateInstance(nullptr, riid, object);
    factory->Release();
    return hr;
}

HRESULT RegisterActiveObject(IUnknown* object, REFCLSID clsid, DWORD flags, LPDWORD cookie) {
    if (!object || !cookie) return E_INVALIDARG;
    std::lock_guard lock(tables().mutex);
    // The table holds a reference either way; a weak registration is revoked by its object.
    object->AddRef();
    *cookie = tables().next++;
    tables().active[*cookie] = {clsid, object};
    return S_OK;
}

HRESULT RevokeActiveObject(DWORD cookie, LPVOID) {
    IUnknown* object = nullptr;
    {
        std::lock_guard lock(tables().mutex);
        auto it = tables().active.find(cookie);
        if (it == tables().active.end()) return E_INVALIDARG;
        object = it->second.object;
        tables().active.erase(it);
    }
    object->Release();
    return S_OK;
}

HRESULT GetActiveObject(REFCLSID clsid, LPVOID, IUnknown** object) {
    if (!object) return E_POINTER;
    // Held until after AddRef, so the entry cannot be revoked and its object released in between.
    std::lock_guard lock(tables().mutex);
    *object = find(tables().active, clsid);
    if (!*object) return MK_E_UNAVAILABLE;
    (*object)->AddRef();
    return S_OK;
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    // Two 32-bit words precede the text, the second holding its length in bytes. With 4-byte
    // characters "abc" takes 8 + 16 = 24 bytes and stores 12.
    auto* block = static_cast<std::uint32_t*>(::operator new(sizeof(std::uint32_t) * 2 + (length + 1) * sizeof(OLECHAR)));
    block[1] = std::uint32_t(length * sizeof(OLECHAR));
    BSTR s = reinterpret_cast<BSTR>(block + 2);
    if (text) std::wmemcpy(s, text, length);
    else std::wmemset(s, 0, length);
    s[length] = 0;
    return s;
}

BSTR SysAllocString(const OLECHAR* text) { return text ? SysAllocStringLen(text, UINT(std::wcslen(text))) : nullptr; }

void SysFreeString(BSTR text) {
    // Steps back over the two words to the address that was allocated, so only strings made by the
    // functions above may be passed.
    if (text) ::operator delete(reinterpret_cast<std::uint32_t*>(text) - 2);
}

UINT SysStringLen(BSTR text) {
    // Read from the word before the text, so embedded null characters count.
    return text ? reinterpret_cast<std::uint32_t*>(text)[-1] / sizeof(OLECHAR) : 0;
}

void VariantInit(VARIANTARG* v) {
    if (!v) return;
    std::memset(v, 0, sizeof *v);
    v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANTARG* v) {
    if (!v) return E_INVALIDARG;
    if (v->vt == VT_BSTR) SysFreeString(v->bstrVal);
    else if ((v->vt == VT_DISPATCH || v->vt == VT_UNKNOWN) && v->punkVal) v->punkVal->Release();
    // Leaves the variant empty, so clearing it again releases nothing twice.
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* source) {
    if (!dest || !source) return E_INVALIDARG;
    // Without this, clearing the destination would free the very value to be copied.
    if (dest == source) return S_OK;
    // The old value is released, so the destination must already be an initialized variant.
    VariantClear(dest);
    *dest = *source;
    // Gives the copy a string of its own, as a shared pointer would be freed twice. A null source
    // string becomes an allocated empty one.
    if (source->vt == VT_BSTR) dest->bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
    else if ((source->vt == VT_DISPATCH || source->vt == VT_UNKNOWN) && source->punkVal) source->punkVal->AddRef();
    return S_OK;
}

std::wstring _com_error::ErrorMessage() const {
    if (!description_.empty()) return description_;
    wchar_t text[32];
    // E_FAIL gives "Unknown error 0x80004005", 24 characters, which fits the buffer with its
    // terminator.
    std::swprintf(text, 32, L"Unknown error 0x%08X", unsigned(hr_));
    return text;
}
