// The dialog-box toolkit over the host's programmable dialog boxes, exported from DorvanUI under
// plain names.
//
// Calling order: PDB_Init once with the dialog-definition file; per dialog PDB_New_Begin (gives
// the channel 0..9), the tile operations that describe its tiles, PDB_New_Start (returns when the
// dialog has closed, with the channel's first widget record and the status), reading the records,
// PDB_New_End; PDB_Ende once at the end. A tile action may open a further dialog the same way
// (nested up to ten deep). After a nested PDB_New_Start, a caller whose PDB_IsRestore answers 1
// calls PDB_New_End (which then keeps everything) and returns at once: the toolkit is closing the
// open dialogs to run an action with none on screen (a push button's hide flag, an OK action) and
// reopens them afterwards from their kept records (the restore cycle).
//
// Statuses: 0 Cancel, 1 OK, 2 a push button without action, 2 and more PDB_New_Done, 12 closed
// for a restore cycle. Results are 1 for success and 0 for failure unless said otherwise;
// failures show a message box (texts by number) or go to the internal-error log.
//
// Ownership: widget records, their keys and edit buffers, check lists and help lists belong to
// the toolkit; the entry lists of list boxes and the vector images stay with the caller.
#pragma once

#include <cstdint>

#include "wintypes.h"

#ifndef DORVANUI_EXPORT
#define DORVANUI_EXPORT
#endif

