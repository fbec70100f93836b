// The base of the automation objects: reference counting, QueryInterface for IUnknown, IDispatch
// and the object's own interface id, and Invoke turning a thrown AutomationError into
// DISP_E_EXCEPTION with the text in EXCEPINFO.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "ole2.h"

namespace xl::automation {

struct AutomationError {
    HRESULT hr;
    std::wstring text;
};

[[noreturn]] inline void fail(std::wstring text, HRESULT hr = DISP_E_EXCEPTION) { throw AutomationError{hr, std::move(text)}; }

// The arguments of one call, positional ones in their natural order.
class Args {
public:
    explicit Args(DISPPARAMS* p) : p_(p) {}
    UINT count() const { return p_ ? p_->cArgs - p_->cNamedArgs : 0; }
    bool missing(UINT i) const;
    std::wstring text(UINT i) const;
    // The text of argument i as it lies in the call (valid for the call).
    std::wstring_view view(UINT i) const;
    long integer(UINT i) const;
    double number(UINT i) const;
    const VARIANT& at(UINT i) const;
    // The value of a property put.
    const VARIANT& putValue() const;

private:
    DISPPARAMS* p_;
};

long integerOf(const VARIANT& v);
double numberOf(const VARIANT& v);

class Object : public IDispatch {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID member, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, UINT* argErr) override;

protected:
    virtual ~Object() = default;
    // One member; an unknown one gives DISP_E_MEMBERNOTFOUND (throw through notFound).
    virtual void call(DISPID member, WORD flags, const Args& args, VARIANT* result) = 0;
    // The interface id of the object beside IUnknown and IDispatch (IID_NULL: none).
    virtual const IID& ownIid() const { return IID_NULL; }
    [[noreturn]] static void notFound() { fail(L"no such member", DISP_E_MEMBERNOTFOUND); }

private:
    std::atomic<ULONG> refs_{1};
};

// Results: the object (taking over its reference; null gives a null dispatch), a number, a text.
void setObject(VARIANT* result, Object* object);
void setNumber(VARIANT* result, double value);
void setInteger(VARIANT* result, long value);
void setText(VARIANT* result, const std::wstring& value);
void setBool(VARIANT* result, bool value);

}  // namespace xl::automation
