// MelvorApp: the application object of the partial-area application Melvor, which the AEC
// framework drives (initialisation, per-drawing set-up, unload, required modules, registry
// information, command objects). It holds the modeless create-room dialog of the retail edition
// and the message object that hears of new spaces and tags.
#pragma once

#include <memory>

#include "AecApp.h"
#include "MelvorFmDataPath.h"
#include "MelvorTexts.h"

class AcDbDatabase;

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

class ArchMsgObject;
class CDlgCreateRoom;

class MELVOR_EXPORT MelvorApp : public AecAppArx {
public:
    ACRX_DECLARE_MEMBERS(MelvorApp);
    MelvorApp(HINSTANCE instance, AFX_EXTENSION_MODULE* extensionModule);
    ~MelvorApp() override;

    AcRx::AppRetCode initApp() override;
    // The framework ends the application here; the work of the unload is unRegisterServices.
    AcRx::AppRetCode exitApp() override;
    Acad::ErrorStatus initDwg() override;
    void getRegistryInfo(CString& section, int& loadReasons) override;
    void getRequiredModules(std::vector<CString>& modules) override;
    Acad::ErrorStatus registerServices() override;
    Acad::ErrorStatus unRegisterServices() override;
    Acad::ErrorStatus registerCommandObjects() override;

    static MelvorApp* getApp();

    // The open modeless create-room dialog (see openedCreateRoomDlg); null when none is open.
    CDlgCreateRoom* getCreateRoomDlg() const;
    void setCreateRoomDlg(CDlgCreateRoom* dialog);
    // Destroys the dialog's window, deletes it and clears the pointer; nothing without one.
    void destroyCreateRoomDlg();
    ArchMsgObject* messageObject() const { return m_msgObject.get(); }

    // Set per drawing by initDwg from "bAutoConvert"; consumed by the end of "AECSTARTUP".
    static bool autoConvert();
    static void setAutoConvert(bool on);

private:
    std::unique_ptr<ArchMsgObject> m_msgObject;
    bool m_unloaded = false;
};
