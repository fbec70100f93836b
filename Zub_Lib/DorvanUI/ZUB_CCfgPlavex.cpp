// Reading the configuration key definitions from the language library.
#include "ZUB_CCfgPlavex.h"

#include "DorvanUI.h"
#include "DorvanUIResources.h"
#include "PDB_Error.h"

namespace {
// Fills the inherited list with key definitions parsed from a range of numbered texts, each going
// through one reused buffer that is copied for the list.
constexpr const wchar_t* kSource = L"CFGLIB";
}  // namespace

ZUB_CCfgPlavex::~ZUB_CCfgPlavex() = default;

int ZUB_CCfgPlavex::ReadAllValues() {
    for (unsigned number = kFirstConfigDefinition; number <= kLastConfigDefinition; ++number) {
        const wchar_t* text = ZUB_GetMessage(number);
        if (text == nullptr || text[0] == L'\0') continue;
        if (!m_buffer.SetFromString(text) || !m_buffer.IsValid()) {
            ZubInternalErrorText(0, kSource, __LINE__, text);
            return 0;
        }
        // AddRecord takes this copy over and may delete it at once for a repeated key, so m_last
        // must not be followed afterwards.
        m_last = new ZUB_CObjPlavexCfg(m_buffer);
        if (!AddRecord(m_last)) {
            ZubInternalErrorText(0, kSource, __LINE__, text);
            return 0;
        }
    }
    return 1;
}
