// The dispatch ids, constants and interface ids of the spreadsheet's object model that callers
// use by number.
#pragma once

#include "ole2.h"

namespace xl::dispid {

// Application
inline constexpr DISPID ActiveCell = 0x131;
inline constexpr DISPID ActiveSheet = 0x133;
inline constexpr DISPID ActiveWorkbook = 0x134;
inline constexpr DISPID Visible = 0x22E;
inline constexpr DISPID Workbooks = 0x23C;
// Workbooks
inline constexpr DISPID Add = 0xB5;
inline constexpr DISPID Open = 0x2AA;
inline constexpr DISPID Count = 0x76;
// Workbook
inline constexpr DISPID Saved = 0x12A;
inline constexpr DISPID SaveLinkValues = 0x196;
// Worksheet
inline constexpr DISPID Name = 0x6E;
inline constexpr DISPID Range = 0xC5;
inline constexpr DISPID Shapes = 0x561;
// Range
inline constexpr DISPID Value = 0x6;
inline constexpr DISPID Formula = 0x105;
inline constexpr DISPID Group = 0x2E;
inline constexpr DISPID Left = 0x7F;
inline constexpr DISPID Top = 0x7E;
inline constexpr DISPID Width = 0x7A;
inline constexpr DISPID Height = 0x7B;
inline constexpr DISPID Locked = 0x10D;
inline constexpr DISPID Row = 0x101;
inline constexpr DISPID Column = 0xF0;
inline constexpr DISPID Columns = 0xF1;
inline constexpr DISPID AutoFit = 0xED;
inline constexpr DISPID Borders = 0x1B3;
inline constexpr DISPID Interior = 0x81;
inline constexpr DISPID Font = 0x92;
// Shapes, Shape, FillFormat, ColorFormat
inline constexpr DISPID AddPicture = 0x6BB;
inline constexpr DISPID Fill = 0x67F;
inline constexpr DISPID Placement = 0x269;
inline constexpr DISPID ForeColor = 0x65;
inline constexpr DISPID FillVisible = 0x71;
inline constexpr DISPID RGB = 0x0;
// Borders, Border, Interior, Font
inline constexpr DISPID Color = 0x63;
inline constexpr DISPID LineStyle = 0x77;
inline constexpr DISPID Item = 0xAA;
inline constexpr DISPID Size = 0x68;
inline constexpr DISPID Bold = 0x60;
inline constexpr DISPID Italic = 0x65;

}  // namespace xl::dispid

namespace xl {

// Edges of Borders.Item.
inline constexpr int kEdgeLeft = 7;
inline constexpr int kEdgeTop = 8;
inline constexpr int kEdgeBottom = 9;
inline constexpr int kEdgeRight = 10;
// Workbooks.Add with a new workbook of one worksheet.
inline constexpr int kNewWorksheet = -4167;
// Shape.Placement: move and size with the cells.
inline constexpr int kMoveAndSize = 1;

// {000208D5-0000-0000-C000-000000000046} and {000208D8-0000-0000-C000-000000000046}.
inline constexpr IID IID_Application = {0x000208D5, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_Worksheet = {0x000208D8, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

}  // namespace xl
