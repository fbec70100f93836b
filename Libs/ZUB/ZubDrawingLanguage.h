// Drawing languages: which of eleven languages a drawing keeps its designations and FM data in,
// stored per drawing in the Xrecord "Language_Settings" of the product dictionary
// "ARCH_LONG_TEXT". Apart from the product language, which chooses the resource library.
//
// Deletion lists: result-buffer chains for extended entity data of the legacy model,
// 1002 "{", 1000 "LOE", one 1005 handle per listed entity, 1005 "0", 1002 "}".
#pragma once

#include "CString.h"
#include "adsdef.h"
#include "afx.h"
#include "wintypes.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class AcDbDatabase;

// The number of drawing languages: 11.
DORVAN18_EXPORT int getLangCount();
// Appends the names of the drawing languages in index order to what `names` holds.
DORVAN18_EXPORT void getLangArray(CStringArray& names);
// The postfix ("enu", "deu", ...) of the index; an empty text for an index outside 0 to 10.
DORVAN18_EXPORT void getLangPostfix(int index, CString& postfix);
// Reads the settings of the drawing (null: the working database), creating them when the
// dictionary lacks them. The current index; `defaultIndex` gets the default index.
DORVAN18_EXPORT int getCurLangIndex(int& defaultIndex, AcDbDatabase* pDb = nullptr);
// Reads the settings; the name of the current language, empty for an index outside 0 to 10.
DORVAN18_EXPORT CString getCurLang(AcDbDatabase* pDb = nullptr);
// Reads the settings, sets the current index and writes the settings back.
DORVAN18_EXPORT void setCurLang(int index, AcDbDatabase* pDb = nullptr);

// Reads the settings as above, with `hostLanguageId` as the host's product language for
// settings made new. The exported functions pass the host's own.
DORVAN18_EXPORT void ZubReadLanguageSettings(AcDbDatabase* pDb, LCID hostLanguageId);
// The host product's language id.
DORVAN18_EXPORT LCID ZubHostProductLCID();

// Starts a deletion list: `first` and `last` get the new chain 1002 "{", 1000 "LOE". RTNORM, or
// RTERROR when no memory is left. The caller releases the chain.
DORVAN18_EXPORT int loesch_liste_anfang(resbuf*& first, resbuf*& last);
// Writes a back reference to the owner into the entity's extended data and appends a 1005 item
// with the entity's handle, which becomes the tail. RTERROR (list unchanged) when the reference
// cannot be written or the handle cannot be had.
DORVAN18_EXPORT int loesch_liste_append(resbuf*& last, const ads_name ent, const ACHAR* ownerHandle);
// Ends the list with 1005 "0" and 1002 "}"; `last` becomes the new tail.
DORVAN18_EXPORT int loesch_liste_abschluss(resbuf*& last);
// Only writes the back reference to the owner: 1 on success, 0 on failure.
DORVAN18_EXPORT int append_ll_main(const ads_name ent, const ACHAR* ownerHandle);
