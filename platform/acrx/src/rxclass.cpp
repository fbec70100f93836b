#include "rxclass.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

#include "wincrt.h"
#include "rxdict.h"
#include "runtime.h"
#include "win/text.h"

namespace {

std::wstring textOf(const ACHAR* s) { return s ? std::wstring(s) : std::wstring(); }

// Parent chains longer than this are taken as cycles (classes that name each other as parent).
constexpr int kMaxDepth = 4096;

// Counts the changes of any class's parent: a class's cached lineage is good while it was built
// in the current state.
unsigned hierarchyState = 1;

AcRxDictionary& classes() { return *acrx::detail::runtime().classes; }

std::vector<AcRxClass*> registeredClasses() {
    std::vector<AcRxClass*> all;
    std::unique_ptr<AcRxDictionaryIterator> it(classes().newIterator(AcRx::kDictSorted));
    for (; !it->done(); it->next()) all.push_back(static_cast<AcRxClass*>(it->object()));
    return all;
}

// Links the registered classes that name `parent` as their parent but have none yet.
void adoptChildren(AcRxClass* parent) {
    for (AcRxClass* c : registeredClasses())
        if (c != parent && c->myParent() == nullptr && *c->parentName() != L'\0' &&
            std::wstring_view(c->parentName()) == parent->name())
            c->setParent(parent, parent->name());
}

// The registered classes by DXF name (the first in name order where several share one), built on
// the first look-up after a class came or went. An entry is used only while the dictionary still
// holds that very class under its name, so a class removed from the dictionary directly is never
// handed out.
struct DxfNameIndex {
    std::unordered_map<std::wstring, std::pair<std::wstring, AcRxClass*>> classes;
    Adesk::UInt32 builtWith = 0;   // the dictionary's size when it was built
    bool built = false;
};

DxfNameIndex& dxfNameIndex() {
    static DxfNameIndex index;
    return index;
}

void rebuildDxfNameIndex() {
    DxfNameIndex& index = dxfNameIndex();
    index.classes.clear();
    for (AcRxClass* c : registeredClasses())
        if (*c->dxfName() != L'\0') index.classes.try_emplace(c->dxfName(), c->name(), c);
    index.builtWith = classes().numEntries();
    index.built = true;
}

[[noreturn]] void classMismatch(const AcRxClass* existing, const ACHAR* parentName,
                                AcRxPseudoConstructor constructor) {
    const char* sameCons = existing->constructor() == constructor ? "the same" : "another";
    std::fprintf(stderr, "class %s: registered with parent \"%s\", now with parent \"%s\" and %s "
                 "pseudo-constructor\n",
                 win::toUtf8(existing->name()).c_str(), win::toUtf8(existing->parentName()).c_str(),
                 win::toUtf8(textOf(parentName)).c_str(), sameCons);
    acrx_abort(L"Class mismatch");
}

}  // namespace

ACRX_NO_CONS_DEFINE_MEMBERS(AcRxClass, AcRxObject)

AcRxClass::AcRxClass(const ACHAR* name, AcRxClass* parent, int dwgVersion, int maintenanceVersion,
                     int proxyFlags, AcRxPseudoConstructor pseudoConstructor, const ACHAR* dxfName,
                     const ACHAR* appName)
    : name_(textOf(name)),
      dxfName_(textOf(dxfName)),
      appName_(textOf(appName)),
      parentName_(parent ? parent->name() : L""),
      parent_(parent),
      dwgVersion_(dwgVersion),
      maintenanceVersion_(maintenanceVersion),
      proxyFlags_(proxyFlags),
      constructor_(pseudoConstructor) {}

AcRxClass::~AcRxClass() { ++hierarchyState; }

const ACHAR* AcRxClass::name() const { return name_.c_str(); }
const ACHAR* AcRxClass::dxfName() const { return dxfName_.c_str(); }
const ACHAR* AcRxClass::appName() const { return appName_.c_str(); }
AcRxClass* AcRxClass::myParent() const { return parent_; }
AcRxPseudoConstructor AcRxClass::constructor() const { return constructor_; }
AcRxObject* AcRxClass::create() const { return constructor_ ? constructor_() : nullptr; }
int AcRxClass::proxyFlags() const { return proxyFlags_; }
AppNameChangeFuncPtr AcRxClass::appNameCallbackPtr() const { return appNameCallback_; }
void AcRxClass::setAppNameCallback(AppNameChangeFuncPtr callback) { appNameCallback_ = callback; }
const ACHAR* AcRxClass::parentName() const { return parentName_.c_str(); }

int AcRxClass::getClassVersion(int& maintenanceVersion) const {
    maintenanceVersion = maintenanceVersion_;
    return dwgVersion_;
}

void AcRxClass::setParent(AcRxClass* parent, const ACHAR* parentName) {
    parent_ = parent;
    ++hierarchyState;
    parentName_ = parent ? std::wstring(parent->name()) : textOf(parentName);
}

