// Entity data at the ADS level: entity lists (acdbEntGet and friends), the walk over the
// drawing's entities, symbol-table and dictionary lookups, registered applications, and the
// host's ADS error numbers (system variable ERRNO).
//
// Entity names (ads_name) are the object ids of AcDbObjectId.h in two words; a null name names
// nothing. The functions work on the working database unless an entity name says which one.
//
// Entity lists are result-buffer chains whose restype is the DXF group code, in the host's
// group order:
//   -1 the entity's name, 0 its DXF type, then 330 owner and 5 handle (5 first and the 102
//   groups, 330 after them, when the object has persistent reactors or an extension
//   dictionary), 100 "AcDbEntity", 67 1 (paper space only), 410 the layout ("Model", or
//   "Layout1" for paper space; only for entities of a layout), 8 layer and the other entity
//   properties, then the class's own groups as its dxfOutFields writes them (e.g. LINE 100
//   "AcDbLine", 10, 11, 210; CIRCLE 10, 40; ARC 10, 40, 50, 51; POLYLINE 66, 10 with the
//   elevation as z, 70, ..., 210; 3DFACE 10-13, 70).
// Values: ids as entity names (groups -1, -2, 330-369, 390-399 carry resval.rlname), handles
// (5, 105, 1005) as hexadecimal texts, points as three coordinates in resval.rpoint (2D groups
// have z 0), texts malloc'ed (released with the chain by acutRelRb). Extended data is given only
// when asked for with an application list: a -3 node follows the class's groups, then for each
// application a 1001 group with its name and its groups.
//
// Old-style polylines and block references with attributes are complex entities: their
// VERTEX or ATTRIB parts and the closing SEQEND are entities of their own, reached with
// acdbEntNext after their owner.
//
// Failures give RTERROR (or the result named below) and set ERRNO to one of the AdsErrno numbers;
// ERRNO is not reset by calls that succeed, as on the host.
#pragma once

#include "acadstrc.h"
#include "adscodes.h"
#include "adsdef.h"

class AcDbViewTableRecord;
class AcDbViewport;

// The host's error numbers, kept in the system variable ERRNO after a failed call.
namespace AdsErrno {
inline constexpr int kNone = 0;
inline constexpr int kInvalidSymbolTableName = 1;
inline constexpr int kInvalidName = 2;             // entity or selection-set name
inline constexpr int kTooManySelectionSets = 3;
inline constexpr int kInvalidSelectionSet = 4;
inline constexpr int kBlockDefinitionMisuse = 5;
inline constexpr int kPickFailed = 7;               // nothing at the picked point
inline constexpr int kEndOfEntities = 8;
inline constexpr int kEndOfBlock = 9;
inline constexpr int kNoLastEntity = 10;
inline constexpr int kInvalidHandle = 13;
inline constexpr int kDeletedEntity = 17;
inline constexpr int kInvalidTableName = 18;
inline constexpr int kInvalidTableArgument = 19;
inline constexpr int kEntityTypeChange = 24;
inline constexpr int kBadLayerName = 25;
inline constexpr int kBadLinetypeName = 26;
inline constexpr int kBadTextStyleName = 28;
inline constexpr int kBadField = 30;                // a group the entity type refuses
inline constexpr int kModifyDeleted = 31;
inline constexpr int kModifySeqend = 32;
inline constexpr int kHandleChange = 33;
inline constexpr int kLockedLayer = 35;
inline constexpr int kBadEntityType = 36;
inline constexpr int kBadPolyline = 37;
inline constexpr int kIncompleteComplexEntity = 38;
inline constexpr int kInvalidBlockName = 39;
inline constexpr int kMissingBlockName = 43;
inline constexpr int kInvalidBlockDefinition = 46;
inline constexpr int kMandatoryFieldMissing = 47;
inline constexpr int kBadXData = 48;                // unknown type or unregistered application
inline constexpr int kXDataNesting = 49;
inline constexpr int kNullResponse = 52;            // Enter at an entity pick
inline constexpr int kFilterUnexpectedEnd = 56;
inline constexpr int kFilterMissingOperand = 57;
inline constexpr int kFilterInvalidOperator = 58;
inline constexpr int kFilterBadNesting = 59;
inline constexpr int kFilterMismatchedClause = 60;
inline constexpr int kFilterWrongArgumentCount = 61;
inline constexpr int kFilterInvalidGroup = 63;
inline constexpr int kFilterInvalidString = 64;
inline constexpr int kNullPointer = 72;
}  // namespace AdsErrno

