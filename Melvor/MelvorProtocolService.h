// Calls of the room-book protocol that the spaces application holds, made through its
// user-interface service "KavrinUIArxService". Each call finds the service's class, makes one
// service object, calls one operation and deletes the object again. Without the spaces
// application every call does nothing and gives 0, so the tables are simply not made.
#pragma once

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

// Report kind 0: spreadsheet; 1: table drawn into the drawing. 1 when a protocol was created.
MELVOR_EXPORT int svcCreateExlProtokoll(int kind);
MELVOR_EXPORT void svcDeleteExlProtokoll();
// The new row's number; 0 without a protocol.
MELVOR_EXPORT int svcNeueZeile(int format);
// 1 when the cell was stored.
MELVOR_EXPORT int svcSetZelle(const wchar_t* column, const wchar_t* text, int size, int flags);
MELVOR_EXPORT int svcSetZelleDouble(const wchar_t* column, double value, int size, int flags);
MELVOR_EXPORT void svcSetStartZelle(int row, int column);
// Null: no range of optimal column widths. 0 without a protocol.
MELVOR_EXPORT int svcPrintToExcel(const wchar_t* range);