extern "C" {

typedef void (*PDB_ACTION)();

// One entry of a list box's entry list (built by the list operations).
struct PDB_LIST_EL {
    PDB_LIST_EL* next;
    wchar_t* text;
    int16_t number;
    int32_t selected;
    PDB_ACTION action;
};

// A vector image shown in an image tile.
struct PDB_VEKT_EL;
struct PDB_VEKT_BILD {
    wchar_t* name;
    int16_t colour;  // background colour of the tile
    float xMax, xMin, yMax, yMin;
    float xScale, yScale;
    float xOffset, yOffset;
    PDB_VEKT_EL* elements;
};

// The widget record of one tile; the fields are described with the tile operations.
struct PDB_WIDGET {
    PDB_WIDGET* next;
    uint32_t kind;        // 0 text .. 10 slider (PdbKind)
    wchar_t text[80];     // at most 79 characters
    wchar_t* key;
    PDB_ACTION action;
    uint32_t valueType;   // 0 none, 1 real, 2 integer, 3 string
    union {
        int16_t integer;
        double real;
        wchar_t* string;  // 2035 characters, value type 3
    } value;
    uint16_t width;
    uint16_t height;
    int16_t frameFlag;
    int16_t slot;
    uint32_t state;
    uint16_t frameColour;
    PDB_LIST_EL* list;
    uint32_t clickMode;
    uint16_t mode;
    int32_t clickX;
    int32_t clickY;
    uint32_t hideFlag;
};

// ---- Frame -----------------------------------------------------------------------------------

DORVANUI_EXPORT int PDB_Init(const wchar_t* dclFile);
DORVANUI_EXPORT int PDB_Ende();
DORVANUI_EXPORT int PDB_IsPDBStart();
DORVANUI_EXPORT int PDB_IsRestore();
DORVANUI_EXPORT int PDB_New_Begin(const wchar_t* dialogName, int buttonMode, int16_t* channel, PDB_ACTION okAction);
DORVANUI_EXPORT PDB_WIDGET* PDB_New_Start(int16_t channel, int* status);
DORVANUI_EXPORT int PDB_New_End(int16_t channel);
DORVANUI_EXPORT int PDB_New_Done(int16_t channel, int status);
DORVANUI_EXPORT PDB_WIDGET* PDB_Get_LastClicked(int16_t channel);
DORVANUI_EXPORT PDB_WIDGET* PDB_Get_BeforeClicked(int16_t channel);
DORVANUI_EXPORT PDB_WIDGET* PDB_Typ_Widg(int16_t channel, int kind, const wchar_t* key);
DORVANUI_EXPORT int PDB_HelpSetExtraContext(int16_t channel, const wchar_t* helpName, int32_t context);

// ---- Tile operations -------------------------------------------------------------------------
// The creating operations add a record between PDB_New_Begin and PDB_New_Start; while the
// dialogs are being restored they add nothing and answer 1. Check strings: an array of
// addresses ended by a null address (a null array, or a null first address, counts as none).

DORVANUI_EXPORT int PDB_Inp_Text(int16_t channel, const wchar_t* text, const wchar_t* key, int mode);
DORVANUI_EXPORT int PDB_Inp_Push(int16_t channel, PDB_ACTION action, int hideFlag, const wchar_t* label,
                                 const wchar_t* key, int editCheck, int mode);
DORVANUI_EXPORT int PDB_Inp_Check(int16_t channel, PDB_ACTION action, int checked, const wchar_t* key, int mode);
DORVANUI_EXPORT int PDB_Inp_Radio(int16_t channel, PDB_ACTION action, int on, int group, const wchar_t* key, int mode);
DORVANUI_EXPORT int PDB_Inp_List(int16_t channel, int initialSelection, const wchar_t* key, PDB_LIST_EL** list,
                                 int clickMode, int mode);
DORVANUI_EXPORT int PDB_Slide_Img(int16_t channel, int frameFlag, int frameColour, const wchar_t* slide,
                                  const wchar_t* key, int mode);
DORVANUI_EXPORT int PDB_Button_Img(int16_t channel, PDB_ACTION action, int frameFlag, int frameColour,
                                   const wchar_t* slide, const wchar_t* key, int clickMode, int mode);
DORVANUI_EXPORT int PDB_Fill_Img(int16_t channel, PDB_ACTION action, int frameFlag, int frameColour, int fillColour,
                                 const wchar_t* key, int clickMode, int mode);
DORVANUI_EXPORT int PDB_Button_Edt(int16_t channel, PDB_ACTION action, const wchar_t* text, const wchar_t* key,
                                   int valueType, const wchar_t** checks, int mode);
DORVANUI_EXPORT int PDB_Vektor_Img(int16_t channel, PDB_ACTION action, int frameFlag, int frameColour,
                                   const wchar_t* key, PDB_VEKT_BILD* image, int clickMode, int mode);
DORVANUI_EXPORT int PDB_SliderTile(int16_t channel, PDB_ACTION action, const wchar_t* key, const wchar_t* value,
                                   int first, int second, int mode);
DORVANUI_EXPORT int PDB_Mode_Tile(int16_t channel, const wchar_t* key, int mode);
DORVANUI_EXPORT int PDB_Set__Tile(int16_t channel, const wchar_t* key, const wchar_t* value);
// A box changed to string type gets a buffer of 2035 characters (holding its text) and loses it
// when it leaves string type; a box whose dialog has not started keeps its new check list in the
// record until the start gives it its place.
DORVANUI_EXPORT int PDB_EditChangeType(int16_t channel, PDB_ACTION action, const wchar_t* key, int valueType,
                                       const wchar_t** checks);
DORVANUI_EXPORT int PDB_EditSetNoDone(int16_t channel, const wchar_t* key);
DORVANUI_EXPORT PDB_WIDGET* PDB_Widg_Adr(int16_t channel);
DORVANUI_EXPORT int PDB_Chn_Slide_Img(int16_t channel, const wchar_t* key, const wchar_t* slide);

// ---- Entry lists and list boxes -------------------------------------------------------------
// Entries come from the run-time heap with their own text copies; texts compare without regard
// to case. The list-box operations find the box by its key (message 39019 without a key) and
// answer 0 (none, -1) when it is missing; PDB_Ins_List and PDB_DeleteSlctStr replace the list
// and must be given the head variable that the box shows.

// Appends an entry; number -1 numbers it by its position.
DORVANUI_EXPORT int PDB_Cr_Liste(PDB_LIST_EL** head, const wchar_t* text, int selected, PDB_ACTION action, int number);
// Inserts in sorted order without duplicates and renumbers 0, 1, 2 ...
DORVANUI_EXPORT int PDB_Cr_L_Srt(PDB_LIST_EL** head, const wchar_t* text, int selected, PDB_ACTION action);
DORVANUI_EXPORT void PDB_Dl_Liste(PDB_LIST_EL** head);
DORVANUI_EXPORT int PDB_ListElementsCount(PDB_LIST_EL* head);
// Appends to a list box; select 1 makes the new entry the only selected one.
DORVANUI_EXPORT int PDB_Add_List(int16_t channel, const wchar_t* key, const wchar_t* text, PDB_ACTION action, int select);
// Inserts before the entry at the position (nothing at or beyond the end) and renumbers.
DORVANUI_EXPORT int PDB_Ins_List(int16_t channel, const wchar_t* key, const wchar_t* text, PDB_ACTION action,
                                 int select, int position, PDB_LIST_EL** head);
// Removes the selected entries and renumbers the rest.
DORVANUI_EXPORT int PDB_Dlt_List(int16_t channel, const wchar_t* key);
DORVANUI_EXPORT int PDB_DeleteSlctStr(int16_t channel, const wchar_t* key, PDB_LIST_EL** head);
DORVANUI_EXPORT int PDB_Slc_List(int16_t channel, const wchar_t* key, int position);
DORVANUI_EXPORT int PDB_ListChangeStringByKanal(int16_t channel, const wchar_t* key, const wchar_t* text, int number);
// Shows another list of the caller's (the old one is not freed).
DORVANUI_EXPORT int PDB_Chn_List(int16_t channel, const wchar_t* key, PDB_LIST_EL* list);
DORVANUI_EXPORT const wchar_t* PDB_ListReadSelectStr(int16_t channel, const wchar_t* key);
DORVANUI_EXPORT int PDB_ListReadSelectInt(int16_t channel, const wchar_t* key);

// ---- Vector images ---------------------------------------------------------------------------
// Element kinds: 1 closed polygon, 2 polyline, 3 arc through three points, 4 dashed polyline,
// 5 filled rectangle (two corners). The image copies the extents of the element list built last,
// so a list is wrapped into its image before the next list is started.

DORVANUI_EXPORT int PDB_Cr_Vekt_El(PDB_VEKT_EL** head, int kind, int colour, int count, const float* x, const float* y);
DORVANUI_EXPORT void PDB_Dl_Vekt_El(PDB_VEKT_EL** head);
DORVANUI_EXPORT PDB_VEKT_BILD* PDB_Vc_Creat_Bld(PDB_VEKT_EL* elements, const wchar_t* name, int colour);
DORVANUI_EXPORT int PDB_Vc_Delet_Bld(PDB_VEKT_BILD* image);
// Shows another image (or none) in a vector image tile; 1 when it was drawn.
DORVANUI_EXPORT int PDB_Chn_Vektor(int16_t channel, const wchar_t* key, PDB_VEKT_BILD* image);

// ---- Neighbours of the toolkit --------------------------------------------------------------

// Number checks of edit boxes: accept the text and give its print format (width, exponent flag,
// decimals; filled also on a refusal). A refused real text has shown its message; a refused
// integer text shows none. A null text is accepted with the defaults.
DORVANUI_EXPORT int PDB_CheckReal(const wchar_t* text, int16_t* width, int32_t* exponent, int16_t* decimals);
DORVANUI_EXPORT int PDB_CheckInt(const wchar_t* text, int16_t* width);
// Makes the point the decimal separator of the run-time library's number reading; always 1.
DORVANUI_EXPORT int PDB_ProbeDecimalPoint();
// The image information dialog of a tile from INFO.INI and INFO.SLB; 1 when it was shown.
DORVANUI_EXPORT int PDB_ImageInfo(const wchar_t* dialogName, const wchar_t* key);
// The information dialog's term action: shows the chosen term's long text.
DORVANUI_EXPORT void PDB_ImageInfoTermSelected();
// Opens a help file with the help engine; its result, 0 without a main window.
DORVANUI_EXPORT int ZUB_Help(const wchar_t* helpFile, int32_t command, uintptr_t data);

}  // extern "C"

#include <string>
#include <vector>
// Appends the non-empty parts of a comma-separated text, blanks kept; 1 when any was added.
DORVANUI_EXPORT int PDB_SplitNumberList(const wchar_t* text, std::vector<std::wstring>* list);