// ---- Entity lists ---------------------------------------------------------------------------

// The entity's list (see above); null for a null or unknown name or an erased entity
// (ERRNO kInvalidName, kDeletedEntity). The caller releases it with acutRelRb. Works for any
// object of the database (table records, dictionaries), not only for entities.
resbuf* acdbEntGet(const ads_name ent);
// The same, followed by the extended data of the applications named in apps (a chain of RTSTR
// nodes; names may hold wildcards, "*" names every application). An application without data
// on the entity adds nothing.
resbuf* acdbEntGetX(const ads_name ent, const resbuf* apps);

// Changes the object named by the list's -1 group. Groups the list names replace the object's
// values; what it does not name stays. -1, 5 and 330 are not changed (a 5 that differs is
// refused); 0 must be the object's type. A -3 group starts extended data: the applications
// listed there get exactly the data given (an application with no groups loses its data); the
// other applications keep theirs. Statuses: RTNORM; RTERROR with ERRNO kInvalidName (no or an
// unknown -1), kModifyDeleted, kEntityTypeChange, kHandleChange, kModifySeqend, kLockedLayer,
// kBadLayerName (an invalid layer name; a new valid name makes the layer), kBadLinetypeName,
// kBadXData / kXDataNesting, kBadField (the object refused the data). Nothing changes on an error.
int acdbEntMod(const resbuf* ent);

// Makes a new entity from a list (0 the type first; -1, 5, 330 and 102 groups are ignored) and
// appends it to model space, to paper space for 67 1, or to the block being defined. Groups
// not given take the class's defaults; the layer is the current one unless 8 names one (made
// when missing). Extended data follows -3 as for acdbEntMod.
// Complex entities are made in steps, each answered RTNORM: POLYLINE, then its VERTEX lists,
// then SEQEND; INSERT with 66 1, then its ATTRIB lists, then SEQEND. The entity enters the
// drawing with the SEQEND. A list of another type while one is pending drops the pending
// entity (RTERROR, ERRNO kIncompleteComplexEntity).
// Blocks: BLOCK (2 name, 70 flags, 10 base point) starts a definition, the entities made next
// go into it, ENDBLK ends it: RTNORM, or RTKWORD for an anonymous block (70 bit 1; its name,
// "*U<n>", is then given by acedGetInput). A block of an existing name is redefined: the old
// definition's entities are erased and its references show the new one.
// RTERROR with ERRNO kBadEntityType (unknown or missing type), kMandatoryFieldMissing,
// kBadPolyline (a part of the wrong kind), kMissingBlockName / kInvalidBlockName,
// kInvalidBlockDefinition (ENDBLK without BLOCK, BLOCK within BLOCK), kBadXData.
int acdbEntMake(const resbuf* ent);
// As acdbEntMake, and result gets the name of the entity made (of the main entity at SEQEND;
// null while a complex entity or a block is pending). For a type that is no entity (e.g.
// "DICTIONARY", "XRECORD") the object is made without an owner.
int acdbEntMakeX(const resbuf* entm, ads_name result);

// Erases the entity, or brings back an entity erased before (a toggle). Parts (VERTEX, ATTRIB,
// SEQEND) are refused: RTERROR, ERRNO kInvalidName.
int acdbEntDel(const ads_name ent);
// Nothing to regenerate headless: RTNORM for a known entity, else RTERROR.
int acdbEntUpd(const ads_name ent);

// ---- The entity walk -------------------------------------------------------------------------

// The entity after ent in the drawing: with a null name the first entity of model space. The
// walk goes through model space, then paper space, in the order of the entities; after a
// complex entity come its parts and its SEQEND, then the next main entity. An entity of a block
// definition walks the block's entities. Erased entities are skipped. RTNORM with result set;
// RTERROR at the end (ERRNO kEndOfEntities) or for an unknown ent (kInvalidName).
int acdbEntNext(const ads_name ent, ads_name result);
// The last main (not erased) entity of the drawing, the one made last: model and paper space,
// the highest handle. RTERROR with ERRNO kNoLastEntity when the drawing has none.
int acdbEntLast(ads_name result);
// The object of a handle text ("2F", any case): RTNORM with its name, also for an erased
// object (acdbEntDel brings it back); RTERROR with ERRNO kInvalidHandle otherwise.
int acdbHandEnt(const ACHAR* handle, ads_name entres);

