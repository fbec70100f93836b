// Ids of the dialog demonstration module's resources.
#define IDD_LAYER 200
#define IDD_NUMBERS 201
#define IDD_PAGE_SCALE 210
#define IDD_PAGE_FLAG 211
#define IDC_LAYER_NAME 1001
#define IDC_LAYER_COLOUR 1002
#define IDC_LAYER_CURRENT 1003
#define IDC_NUMBER 1101
#define IDC_SCALE 2101
#define IDC_FLAG 2111
#define IDS_SHEET_CAPTION 109