void AcRxClass::buildLineage() const {
    lineage_.clear();
    int steps = 0;
    for (const AcRxClass* c = this; c != nullptr; c = c->parent_) {
        if (++steps > kMaxDepth) {
            lineage_.clear();
            break;
        }
        lineage_.push_back(c);
    }
    lineageOf_ = hierarchyState;
}

bool AcRxClass::isDerivedFrom(const AcRxClass* other) const {
    if (other == nullptr) return false;
    // A look through this class's lineage, side by side in memory; `other` itself is only
    // compared (a class deleted meanwhile is simply not found).
    if (lineageOf_ != hierarchyState) buildLineage();
    const AcRxClass* const* c = lineage_.data();
    const AcRxClass* const* end = c + lineage_.size();
    if (c != end) {
        for (; c != end; ++c)
            if (*c == other) return true;
        return false;
    }
    // Parents that form a cycle: the walk up, bounded.
    int steps = 0;
    for (const AcRxClass* p = this; p != nullptr && steps < kMaxDepth; p = p->parent_, ++steps)
        if (p == other) return true;
    return false;
}

AcRxClass* acrxFindClass(const ACHAR* className) {
    if (className == nullptr) return nullptr;
    // The class dictionary holds only classes (and cast would need this very lookup).
    return static_cast<AcRxClass*>(classes().at(className));
}

AcRxClass* acrxFindClassByDxfName(const ACHAR* dxfName) {
    if (dxfName == nullptr || *dxfName == L'\0') return nullptr;
    DxfNameIndex& index = dxfNameIndex();
    if (!index.built || index.builtWith != classes().numEntries()) rebuildDxfNameIndex();
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto it = index.classes.find(dxfName);
        if (it == index.classes.end()) return nullptr;
        const auto& [className, cls] = it->second;
        if (classes().at(className.c_str()) == cls) return cls;
        rebuildDxfNameIndex();
    }
    return nullptr;
}

AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int dwgVersion,
                        int maintenanceVersion, int proxyFlags,
                        AcRxPseudoConstructor pseudoConstructor, const ACHAR* dxfName,
                        const ACHAR* appName, AppNameChangeFuncPtr appNameChange) {
    if (className == nullptr || *className == L'\0') return nullptr;
    if (auto* existing = static_cast<AcRxClass*>(classes().at(className))) {
        if (textOf(parentClassName) != existing->parentName() ||
            existing->constructor() != pseudoConstructor)
            classMismatch(existing, parentClassName, pseudoConstructor);
        return existing;
    }
    AcRxClass* parent = nullptr;
    if (parentClassName && *parentClassName)
        parent = static_cast<AcRxClass*>(classes().at(parentClassName));
    auto* cls = new AcRxClass(className, parent, dwgVersion, maintenanceVersion, proxyFlags,
                              pseudoConstructor, dxfName, appName);
    cls->setParent(parent, parentClassName);
    cls->setAppNameCallback(appNameChange);
    classes().atPut(className, cls);
    dxfNameIndex().built = false;
    adoptChildren(cls);
    return cls;
}

void deleteAcRxClass(AcRxClass* pClassObj) {
    if (pClassObj == nullptr) return;
    if (classes().at(pClassObj->name()) == pClassObj) classes().remove(pClassObj->name());
    dxfNameIndex().built = false;
    for (AcRxClass* c : registeredClasses())
        if (c->myParent() == pClassObj) c->setParent(nullptr, pClassObj->name());
    delete pClassObj;
}

void acrxBuildClassHierarchy() {
    for (AcRxClass* c : registeredClasses()) {
        if (c->myParent() != nullptr || *c->parentName() == L'\0') continue;
        if (auto* parent = static_cast<AcRxClass*>(classes().at(c->parentName())))
            c->setParent(parent, parent->name());
    }
}

void acrx_abort(const ACHAR* format, ...) {
    va_list args;
    va_start(args, format);
    std::wstring text = win::formatV(format, args);
    va_end(args);
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", win::toUtf8(text).c_str());
    std::fflush(stderr);
    // Ends at once, like the host's fatal error: no destructors of modules that may be in an
    // inconsistent state.
    std::_Exit(70);
}

namespace acrx::detail {

void rxInitClass(AcRxClass*& cache, const ACHAR* className, const ACHAR* parentClassName,
                 int dwgVersion, int maintenanceVersion, int proxyFlags,
                 AcRxPseudoConstructor pseudoConstructor, const ACHAR* dxfName,
                 const ACHAR* appName, AppNameChangeFuncPtr appNameChange) {
    if (cache != nullptr) {
        AcRxClass* registered = acrxFindClass(className);
        if (registered == cache) return;
        if (registered != nullptr) {
            std::fprintf(stderr, "class %s: another class is registered under this name\n",
                         win::toUtf8(textOf(className)).c_str());
            acrx_abort(L"Class mismatch");
        }
    }
    cache = newAcRxClass(className, parentClassName, dwgVersion, maintenanceVersion, proxyFlags,
                         pseudoConstructor, dxfName, appName, appNameChange);
}

}  // namespace acrx::detail
