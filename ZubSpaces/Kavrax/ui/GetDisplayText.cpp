// What the Space description page's block preview shows for a tag. The preview does not read
// the stamp block's texts yet: it shows nothing of its own, and the evaluation page describes
// the tag by its value or by the tag itself.
#include "optionspages.h"

CString GetDisplayText(const CMyPropertyPage1&, const wchar_t*) { return CString(); }
