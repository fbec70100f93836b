/*
 * Creates the registry, the class and service dictionaries and the linker on the first call of
 * runtime(), and returns the same set from then on. build() makes the objects, enters the built-in
 * classes and only then puts the dictionaries and the linker into the registry under their names.
 * acrxSysRegistry() goes through runtime(), so it starts the build when it is called first.
 */
#include "runtime.h"

#include "rxclass.h"
#include "rxdict.h"
#include "rxdlinker.h"

namespace acrx::detail {

namespace {

// Builds the registry without going through runtime() again: the dictionaries are filled
// directly, and the classes of the runtime itself are registered as plain entries.
Runtime* build() {
    auto* rt = new Runtime;
    rt->sysRegistry = new AcRxDictionary(true, false, true);
    rt->classes = new AcRxDictionary(true, true, true);
    rt->services = new AcRxDictionary(true, true, true);
    rt->linker = new AcRxDynamicLinker;

    struct Builtin { const ACHAR* name; const ACHAR* parent; };
    const Builtin builtins[] = {
        {L"AcRxObject", nullptr},
        {L"AcRxClass", L"AcRxObject"},
        {L"AcRxIterator", L"AcRxObject"},
        {L"AcRxDictionaryIterator", L"AcRxIterator"},
        {L"AcRxDictionary", L"AcRxObject"},
        {L"AcRxService", L"AcRxObject"},
        {L"AcRxDynamicLinker", L"AcRxObject"},
    };
    // A parent must stand before its children in the table, because it is looked up among the
    // classes entered so far: AcRxDictionaryIterator gets its link since AcRxIterator went in two
    // steps after AcRxObject and just before it.
    for (const auto& b : builtins) {
        auto* parent = b.parent ? static_cast<AcRxClass*>(rt->classes->at(b.parent)) : nullptr;
        auto* cls = new AcRxClass(b.name, parent, 0, 0, 0, nullptr, nullptr, nullptr);
        rt->classes->atPut(b.name, cls);
    }

    rt->sysRegistry->atPut(ACRX_CLASS_DICTIONARY, rt->classes);
    rt->sysRegistry->atPut(ACRX_SERVICE_DICTIONARY, rt->services);
    rt->sysRegistry->atPut(ACRX_DYNAMIC_LINKER, rt->linker);
    return rt;
}

}  // namespace

Runtime& runtime() {
    static Runtime* rt = build();
    return *rt;
}

}  // namespace acrx::detail

AcRxDictionary* acrxSysRegistry() { return acrx::detail::runtime().sysRegistry; }
