/*
 * Supplies the texts of the exception classes and the functions that throw them. Each text goes
 * through one bounded copy; the exceptions are created on the heap and thrown as pointers, so
 * whoever catches one and does not pass it on ends it with Delete.
 */
#include "CException.h"

#include <cwchar>

namespace {

BOOL copyMessage(LPCWSTR text, LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
    if (pnHelpContext) *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0) return FALSE;
    std::size_t n = std::wcslen(text);
    // Keeps room for the ending zero: with nMaxError 5, "Out of memory." is cut to its first four
    // characters.
    if (n >= nMaxError) n = nMaxError - 1;
    std::wmemcpy(lpszError, text, n);
    lpszError[n] = 0;
    return TRUE;
}

}  // namespace

void CException::Delete() {
    if (m_bAutoDelete) delete this;
}

BOOL CException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    // The base class has no text: the buffer is emptied, and FALSE says so.
    copyMessage(L"", lpszError, nMaxError, pnHelpContext);
    return FALSE;
}

BOOL CMemoryException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    return copyMessage(L"Out of memory.", lpszError, nMaxError, pnHelpContext);
}

BOOL CNotSupportedException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    return copyMessage(L"The operation is not supported.", lpszError, nMaxError, pnHelpContext);
}

BOOL CInvalidArgException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    return copyMessage(L"An argument is invalid.", lpszError, nMaxError, pnHelpContext);
}

void AfxThrowMemoryException() { throw new CMemoryException(); }
void AfxThrowNotSupportedException() { throw new CNotSupportedException(); }
void AfxThrowInvalidArgException() { throw new CInvalidArgException(); }
