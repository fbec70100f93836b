// One kind of furniture as the evaluation dialog offers it and the furniture table collects it.
#pragma once

#include "CObject.h"
#include "CString.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

// One kind of furniture offered in the evaluation dialog.
class MELVOR_EXPORT CFurnType : public CObject {
public:
    CString m_name;
    bool m_metered = false;
    bool m_hasFactor = false;
    bool m_checked = false;
};
