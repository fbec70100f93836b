// All configuration key definitions of the language library in force.
#pragma once

#include "ZUB_CListCfgPlavex.h"

class DORVANUI_EXPORT ZUB_CCfgPlavex : public ZUB_CListCfgPlavex {
public:
    ZUB_CCfgPlavex() = default;
    ~ZUB_CCfgPlavex() override;

    // Reads the definitions under the numbers 1425 to 1643 (empty texts skipped) and adds them:
    // 1, or 0 at the first text that does not parse (reported under "CFGLIB"; the definitions
    // read before stay). The list is not emptied first, so the definitions of an earlier read
    // win.
    int ReadAllValues();

private:
    ZUB_CObjPlavexCfg m_buffer;
    // The definition created last; deleted again when its key was listed already.
    ZUB_CObjPlavexCfg* m_last = nullptr;
};
