// The computed FM fields being worked out on this thread. A computed field whose inputs lead
// back to itself (possible only in an edited definition file) gives "" for the inner use instead
// of recursing without end.
#pragma once

#include <algorithm>
#include <vector>

class CFmExtensionElement;

namespace zubfm {

inline std::vector<const CFmExtensionElement*>& computing() {
    thread_local std::vector<const CFmExtensionElement*> fields;
    return fields;
}

inline bool isComputing(const CFmExtensionElement* field) {
    const auto& fields = computing();
    return std::find(fields.begin(), fields.end(), field) != fields.end();
}

// Marks a field as being computed for the scope.
class Computing {
public:
    explicit Computing(const CFmExtensionElement* field) { computing().push_back(field); }
    ~Computing() { computing().pop_back(); }
    Computing(const Computing&) = delete;
    Computing& operator=(const Computing&) = delete;
};

}  // namespace zubfm
