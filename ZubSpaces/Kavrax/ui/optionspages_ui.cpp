// The pages' view of Kavrax's user-interface object.
#include "optionspages_ui.h"

#include "ZubSpacesUI.h"

namespace zubpage {

// These calls go to the one user-interface object, and its results, the int codes among them, pass
// through unchanged.
int selectBlockDirectory(CWnd* parent) { return theSpacesAppUI.selectBlockDirectory(parent); }
CString getExcelTemplate(int kind) { return theSpacesAppUI.getExcelTemplate(kind); }
int setExcelTemplate(const CString& path, int kind) { return theSpacesAppUI.setExcelTemplate(path, kind); }
int selectExcelTemplate(CWnd* parent, CString& path) { return theSpacesAppUI.selectExcelTemplate(parent, path); }
CString mainDirectory() { return theSpacesAppUI.GetMainDirectory(); }

// The connection text, the chosen path and the save switch are static members of CZubSpacesAppUI,
// so they belong to no page: what one page sets here is what another page reads next.
CString defaultConnection() { return CZubSpacesAppUI::m_cStrDefaultConnectODBC; }
void setDefaultConnection(const CString& text) { CZubSpacesAppUI::m_cStrDefaultConnectODBC = text; }
void setNewPathForDB(const CString& path) { CZubSpacesAppUI::m_cStrNewPathForDB = path; }
int autoSaveToMdb() { return CZubSpacesAppUI::m_bCheckAutoSaveToMdb; }
void setAutoSaveToMdb(int on) { CZubSpacesAppUI::m_bCheckAutoSaveToMdb = on; }
int getPathAndFileNameOfDB(CString& folder, CString& file) {
    return CZubSpacesAppUI::getPathAndFileNameOfDB(folder, file);
}

}  // namespace zubpage
