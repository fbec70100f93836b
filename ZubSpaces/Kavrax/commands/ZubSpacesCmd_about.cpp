// The about command: the application's about box, shown from its own language resources.
#include "AboutDlg.h"
#include "ZubSpacesCmd.h"
#include "ZubSpacesUIDetail.h"

void AboutCommand() {
    zubspaces::KavraxResources resources;
    CAboutDlg about;
    about.DoModal();
}
