// A small AEC object enabler that another test module requires: it reports its framework calls.
#include "AecApp.h"
#include "acedprint.h"

namespace {

// Prints a line when the framework starts or ends this module, then lets AecAppDbx do the work;
// acrxEntryPoint creates the object and forwards the messages.
class AecTestDepApp : public AecAppDbx {
public:
    explicit AecTestDepApp(HINSTANCE instance) : AecAppDbx(L"AecTestDep", instance, nullptr, L"") {}
    AcRx::AppRetCode initApp() override {
        acutPrintf(L"\n[AecTestDep] initApp");
        return AecAppDbx::initApp();
    }
    AcRx::AppRetCode exitApp() override {
        acutPrintf(L"\n[AecTestDep] exitApp");
        return AecAppDbx::exitApp();
    }
};

AecTestDepApp* app = nullptr;

}  // namespace

extern "C" AECTESTDEP_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg && app == nullptr) app = new AecTestDepApp(static_cast<HINSTANCE>(appId));
    const AcRx::AppRetCode rc = aecAppDispatch(app, message, appId);
    // The object is deleted after the dispatch, which needs it for exitApp; the null lets a later
    // init create a new one.
    if (message == AcRx::kUnloadAppMsg) {
        delete app;
        app = nullptr;
    }
    return rc;
}
