/*
 * Calls WessicDBX functions by export name at run time. Each wrapper holds the module through a
 * local WessicModule, looks up its export and gives 0 or false when the module or the export
 * cannot be had. Four wrappers may load the module; the scale query works only with one already
 * mapped.
 */
#include "ZubWessicBinding.h"

#include "ZubBindUI.h"
#include "ZubEditionFlags.h"
#include "ZubModuleFolders.h"
#include "collList.h"
#include "libloaderapi.h"

namespace {

// WessicDBX held for one call: loaded from the module folders and released on every way out.
class WessicModule {
public:
    WessicModule() {
        CString fileName;
        // Leaves `module_` null, which `find` turns into a null function pointer.
        if (!GetWessicDBXFileName(fileName)) return;
        module_ = ZubLoadLibraryFromModuleFolders(fileName.GetString());
    }
    // Only a module that is mapped already gets one more reference; nothing is loaded.
    struct IfLoaded {};
    explicit WessicModule(IfLoaded) {
        CString fileName;
        // The loaded test must precede the load call, which would otherwise map the module.
        if (!GetWessicDBXFileName(fileName) || !isModuleLoaded(fileName.GetString(), 0)) return;
        module_ = ZubLoadLibraryFromModuleFolders(fileName.GetString());
    }
    ~WessicModule() {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    // A copy would free the same module reference twice.
    WessicModule(const WessicModule&) = delete;
    WessicModule& operator=(const WessicModule&) = delete;

    template <class Proc>
    Proc find(const char* exportName) const {
        if (module_ == nullptr) return nullptr;
        // The cast is unchecked: `Proc` must match the export's real signature and calling
        // convention.
        return reinterpret_cast<Proc>(GetProcAddress(module_, exportName));
    }

private:
    HMODULE module_ = nullptr;
};

}  // namespace

namespace zub::wessic {

int addNewLayer(const CString& key, AcDbDatabase* database) {
    WessicModule wessic;
    // `proc` points into the module, so `wessic` has to outlive the call.
    auto proc = wessic.find<ArchAddNewLayerProc>("ArchAddNewLayer");
    return proc != nullptr ? proc(key, database) : 0;
}

int getLayersListFromKey(const CString& key, CStringList& entries, const wchar_t* styleName) {
    WessicModule wessic;
    auto proc = wessic.find<ArchGetLayersListFromKeyProc>("ArchGetLayersListFromKey");
    return proc != nullptr ? proc(key, &entries, styleName) : 0;
}

int updateListFromLayerDwg(AcDbDatabase* database, const CString& key) {
    WessicModule wessic;
    auto proc = wessic.find<ArchUpdateListFromLayerDwgProc>("ArchUpdateListFromLayerDwg");
    return proc != nullptr ? proc(database, &key) : 0;
}

int setLayerToEntityFromKey(AcDbEntity* entity, const CString& key) {
    WessicModule wessic;
    auto proc = wessic.find<ArchSetLayerToEntityFromKeyProc>("ArchSetLayerToEntityFromKey");
    return proc != nullptr ? proc(entity, key) : 0;
}

bool currentScale(double& scale) {
    WessicModule wessic{WessicModule::IfLoaded{}};
    auto proc = wessic.find<ArchGetCurrentScaleADTProc>("ArchGetCurrentScaleADT");
    // On false `scale` keeps the caller's value.
    if (proc == nullptr) return false;
    scale = proc();
    return true;
}

}  // namespace zub::wessic
