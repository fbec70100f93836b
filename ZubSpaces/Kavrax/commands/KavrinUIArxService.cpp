// The user-interface service of Kavrax and the room-book protocol its calls share.
#include "KavrinUIArxService.h"

#include <memory>

#include "MakeExlProt.h"
#include "ZubSpacesUI.h"
#include "rxclass.h"
#include "rxservice.h"

// The interface is abstract, so this macro supplies no way to construct it; objects come from
// makeService, which is handed to the class description at registration.
ACRX_NO_CONS_DEFINE_MEMBERS(KavrinUIArxService, AcRxObject)

namespace {

constexpr const wchar_t* kServiceName = L"KavrinUIArxService";
// The number the class is registered with in the proxy-flags position.
constexpr int kProxyFlags = 15;

// The room-book protocol the service calls build, kept between the calls.
std::unique_ptr<ZUB_CExlProtokoll> g_protocol;

// Forwards to static functions of CZubSpacesAppUI or to g_protocol and holds no state itself, so a
// client can use a new object for each call. Without a protocol the row, cell and print calls give
// 0.
class ArchCImplKavrinUIArxService final : public KavrinUIArxService {
public:
    Adesk::Int32 zoomToExtents(const AcDbObjectIdArray& ids, double margin) override {
        return CZubSpacesAppUI::zoomToExtents(ids, margin);
    }
    Adesk::Int32 hatchItNew(const AcDbObjectIdArray& ids, const ACHAR* legend, Adesk::UInt32 color,
                            const ACHAR* pattern, double scale, double angle) override {
        return CZubSpacesAppUI::hatchItNew(ids, legend, color, pattern, scale, angle);
    }
    Adesk::Int32 startQuery(const ACHAR* name, AcDbDatabase* pDb) override {
        return CZubSpacesAppUI::startQuery(name, pDb);
    }
    Adesk::Int32 endQuery(AcDbDatabase* pDb) override { return CZubSpacesAppUI::endQuery(pDb); }
    Adesk::Int32 getPathAndFileNameOfDB(ACHAR* buffer, int size) override {
        return CZubSpacesAppUI::getPathAndFileNameOfDB(buffer, size);
    }
    Adesk::Int32 getConnectionStringOfDB(ACHAR* buffer, int size) override {
        CString text;
        if (!CZubSpacesAppUI::getConnectionStringOfDB(text)) return 0;
        return CZubSpacesAppUI::getDefaultConnectString(buffer, size);
    }
    void updateAll(AcDbDatabase* pDb) override { CZubSpacesAppUI::updateAll(pDb); }
    Adesk::Int32 StartDwgUpdateFromDB() override { return CZubSpacesAppUI::StartDwgUpdateFromDB(); }
    // Starts a new protocol at row 0; one that is still held is deleted with its content.
    Adesk::Int32 createExlProtokoll(int kind) override {
        g_protocol = std::make_unique<ZUB_CExlProtokoll>(kind);
        g_protocol->setAktZeile(0);
        return 1;
    }
    void deleteExlProtokoll() override { g_protocol.reset(); }
    Adesk::Int32 neueZeile(int rowFormat) override { return g_protocol ? g_protocol->setZeile(-1, rowFormat) : 0; }
    Adesk::Int32 setZelleDouble(const ACHAR* column, double value, int cellFormat, int flag) override {
        return g_protocol ? g_protocol->setZelleDouble(column, value, cellFormat, flag) : 0;
    }
    Adesk::Int32 setZelle(const ACHAR* column, const ACHAR* text, int cellFormat, int flag) override {
        return g_protocol ? g_protocol->setZelle(column, text, cellFormat, flag) : 0;
    }
    // The current row is set to the one before the start: for row 5, setAktZeile gets 4 and
    // setStartZelle gets 5.
    void setStartZelle(int row, int column) override {
        if (!g_protocol) return;
        g_protocol->setAktZeile(row - 1);
        g_protocol->setStartZelle(row, column);
    }
    // Printing does not release the protocol; it stays until deleteExlProtokoll, the next
    // createExlProtokoll or unregistering.
    Adesk::Int32 printToExcel(const ACHAR* extra) override { return g_protocol ? g_protocol->printToExcel(extra) : 0; }
};

AcRxObject* makeService() { return new ArchCImplKavrinUIArxService(); }

}  // namespace

void registerKavrinUIArxService() {
    // A class already registered under this name is kept; the service is registered in both cases.
    if (acrxFindClass(kServiceName) == nullptr)
        newAcRxClass(kServiceName, L"AcRxObject", 0, 0, kProxyFlags, makeService);
    acrxRegisterService(kServiceName);
}

void unregisterKavrinUIArxService() {
    // Freed here instead of being left to static destruction when the module unloads.
    g_protocol.reset();
    deleteAcRxClass(acrxFindClass(kServiceName));
}
