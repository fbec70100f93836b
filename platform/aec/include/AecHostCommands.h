// The host's own AEC commands, registered in the command group "AEC" when the host starts as the
// AEC product:
//   -AECDWGSETUP                  "\nDrawing units [M/CM/MM] <M>: " sets the length unit of the
//                                 drawing setup to 2, 24 or 25.
//   -AECDISPLAYCONFIGSETCURRENT   "\nDisplay configuration name: " (the whole line) makes that
//                                 configuration current; an unknown name prints "\nNo display
//                                 configuration named "NAME"." and the command fails.
//   -AECWALLADD                   "\nStart point or [Width/Height/Justify]: " (Width, Height: a
//                                 length; Justify: Left/Center/Right), then "\nNext point or
//                                 [Arc/Close] <done>: " until Enter: a wall from the last point
//                                 to each point; Arc asks a second and an end point; Close (after
//                                 two walls or more) ends at the start point. Width 0.24 and
//                                 height 2.5 metres by default (x100 in cm, x1000 in mm), kept for
//                                 the session once typed, as the justification.
//   AECSPACEADD (local SpaceAdd)  "\nPoint inside walls or [NAme/Tag/Rectangle/Polyline] <done>: "
//                                 until Enter: a space (associative) on the smallest closed wall
//                                 outline around the point, or "\nNo closed wall outline around
//                                 the point."; NAme: the name of the next spaces (the whole line);
//                                 Rectangle: two corners; Polyline: a closed polyline. Spaces get
//                                 the style "Standard" and a space height of 2.5 metres. Tag:
//                                 "\nTag multi-view block <NAME>: " (the whole line; Enter keeps
//                                 it) is kept as "SpaceTagName" of the user's profile; when it
//                                 names a multi-view block, each space gets a tag right after it:
//                                 a reference at the outline's centroid whose anchor names it;
//                                 the property sets its attributes name ("SET:PROPERTY") are
//                                 attached to the space when the drawing defines them.
//   SpaceMakeAssociative          selects objects (spaces only are kept) until Enter: each
//                                 space becomes associative.
//   -AECZONEADD                   "\nZone name: ", "\nZone style <Standard>: " (whole lines),
//                                 "\nLocation: ": a zone.
//   -AECZONEATTACH                "\nZone name: ", then "\nSelect a space to attach or [Zone]
//                                 <done>: " until Enter: attaches spaces and areas, or (Zone: a
//                                 zone name) zones as children.
//   -AECMVBLOCKDEFINE             "\nMulti-view block name: ", then "\nView representation class
//                                 <done>: " and "\nBlock name: " until Enter: a definition with
//                                 one view per representation class.
//   -AECMVBLOCKADD                "\nMulti-view block name: ", "\nInsertion point: ": a reference
//                                 (scale 1, rotation 0), attribute texts from the blocks.
//   -AECDISPLAYSETADDREP          "\nDisplay set name: ", then representation names until Enter:
//                                 appends them to the set (AecDisplayCommands.cpp).
//   AECSTARTUP                    does nothing; the host runs it after opening a drawing so that
//                                 editor reactors see it end.
//   -AECMASSELEMENTADD            "\nShape [Box/Cylinder/Extrusion] <Box>: ", the sizes, location and
//                                 rotation: a mass element.
//   -AECCOLUMNADD                 member style <Standard>, location, height: a column.
//   -AECPROFILEDEFINE             name and a closed polyline: a profile definition (the prompts
//                                 of these three are listed in AecMassCommands.cpp).
//   -AECDOORADD, -AECWINDOWADD    a wall, the distance from its start, width, height and sill: a
//   -AECWINDOWASSEMBLYADD         door, window or window assembly anchored in the wall; each
//                                 posts "ArchOp" (prompts in AecOpeningCommands.cpp).
//   -AECPROPERTYSETDEFINE         name, the classes it applies to, then properties as name and
//                                 type (Text, Integer, Real, or Formula and its formula) until
//                                 Enter: a property-set definition (AecPropertySetCommands.cpp).
//   -AecTableAdd                  table style, layer filter, four yes/no answers and the objects
//                                 (ALL): a schedule table; a missing style fails
//                                 (AecTableCommands.cpp).
// Each command makes the drawing's standard AEC content first when it has none.
#pragma once

#include "adesk.h"

class AcEdCommandStack;

// Registers the commands and makes the space command's settings in the user's profile when
// missing; true when the commands are registered (also when they were already).
bool aecStartProduct();

// Registers -AECWALLADD and AECSPACEADD in `group`.
bool aecRegisterWallSpaceCommands(AcEdCommandStack* stack, const ACHAR* group);
// Registers -AECMASSELEMENTADD, -AECCOLUMNADD and -AECPROFILEDEFINE in `group`.
bool aecRegisterMassCommands(AcEdCommandStack* stack, const ACHAR* group);
// Registers -AECDISPLAYSETADDREP (and the display-properties command) in `group`.
bool aecRegisterDisplayCommands(AcEdCommandStack* stack, const ACHAR* group);
// Registers -AECZONEADD, -AECZONEATTACH, -AECMVBLOCKDEFINE and -AECMVBLOCKADD in `group`.
bool aecRegisterZoneBlockCommands(AcEdCommandStack* stack, const ACHAR* group);
// Registers -AECDOORADD, -AECWINDOWADD and -AECWINDOWASSEMBLYADD in `group`.
bool aecRegisterOpeningCommands(AcEdCommandStack* stack, const ACHAR* group);
// Registers -AECPROPERTYSETDEFINE in `group`.
bool aecRegisterPropertySetCommands(AcEdCommandStack* stack, const ACHAR* group);
// Registers -AecTableAdd in `group`.
bool aecRegisterTableCommands(AcEdCommandStack* stack, const ACHAR* group);
