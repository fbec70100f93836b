// Late-bound calls by dispatch id, as the filling makes them: a failed call, or any use of a
// null reference, raises _com_error with the server's description.
#pragma once

#include <initializer_list>

#include "afx.h"
#include "comdef.h"
#include "ole2.h"

// One argument of a call; "missing" is VT_ERROR with DISP_E_PARAMNOTFOUND. The text of a short
// argument reuses one that an earlier argument of the same length gave back.
class ZubCArg {
public:
    ZubCArg(const wchar_t* text);
    ZubCArg(long value);
    ZubCArg(int value) : ZubCArg(long(value)) {}
    ZubCArg(short value);
    ZubCArg(float value);
    ZubCArg(bool value);
    static ZubCArg Missing();
    ~ZubCArg();
    ZubCArg(const ZubCArg& other);
    ZubCArg& operator=(const ZubCArg&) = delete;
    const VARIANT& Get() const { return m_v; }

private:
    ZubCArg() { VariantInit(&m_v); }
    VARIANT m_v;
};

// A counted reference to a dispatch interface.
class ZubCDispatch {
public:
    ZubCDispatch() = default;
    explicit ZubCDispatch(IDispatch* taken) : m_p(taken) {}
    ZubCDispatch(const ZubCDispatch& other) : m_p(other.m_p) {
        if (m_p) m_p->AddRef();
    }
    ZubCDispatch& operator=(ZubCDispatch other) {
        std::swap(m_p, other.m_p);
        return *this;
    }
    ~ZubCDispatch() { Release(); }
    void Release() {
        if (m_p) m_p->Release();
        m_p = nullptr;
    }
    IDispatch* Get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    // A property or a method that gives an object (null when the server gives none).
    ZubCDispatch GetDispatch(DISPID id, std::initializer_list<ZubCArg> args = {}) const;
    double GetDouble(DISPID id) const;
    long GetLong(DISPID id) const;
    void Put(DISPID id, const ZubCArg& value) const;
    void Call(DISPID id, std::initializer_list<ZubCArg> args = {}) const;

private:
    VARIANT Invoke(DISPID id, WORD flags, const ZubCArg* args, size_t count) const;
    VARIANT Invoke(DISPID id, WORD flags, std::initializer_list<ZubCArg> args) const {
        return Invoke(id, flags, args.begin(), args.size());
    }
    IDispatch* m_p = nullptr;
};
