// The per-drawing set-up of the spaces modules: the rooms and hierarchy nodes read from a drawing
// are registered in its room settings, get their reactors (those in model space) and are queued
// for the update, which then runs; the drawing gets the registered application "KAV_RIN". The
// frame runs it for every drawing, the editor reactor again when a DXF file was read in.
#pragma once

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class AcDbDatabase;

KAVRAXDBX_EXPORT void initSpacesDwg(AcDbDatabase* pDb);
