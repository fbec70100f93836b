// Running commands from code (acedCommand, acedCmd) and the host's external functions (acedDefun,
// acedRegFunc, acedInvoke).
//
// acedCommand and acedCmd run commands at once, as if their items were typed: the first item
// names a command, the next ones answer its prompts, and items left when a command has ended
// start the next command. An empty text is Enter; PAUSE takes one answer from the input (the
// script). What they can run:
//   - registered commands (accmd.h): the command's prompts see only the items of the call while
//     it runs; a prompt that asks for more than the call gives is cancelled;
//   - the host's own commands of this platform: -LAYER/LAYER (Make, Set, New, ON, OFf, Color,
//     Ltype, Freeze, Thaw, LOck, Unlock), UNDO (BEgin, End, Mark, Back, a number), U, INSERT and
//     -INSERT (a block of the drawing, or a drawing file read as a block), REGEN, REGENALL,
//     REDRAW, REDRAWALL, ZOOM and PAN (they move the document's view), the drawing, editing,
//     block and file commands (LINE, PLINE, MOVE, COPY, STRETCH, OFFSET, PEDIT, -BLOCK, QSAVE,
//     -PLOT, SCRIPT, the AEC exports AecExportToAutoCAD2000 and AecExportToAutoCADR12DXF, ... as
//     archhost's README lists them), and system variables by name. These may be
//     fed over several calls: a call that leaves such a command waiting for
//     more returns RTNORM and the next call goes on answering it; the command is cancelled when
//     the command that called acedCommand ends;
//   - functions defined as "C:NAME" with acedDefun, by NAME.
// Each command sends the editor reactors' command notifications (AcEditorReactor.h).
//
// Results: RTNORM when the commands ran (or wait for more); RTCAN when a command was cancelled;
// RTREJ when a name is no command (nothing of the call runs after it); RTERROR for an item of an
// unknown type, an empty list, or a command that failed.
#pragma once

#include "adscodes.h"
#include "adsdef.h"

// The answer that makes a command wait for one answer from the input.
#define PAUSE L"\\"

// Items as (type, value) pairs ended by RTNONE (or 0): RTSTR const ACHAR*, RTREAL, RTANG and
// RTORINT double, RTSHORT and RTLONG int, RTPOINT and RT3DPOINT const ads_real*, RTENAME and
// RTPICKS const Adesk::LongPtr* (an entity is given as its handle, "#2F"; a selection set answers
// a "Select objects:" prompt with its entities, and a registered command's prompts with their
// handles one by one).
int acedCommand(int rtype, ...);
// The same with the items in a result-buffer chain.
int acedCmd(const resbuf* rbp);

// External functions. A function is defined by name with a number (acedDefun) and served by the
// handler registered for that number (acedRegFunc). Numbers and names are kept for the process:
// modules should use numbers of their own. A name "C:XXX" also makes XXX a command.
int acedDefun(const ACHAR* pszName, int nFuncNum);
int acedUndef(const ACHAR* pszName, int nFuncNum);
int acedRegFunc(int (*fhdl)(), int fcode);
// While a handler runs: its function number and its arguments (the list after the function's
// name; owned by the host, valid until the handler returns). -1 and null otherwise.
int acedGetFunCode();
resbuf* acedGetArgs();
// The handler's result, one call per invocation (a later call replaces the earlier result).
int acedRetInt(int ival);
int acedRetReal(ads_real rval);
int acedRetPoint(const ads_point pt);
int acedRetStr(const ACHAR* s);
int acedRetName(const ads_name aname, int type);
int acedRetVal(const resbuf* rbuf);
int acedRetList(const resbuf* rbuf);
int acedRetNil();
int acedRetT();
int acedRetVoid();

// Calls the function named by the first item of args (an RTSTR) with the other items as its
// arguments. RTNORM when the handler returned RSRSLT (the handler's result, or an RTNIL item when
// it gave none, goes to *result for the caller to release with acutRelRb); RTERROR when the name
// is not defined, has no handler, or the handler returned RSERR or threw. result may be null.
int acedInvoke(const resbuf* args, resbuf** result);
