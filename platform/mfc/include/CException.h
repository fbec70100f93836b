// Exceptions of the class library.
//
// As in the original they are thrown as pointers to heap objects, and the catcher ends them with
// Delete():
//     try { file.ReadString(line); }
//     catch (CFileException* e) { ...; e->Delete(); }
// The AfxThrow... functions throw a new exception of their kind.
#pragma once

#include "CObject.h"
#include "wintypes.h"

class CException : public CObject {
public:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}

    // Deletes the exception when it was created on the heap to be thrown (auto-delete).
    void Delete();

    // A text that describes the error, cut to nMaxError characters with the terminator. FALSE
    // (and an empty text) when the exception has none.
    virtual BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;

    BOOL m_bAutoDelete;
};

class CSimpleException : public CException {
public:
    using CException::CException;
};

class CMemoryException : public CSimpleException {
public:
    using CSimpleException::CSimpleException;
    BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
};

class CNotSupportedException : public CSimpleException {
public:
    using CSimpleException::CSimpleException;
    BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
};

// Thrown for arguments out of range: indices of strings and collections, null texts.
class CInvalidArgException : public CSimpleException {
public:
    using CSimpleException::CSimpleException;
    BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowInvalidArgException();
