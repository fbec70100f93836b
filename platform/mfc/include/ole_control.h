// ActiveX control containment, headless. CWnd::CreateControl places a control of a class id as a
// child window of the parent (window class: the class id's text); every class id names a control.
// The window's site stands in for the control: it keeps the dispatch properties by id as the
// control's wrapper puts them (InvokeHelper with DISPATCH_PROPERTYPUT, SetProperty) and answers
// a get with what was put last (a property never put reads as empty: 0, FALSE, "" or null);
// methods (DISPATCH_METHOD) are counted and do nothing else. The control draws nothing. The site
// goes with its window.
//
// Parameters follow the class wizard's wrappers: pbParamInfo is a zero-ended string of VTS_
// codes, one per argument after it (VTS_BSTR a const wchar_t*, VTS_I2 a short, VTS_I4 a LONG,
// VTS_BOOL a BOOL, VTS_R8 a double, VTS_DISPATCH an LPDISPATCH); a result of VT_BSTR is written
// into a CString, VT_I2 a short, VT_I4 a LONG, VT_BOOL a BOOL, VT_R8 a double, VT_DISPATCH an
// LPDISPATCH (with a reference for the caller). A dispatch call on a window that holds no control
// does nothing and leaves an "error" record.
#pragma once

#include "CWnd.h"
#include "ole2.h"

#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R8 "\x05"
#define VTS_BSTR "\x08"
#define VTS_DISPATCH "\x09"
#define VTS_BOOL "\x0B"

// Stock dispatch ids of controls.
#define DISPID_BACKCOLOR (-501)
#define DISPID_BORDERSTYLE (-504)
#define DISPID_APPEARANCE (-520)
#define DISPID_REFRESH (-550)
#define DISPID_ABOUTBOX (-552)

namespace afx::ole {

// Whether the window holds a control, and its class id.
bool controlClassId(HWND control, CLSID* clsid);
// A copy of the property the control's site keeps (VT_EMPTY when never put or no control); the
// caller clears it.
VARIANT controlProperty(HWND control, DISPID id);
// How often the method was called on the control.
int controlMethodCalls(HWND control, DISPID id);

}  // namespace afx::ole
