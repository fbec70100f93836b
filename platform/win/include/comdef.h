// The COM error that late-bound callers raise for a failed call: its HRESULT and the description
// the server gave in EXCEPINFO (or a text of the code).
#pragma once

#include <string>

#include "ole2.h"

class _com_error {
public:
    explicit _com_error(HRESULT hr, std::wstring description = {}) : hr_(hr), description_(std::move(description)) {}
    HRESULT Error() const { return hr_; }
    // The server's description; empty when it gave none.
    const wchar_t* Description() const { return description_.c_str(); }
    // The description, or a text of the code when there is none.
    std::wstring ErrorMessage() const;

private:
    HRESULT hr_;
    std::wstring description_;
};
