// User input at the command line: the host's getXxx prompts, the keywords and input restrictions
// of acedInitGet, the file prompt, and the user-break test.
//
// Answers come from the run's input queue (win::ui::inputQueue(): the command script, or a test),
// one token each, as the user would type them and end them with Enter. Every prompt prints its
// text on the command line, takes one answer, echoes it after the prompt and leaves a transcript
// record of kind "prompt" (text: the prompt, detail: the answer and its script line).
//
// Answers and results, for every prompt unless its comment says otherwise:
//   "<Enter>" (an empty token)  RTNONE; with RSG_NONULL the prompt asks again.
//   "<Esc>", "<Break>"          RTCAN, "*Cancel*" printed. The script ending while a prompt
//                               waits is a cancel too.
//   a keyword of acedInitGet    RTKWORD; acedGetInput gives the keyword (see below).
//   any other text              with RSG_OTHER: RTKWORD and acedGetInput gives the text;
//                               else a bad answer: the host's message ("Invalid point.",
//                               "Requires numeric value.", ...) is printed, the script line is
//                               reported (aced/input.h) and the prompt asks again.
//   an "@" line (a UI event)    "@expect" and "@wait" are served and the prompt reads on; any
//                               other event has no target here (win::ui::reportError). A line
//                               of "@" and no letter after it ("@1,0") is a relative point.
//
// Points are typed in the current UCS and returned in it:
//   "x,y" "x,y,z"     absolute; a 2D point takes the drawing's ELEVATION as z
//   "*x,y[,z]"        absolute in the WCS
//   "@dx,dy[,dz]"     relative to the last point ("@" alone is the last point itself)
//   "d<a", "@d<a"     polar: distance d in the direction a, from the UCS origin or the last point
// The last point (LASTPOINT) is the base point of the prompt when one is given, else the last
// point entered; every point entered becomes the last point. Numbers use "." as the decimal
// point ("1.5", "-.5", "2e3"). Angles (polar points, acedGetAngle, acedGetOrient) are typed in
// the drawing's angle units (AUNITS: decimal degrees by default) counted from ANGBASE in the
// direction ANGDIR; a suffix "d", "g" or "r" ("90d", "100g", "1.5708r") names the unit, and
// degrees may be written as 45d30'15".
#pragma once

#include <cstddef>

#include "adsdef.h"

// acedInitGet bits. They and the keyword list apply to the next acedGetPoint, acedGetCorner,
// acedGetDist, acedGetAngle, acedGetOrient, acedGetReal, acedGetInt or acedGetKword (and the
// host's entity picks), whatever it answers; acedGetString and acedGetFileD neither use nor
// consume them.
#define RSG_NONULL 0x0001       // Enter is refused
#define RSG_NOZERO 0x0002       // zero is refused
#define RSG_NONEG 0x0004        // negative values are refused
#define RSG_NOLIM 0x0008        // drawing limits are not checked (they never are here)
#define RSG_GETZ 0x0010         // acedGetCorner keeps the z typed (else the base point's z)
#define RSG_DASH 0x0020         // rubber band dashed (no effect headless)
#define RSG_2D 0x0040           // acedGetDist measures picked points in XY only
#define RSG_OTHER 0x0080        // any text is accepted as a keyword
#define RSG_DDISTFIRST 0x0100   // these four only steer the cursor: accepted, no effect
#define RSG_TRACKUCS 0x0200
#define RSG_NOORTHOZ 0x0400
#define RSG_NOOSNAP 0x0800
#define RSG_NODDIST 0x1000

// The host's limit of a typed text: 132 characters and the terminator. The forms without a
// buffer size assume a buffer of this many characters.
#define ACED_MAX_INPUT 133

// Sets the restrictions and keywords of the next prompt. The keyword list holds keywords
// separated by blanks, e.g. "Yes No", "LType eXit", "LTYPE,LT"; capital letters mark the
// abbreviation (the user types it or any longer start of the keyword that covers it; a keyword
// without capitals must be typed whole; "WORD,AB" gives the abbreviation after the comma).
// A "_" among them starts the global names, one for each keyword in order: "Yes No _ Y N".
// A typed text that begins with "_" is matched against the global names. Matching ignores case;
// the keyword handed back is the global name when the list has global names, else the keyword
// as written in the list. Null or "" means no keywords. Always RTNORM.
int acedInitGet(int val, const ACHAR* kwl);

// A point (pt: base point in the UCS, or null). RTNORM with the point in the UCS.
int acedGetPoint(const ads_point pt, const ACHAR* prompt, ads_point result);
// The other corner of a rectangle from pt (required: RTERROR when null).
int acedGetCorner(const ads_point pt, const ACHAR* prompt, ads_point result);
// A distance: a number, or a point (then a second point is asked for, unless pt is given)
// whose distance from the first is taken (3D; XY only with RSG_2D).
int acedGetDist(const ads_point pt, const ACHAR* prompt, ads_real* result);
// An angle in radians counted counter-clockwise from ANGBASE: a number in the drawing's angle
// units, or a point (then a second one as for acedGetDist) giving the direction.
int acedGetAngle(const ads_point pt, const ACHAR* prompt, ads_real* result);
// The same as acedGetAngle, counted from the x axis (east) instead of from ANGBASE.
int acedGetOrient(const ads_point pt, const ACHAR* prompt, ads_real* result);
int acedGetReal(const ACHAR* prompt, ads_real* result);
// A whole number from -32768 to 32767.
int acedGetInt(const ACHAR* prompt, int* result);

// A text. With cronly 0 a blank ends the text (a script token in double quotes keeps its blanks
// all the same); otherwise the text runs to the end of the script line, blanks included. Enter
// gives RTNORM with "". A text that does not fit the buffer gives RTERROR and "".
int acedGetString(int cronly, const ACHAR* prompt, ACHAR* result);
int acedGetString(int cronly, const ACHAR* prompt, ACHAR* result, size_t bufsize);

// One of the keywords of acedInitGet (RTNORM, the keyword in result); Enter gives RTNONE
// and ""; a text that is no keyword is refused ("Invalid option keyword."), or taken as it is
// with RSG_OTHER.
int acedGetKword(const ACHAR* prompt, ACHAR* result);
int acedGetKword(const ACHAR* prompt, ACHAR* result, size_t bufsize);

// The keyword (or RSG_OTHER text) of the last prompt that returned RTKWORD. RTERROR when no
// prompt has returned one, or when it does not fit the buffer.
int acedGetInput(ACHAR* str);
int acedGetInput(ACHAR* str, size_t bufsize);

// The host's file prompt. Answers: the event "@file "<path>"" (the dialog's choice) or a plain
// token (a path typed at the command line); "@file cancel", "<Esc>", Enter, or no file answer at
// the front of the queue cancel. A path without an extension gets the first one of ext ("Dwg"
// in "Dwg;Dwt;DBf" gives ".Dwg") unless flags has bit 4 (any extension). On success: RTNORM and
// result becomes an RTSTR whose text is malloc'ed (a text it held is freed first), released with
// acutRelRb. Cancel gives RTCAN; a null result RTERROR. Records a transcript record of kind
// "filedlg" (the title; the answer).
int acedGetFileD(const ACHAR* title, const ACHAR* defawlt, const ACHAR* ext, int flags,
                 resbuf* result);

// 1 when the user asked for a break: the script's token "<Break>" at the front of the input
// queue, which this takes; else 0. Long-running loops poll it.
int acedUsrBrk();
