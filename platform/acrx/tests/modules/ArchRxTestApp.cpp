// An application for the dynamic-linker tests. Each message it gets is appended as a line
// "<name> <message>" to the file named by $ARCH_RXTEST_LOG (with " wrong-id" when the application
// id is not its own module handle). Its behaviour is chosen per module by environment variables:
//   ARCH_RXTEST_INIT_<name>    "error": answer kInitAppMsg with kRetError; "throw": throw there;
//                              "lock": stay locked (by default it unlocks itself, as modules do)
//   ARCH_RXTEST_UNLOAD_<name>  "error": answer kUnloadAppMsg with kRetError
//   ARCH_RXTEST_LOAD_<name>    a module to load through the dynamic linker while initialising
// With ARCH_RXTEST_REGISTERS_CLASS it registers the class ArchRxTestThing on init and deletes it
// on unload.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "acrxdefs.h"
#include "libloaderapi.h"
#include "rxclass.h"
#include "rxdlinker.h"
#include "win/text.h"

namespace {

std::string setting(const char* what) {
    const char* value = std::getenv((std::string("ARCH_RXTEST_") + what + "_" + ARCH_RXTEST_NAME).c_str());
    return value ? value : "";
}

void log(const std::string& line) {
    const char* path = std::getenv("ARCH_RXTEST_LOG");
    if (!path) return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s %s\n", ARCH_RXTEST_NAME, line.c_str());
        std::fclose(f);
    }
}

const char* messageName(AcRx::AppMsgCode message) {
    switch (message) {
    case AcRx::kInitAppMsg: return "init";
    case AcRx::kUnloadAppMsg: return "unload";
    case AcRx::kLoadDwgMsg: return "loaddwg";
    case AcRx::kUnloadDwgMsg: return "unloaddwg";
    case AcRx::kQuitMsg: return "quit";
    case AcRx::kPreQuitMsg: return "prequit";
    default: return "other";
    }
}

#ifdef ARCH_RXTEST_REGISTERS_CLASS
class ArchRxTestThing : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(ArchRxTestThing);
};
ACRX_CONS_DEFINE_MEMBERS(ArchRxTestThing, AcRxObject, 1)
#endif

}  // namespace

extern "C" ARCHRXTEST_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    bool ownId = win::moduleOfAddress(reinterpret_cast<const void*>(&acrxEntryPoint)) == appId;
    log(std::string(messageName(message)) + (ownId ? "" : " wrong-id"));
    if (message == AcRx::kInitAppMsg) {
        std::string init = setting("INIT");
        if (init == "error") return AcRx::kRetError;
        if (init == "throw") throw std::runtime_error("init refused");
        if (init != "lock") acrxDynamicLinker->unlockApplication(appId);
        acrxDynamicLinker->registerAppMDIAware(appId);
#ifdef ARCH_RXTEST_REGISTERS_CLASS
        ArchRxTestThing::rxInit();
        acrxBuildClassHierarchy();
#endif
        std::string peer = setting("LOAD");
        if (!peer.empty()) acrxDynamicLinker->loadModule(win::fromUtf8(peer).c_str(), true, false);
    } else if (message == AcRx::kUnloadAppMsg) {
        if (setting("UNLOAD") == "error") return AcRx::kRetError;
#ifdef ARCH_RXTEST_REGISTERS_CLASS
        deleteAcRxClass(ArchRxTestThing::desc());
        ArchRxTestThing::gpDesc = nullptr;
#endif
    }
    return AcRx::kRetOK;
}
