// Resource ids of the per-user set-up program.
#pragma once

#define IDD_PELLMOOR_DIALOG 102
#define IDR_MAINFRAME 128
#define IDB_PICTURE 129