// ---- Symbol tables and dictionaries ----------------------------------------------------------

// Tables by name (any case): "LAYER", "LTYPE", "STYLE", "BLOCK", "APPID", "UCS", "VIEW",
// "VPORT", "DIMSTYLE". A record's list: 0 the record type ("LAYER", ...), 2 name, 70 flags and
// the table's own groups as the record files them, without handles, owners and subclass
// markers; a layer that is off has a negative colour (62). A block: 0 "BLOCK", 2 name,
// 70 flags, 10 base point, -2 its first entity (when it has one), 1 the xref path and 4 the
// comments (when not empty). Erased records are not found.
// The record named sym: its list for the caller to release, or null (ERRNO kInvalidTableName
// for an unknown table). With setnext, acdbTblNext goes on after it.
resbuf* acdbTblSearch(const ACHAR* tblname, const ACHAR* sym, int setnext);
// The next record of the table: the first with rewind (or on the first call); null after the
// last one. Each table keeps its place per database. The BLOCK walk leaves out model and paper
// space (acdbTblSearch finds them by name).
resbuf* acdbTblNext(const ACHAR* tblname, int rewind);
// The entity name of the record (a block: its block table record): RTNORM, or RTERROR.
int acdbTblObjName(const ACHAR* tblname, const ACHAR* sym, ads_name result);

// Adds a registered application: RTNORM; RTERROR when the name is taken already or is not a
// valid name (ERRNO kInvalidSymbolTableName), or there is no drawing.
int acdbRegApp(const ACHAR* appname);

// The box of a text given as an entity list ((0 . "TEXT"), (1 . text), (40 . height), optional
// (41 . width factor)): pt1 the lower left (0, 0, 0) and pt2 the upper right corner relative to
// the insertion point. Without fonts every character is 0.6 height wide times the width
// factor. RTNORM; RTERROR without a text or a height.
int acedTextBox(const resbuf* args, ads_point pt1, ads_point pt2);

// The name of the named-object dictionary: RTNORM, or RTERROR without a drawing.
int acdbNamedObjDict(ads_name result);
// The entry sym of the dictionary named by dict: its object's list (acdbEntGet) for the caller
// to release, or null. With setnext, acdbDictNext goes on after it.
resbuf* acdbDictSearch(const ads_name dict, const ACHAR* sym, int setnext);
// The next entry's list: the first with rewind (or on the first call for this dictionary);
// null after the last one. Entries whose objects are erased are skipped.
resbuf* acdbDictNext(const ads_name dict, int rewind);

// ---- Wildcards ----------------------------------------------------------------------------

// RTNORM when the text matches the pattern, else RTERROR (also for a null argument). Case
// matters. Patterns: # a digit, @ a letter, . a character that is neither, * any run of
// characters (also none), ? any character, [...] one of the characters listed (ranges a-z),
// [~...] one not listed, ~ at the start of a pattern: anything the rest does not match,
// ` the next character as it is, and "," between patterns: any of them.
int acutWcMatch(const ACHAR* string, const ACHAR* pattern);

// ---- Applications and the view -----------------------------------------------------------

// The file names of the loaded applications in load order, spelled as on disk: a chain of RTSTR
// nodes for the caller to release with acutRelRb, or null when none is loaded.
resbuf* acedArxLoaded();

// Makes the view the current view of the working drawing's current viewport (pVP must be null:
// other viewports are not modelled). The screen shows the view's width and height whole about
// its centre, so the viewport's height (VIEWSIZE) is the larger of the height and the width over
// the screen's aspect; direction, target, twist, lens length, clip distances and view mode are
// taken as they are. The view it replaces is kept for ZOOM Previous. eOk; eInvalidInput for a
// null view, a viewport, or a view without positive size; eNoDatabase without a drawing.
Acad::ErrorStatus acedSetCurrentView(AcDbViewTableRecord* pVwRec, AcDbViewport* pVP);
