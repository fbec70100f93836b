// The picture chooser of the dialog-box toolkit, exported from DorvanUI under plain names: a set
// of pictures offered a page at a time (up to eight image tiles with a name under each) in a
// dialog named like the set, either vector images read from a pair of vector image files or the
// slides of a slide family, for the user to choose one.
//
// Calling order: BLD_A_Beginn, BLD_A_Open, BLD_A_Read_1 (the first page), BLD_A_Vekt_Vorb (shows
// the dialog until it ends), BLD_A_Ende. The caller's action, run from the dialog, may ask
// BLD_A_Vekt_Numm for the chosen picture and set the result of BLD_A_Ende with
// BLD_Set_BLD_Ok_Ende; BLD_A_Vekt_Numm still answers for the dialog just ended until BLD_A_Ende.
// One picture set is open at a time. Results are 1 for success and 0 for failure; failures go to
// the internal-error log (sources BLD_VCT and BLD_BIN), the user sees no message from them.
//
// Vector image files (set name with ".ind" and ".inf", in the product's temporary folder, else
// the current folder): the index holds one record of 172 bytes per picture (name of at most 79
// UTF-16 characters ended by a zero within 160 bytes, 32-bit data offset, 32-bit data length of a
// multiple of 8 up to 262136, 16-bit background colour, 2 bytes unused), the data file runs of
// little-endian 32-bit float pairs: (kind, colour) opens an element, the pairs after it are its
// points, and a point with y below 0 is its last (its y taken without the sign); at most 100
// points an element. A picture whose record or data cannot be read, or that holds no complete
// element, leaves its place empty and disabled.
//
// Slide families (modes 0 and 1): the folder named by the product variable "FEN", "TUE" or "DUR"
// holds one sub-folder per member, "O<name>" with "typ.sld" (mode 0) or "E<name>" with
// "einbau.sld" (mode 1); the caller's name list (an entry list, only next and text read) names
// the members to show. A member without its slide shows "keinbild" (the host's file search), or
// a blank path when that is not found either.
//
// Paths are limited (the vector files and the family folder to 79 characters, slide paths to
// 103); one that does not fit is refused, never cut.
#pragma once

#include <cstdint>

#include "PDB_Dialog.h"

#ifndef DORVANUI_EXPORT
#define DORVANUI_EXPORT
#endif

extern "C" {

// Mode 2 vector image files, 0 type slides, 1 installation slides; family 0 "FEN", 1 "TUE",
// 2 "DUR" (slide modes only). Needs the toolkit started, a set name of 1 to 8 characters and a
// page size of 1 to 8.
DORVANUI_EXPORT int BLD_A_Beginn(int pageSize, const wchar_t* setName, int zoom, PDB_ACTION action, int mode,
                                 PDB_LIST_EL* names, int family);
// Opens the vector image files (the data file, then the index) for reading.
DORVANUI_EXPORT int BLD_A_Open();
// Reads the page at the current position into the page places.
DORVANUI_EXPORT int BLD_A_Read_1();
// Shows the chooser dialog (its channel goes to `channel`) until it ends: 1; 0 when it could not
// be built.
DORVANUI_EXPORT int BLD_A_Vekt_Vorb(int16_t* channel);
// 1 and the number of the chosen vector picture in the whole set (from 0: the page position
// plus its place); 0 when none is chosen.
DORVANUI_EXPORT int BLD_A_Vekt_Numm(int* number);
// Stores the value as the result of BLD_A_Ende and returns it.
DORVANUI_EXPORT int BLD_Set_BLD_Ok_Ende(int value);
// Frees the page, closes the files, forgets the set: the stored result, 0 when the toolkit is not
// started.
DORVANUI_EXPORT int BLD_A_Ende();

}  // extern "C"
