// Ids of the resource test module, shared by its resource file and the tests.
#pragma once

#define IDS_HELLO 1001
#define IDS_ESCAPES 1002
#define IDS_JOINED 1003
#define IDS_GERMAN_ONLY 1004
#define IDD_LANGUAGE 129
#define IDC_LANG_FIRST 1000
#define IDR_TREE_MENU 301
