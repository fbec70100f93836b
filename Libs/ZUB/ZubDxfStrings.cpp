// The string helpers of the entity creators.
#include "ZubDxfCreate.h"

#include "PDB_Error.h"
#include "ZubEnv.h"
#include "acutmem.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const wchar_t* kSource = L"ZubDxfStrings";
// Texts of this length or more keep their umlauts as they are.
constexpr int kUmlautLimit = 2048;

wchar_t upper(wchar_t c) { return CString(c).MakeUpper()[0]; }

}  // namespace

ACHAR* StringSave(const ACHAR* text) {
    // A null text returns null before the check runs. Otherwise the copy comes from acutNewString,
    // so the caller owns it and frees it with acutDelString.
    if (text == nullptr) return nullptr;
    ACHAR* copy = nullptr;
    if (!ZUB_CHECK_AS(kSource, acutNewString(text, copy) == Acad::eOk && copy != nullptr)) return nullptr;
    return copy;
}

void UmlauteDosToWinForced(ACHAR* text) {
    if (text != nullptr) UmlauteDosToWin(text, 1);
}

void UmlauteWinToDosForced(ACHAR* text) {
    if (text != nullptr) UmlauteWinToDos(text, 1);
}

void CapitalizeWords(CString& text) {
    const int length = text.GetLength();
    if (length > 0 && length < kUmlautLimit) {
        UmlauteDosToWinForced(text.GetBuffer());
        // The conversion wrote into the raw buffer, so the string has to recompute its length
        // before it is used again.
        text.ReleaseBuffer();
    }
    // Lowering everything first leaves capitals only at word starts: "NORD-WEST wand" becomes
    // "Nord-West Wand".
    text.MakeLower();
    for (int i = 0; i < text.GetLength(); ++i)
        if (i == 0 || text[i - 1] == L' ' || text[i - 1] == L'-') text.SetAt(i, upper(text[i]));
}
