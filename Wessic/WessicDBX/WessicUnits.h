// The drawing unit of the AEC drawing setup as factors, and two small setters of the setup.
//
// Millimetres per drawing unit by unit code: 2 → 1000, 19 → 1e9, 20 → 1e6, 21 → 1e5, 22 → 1e4,
// 23 → 100, 24 → 10, 25 → 1, 26 → 0.001, 27 → 1e-6, 31 → 25.4, any other code 1.
#pragma once

#ifndef WESSICDBX_EXPORT
#define WESSICDBX_EXPORT
#endif

class AcDbDatabase;

// Drawing units per millimetre of `db` (1 / millimetres per unit); 1 without a drawing setup.
WESSICDBX_EXPORT double getFactorFromCurrentUnits(AcDbDatabase* db);

// Millimetres per drawing unit of the working drawing, the codes 18, 28, 29 and 30 counting as
// metres too; 1 without a working drawing.
double getMillimetresPerUnit();
// The number of segments that draw a circle of `radius` within the setup's deviation length
// (taken in millimetres); 20 without a working drawing or setup, and where the deviation gives
// no number (0, or more than the diameter). At most 32767.
short getCircleSegmentCount(double radius);
// Sets the unit of `db` (null: the working drawing) to metres (choice 0), centimetres (1) or
// millimetres (2); another choice does nothing.
void setDrawingUnitChoice(int choice, AcDbDatabase* db);
// Switches the setup's yes/no flag on: 1 when it is on afterwards, 0 without a setup.
int switchOnSettingsFlag();
