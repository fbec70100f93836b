// The host's system variables at the ADS level.
//
// Names compare without regard to case. Each variable has one type, as the host gives it:
// RTSHORT, RTREAL, RTSTR, RTPOINT (2D) or RT3DPOINT. Three kinds:
//   - drawing variables, kept in the working database's header (CLAYER, TILEMODE, USERI1-5,
//     USERR1-5, LUNITS, ...): without a working database they cannot be read or set;
//   - document variables, kept per document (DWGNAME, DWGPREFIX, DWGTITLED, DBMOD, VIEWCTR,
//     VIEWSIZE, CVPORT, SNAPANG): they need a current document;
//   - session variables, kept for the process (CMDECHO, OSMODE, FILEDIA, USERS1-5, ERRNO, ...).
// Read-only variables (ACADVER "18.0s", DWGNAME, DWGPREFIX, DWGTITLED, DBMOD, CMDNAMES, CMDACTIVE,
// UCSORG, UCSXDIR, UCSYDIR, EXTMIN, EXTMAX, SCREENSIZE, VIEWCTR, VIEWSIZE, VIEWDIR, ...) refuse
// acedSetVar with RTERROR. A value of another type is refused too, except that an RTSHORT or
// RTLONG is taken for a real, and a value out of the variable's range (TILEMODE 0 or 1, LUNITS
// 1-5, TEXTSIZE above 0, a CLAYER that names no layer or a frozen one, ...) is refused.
//
// acedSetVar tells the editor reactors sysVarWillChange and then sysVarChanged with the upper-case
// name and whether the change took (for a drawing variable through the database's own
// notifications, so a change made on the database directly is told as well). Setting a variable
// to the value it has is a change as well.
#pragma once

#include "adscodes.h"
#include "adsdef.h"

// Reads the variable into *result: RTNORM; RTERROR for an unknown name, a null argument or a
// variable that has no value now (no drawing). A text result is allocated with malloc and
// belongs to the caller (free it, or acutRelRb a node holding it); the rbnext of result is left
// as it was.
int acedGetVar(const ACHAR* sym, resbuf* result);

// Sets the variable from val (only the first node is read): RTNORM; RTERROR for an unknown name,
// a read-only variable, a null argument, a value of the wrong type or out of range.
int acedSetVar(const ACHAR* sym, const resbuf* val);
