// The host's programmable dialog boxes, headless.
//
// A dialog-definition file is loaded once (ads_load_dialog) and gives an id; ads_new_dialog makes a
// dialog of one of its definitions, whose tiles the caller fills and binds before ads_start_dialog
// runs its modal loop. The loop takes the UI events of the run's input queue (see dcl/dialogs.h
// for the script lines) and returns when the dialog was closed by ads_done_dialog, which may also
// be called for a dialog that is not the top one: that dialog closes as soon as its own loop
// resumes. Loops nest: a tile action may start a further dialog. When the queue holds no event
// for the dialog the user is taken to have cancelled it: the cancel tile's action runs, and when
// that does not close the dialog it closes with status 0.
//
// Results are RTNORM (5100) or RTERROR (-5001). A dialog handle is valid from ads_new_dialog
// until its ads_start_dialog returns; afterwards every call with it fails.
#pragma once

#include "adesk.h"
#include "adscodes.h"

typedef void* ads_hdlg;
typedef void* ads_htile;

// What a tile action gets. `value` and `tile` stay valid during the call only.
struct ads_callback_packet {
    ads_hdlg dialog = nullptr;
    ads_htile tile = nullptr;
    ACHAR* value = nullptr;
    void* client_data = nullptr;
    int reason = 0;
    long x = 0;
    long y = 0;
};
typedef ads_callback_packet* ads_callback_packet_ptr;
typedef void (*CLIENTFUNC)(ads_callback_packet* packet);
#define NULLCB ((CLIENTFUNC)0)

// Callback reasons.
#define CBR_SELECT 1
#define CBR_LOST_FOCUS 2
#define CBR_DRAG 3
#define CBR_DOUBLE_CLICK 4

// Dialog statuses.
#define DLGCANCEL 0
#define DLGOK 1
#define DLGSTATUS 2

// Tile modes.
#define MODE_ENABLE 0
#define MODE_DISABLE 1
#define MODE_SETFOCUS 2
#define MODE_SETSEL 3
#define MODE_FLIP 4

// List operations.
#define LIST_CHANGE 1
#define LIST_APPEND 2
#define LIST_NEW 3

// Logical colours of image tiles.
#define BGLCOLOR (-15)
#define DBGLCOLOR (-18)

// Loads a dialog-definition file (a Windows path); *dcl_id is -1 and the result RTERROR when the
// file is missing or cannot be read.
int ads_load_dialog(const ACHAR* dclfile, int* dcl_id);
int ads_unload_dialog(int dcl_id);
int ads_new_dialog(const ACHAR* dlgname, int dcl_id, CLIENTFUNC def_callback, ads_hdlg* hdlg);
// Runs the modal loop; *status receives the status the dialog was closed with.
int ads_start_dialog(ads_hdlg hdlg, int* status);
int ads_done_dialog(ads_hdlg hdlg, int status);
int ads_term_dialog();

int ads_action_tile(ads_hdlg hdlg, const ACHAR* key, CLIENTFUNC action);
int ads_set_tile(ads_hdlg hdlg, const ACHAR* key, const ACHAR* value);
// Copies at most maxlen - 1 characters of the tile's value and a terminating null.
int ads_get_tile(ads_hdlg hdlg, const ACHAR* key, ACHAR* value, int maxlen);
int ads_mode_tile(ads_hdlg hdlg, const ACHAR* key, short mode);
int ads_client_data_tile(ads_hdlg hdlg, const ACHAR* key, void* clientdata);
// The tile's size in pixels (dcl::kPixelsPerWidth and kPixelsPerHeight per definition unit).
int ads_dimensions_tile(ads_hdlg hdlg, const ACHAR* key, short* cx, short* cy);

// Image tiles: between ads_start_image and ads_end_image the drawing calls paint the tile.
int ads_start_image(ads_hdlg hdlg, const ACHAR* key);
int ads_fill_image(int x1, int y1, int width, int height, int color);
int ads_vector_image(int x1, int y1, int x2, int y2, int color);
// `slide` is a slide file or "library(name)"; it is recorded, not read.
int ads_slide_image(int x1, int y1, int width, int height, const ACHAR* slide);
int ads_end_image();

// List tiles: ads_start_list (LIST_NEW clears, LIST_APPEND appends, LIST_CHANGE replaces from
// `index` on), ads_add_list per entry, ads_end_list.
int ads_start_list(ads_hdlg hdlg, const ACHAR* key, short operation, short index);
int ads_add_list(const ACHAR* item);
int ads_end_list();
