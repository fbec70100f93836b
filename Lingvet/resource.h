// Resource ids of the translation text converter.
#pragma once

#define IDM_ABOUTBOX 0x0010
#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_LINGVET_DIALOG 102
#define IDR_MAINFRAME 128
#define IDC_INPUT_FILE 1000
#define IDC_CHOOSE_INPUT_FILE 1012
#define IDC_OUTPUT_FILE 1013
