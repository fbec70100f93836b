// LAYOUT objects, which this platform keeps as proxies of the class AcDbLayout: a new one with
// default plot settings, and the groups of its "AcDbLayout" part.
#pragma once

#include <string>

#include "AcDbObjectId.h"
#include "dxf/ProxyData.h"

class AcDbProxyObject;

namespace acdbdxf {

// A new layout (not in a database) named name, at the tab position, of block record space.
AcDbProxyObject* newLayoutProxy(const std::wstring& name, int tabOrder, AcDbObjectId space);

// The group of that code in the "AcDbLayout" part of a layout's data; null when there is none.
ProxyItem* layoutGroup(ProxyData& data, int code);

// The layout's name (group 1 of its "AcDbLayout" part); empty when it has none.
std::wstring layoutNameOf(ProxyData& data);

}  // namespace acdbdxf
