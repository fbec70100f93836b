/*
 * Builds a LAYOUT object as a proxy whose content is one flat list of DXF groups, and finds groups
 * again in such a list. Codes 1 and 70 occur under both subclass markers, so the lookup has to
 * track which part it is in, and the name is read through that lookup. The groups are filed in the
 * order they are appended here.
 */
#include "dxf/LayoutProxy.h"

#include "AcDbProxyObject.h"

namespace acdbdxf {

// The object is made with new and handed to the caller, who owns it.
AcDbProxyObject* newLayoutProxy(const std::wstring& name, int tabOrder, AcDbObjectId space) {
    auto* layout = new AcDbProxyObject;
    ProxyData& data = layout->proxyData();
    data.dxfName = L"LAYOUT";
    data.className = L"AcDbLayout";
    data.appName = L"ObjectDBX Classes";
    data.proxyFlags = 0;
    auto put = [&](AcDbDxfItem item, bool twoD = false) { data.items.push_back(ProxyItem{std::move(item), twoD}); };
    put(AcDbDxfItem::ofText(AcDb::kDxfSubclass, L"AcDbPlotSettings"));
    put(AcDbDxfItem::ofText(1, L""));
    put(AcDbDxfItem::ofText(2, L"none_device"));
    put(AcDbDxfItem::ofText(4, L""));
    put(AcDbDxfItem::ofText(6, L""));
    for (int code : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 140, 141}) put(AcDbDxfItem::ofReal(code, 0.0));
    put(AcDbDxfItem::ofReal(142, 1.0));
    put(AcDbDxfItem::ofReal(143, 1.0));
    put(AcDbDxfItem::ofInt(70, 688));
    put(AcDbDxfItem::ofInt(72, 0));
    put(AcDbDxfItem::ofInt(73, 0));
    put(AcDbDxfItem::ofInt(74, 5));
    put(AcDbDxfItem::ofText(7, L""));
    put(AcDbDxfItem::ofInt(75, 16));
    put(AcDbDxfItem::ofReal(147, 1.0));
    put(AcDbDxfItem::ofReal(148, 0.0));
    put(AcDbDxfItem::ofReal(149, 0.0));
    put(AcDbDxfItem::ofText(AcDb::kDxfSubclass, L"AcDbLayout"));
    put(AcDbDxfItem::ofText(1, name));
    put(AcDbDxfItem::ofInt(70, 1));
    put(AcDbDxfItem::ofInt(71, tabOrder));
    // The flag true makes ProxyData::dxfOut write these two points without a Z.
    put(AcDbDxfItem::ofPoint(10, 0.0, 0.0), true);
    put(AcDbDxfItem::ofPoint(11, 420.0, 297.0), true);
    put(AcDbDxfItem::ofPoint(12, 0.0, 0.0, 0.0));
    // The minimum corner lies above the maximum one, the usual form of extents that hold nothing
    // yet.
    put(AcDbDxfItem::ofPoint(14, 1e20, 1e20, 1e20));
    put(AcDbDxfItem::ofPoint(15, -1e20, -1e20, -1e20));
    put(AcDbDxfItem::ofReal(146, 0.0));
    put(AcDbDxfItem::ofPoint(13, 0.0, 0.0, 0.0));
    put(AcDbDxfItem::ofPoint(16, 1.0, 0.0, 0.0));
    put(AcDbDxfItem::ofPoint(17, 0.0, 1.0, 0.0));
    put(AcDbDxfItem::ofInt(76, 0));
    put(AcDbDxfItem::ofId(330, space));
    return layout;
}

// Their data after the "AcDbLayout" marker holds the name (1), the tab order (71) and the block
// record (330).
ProxyItem* layoutGroup(ProxyData& data, int code) {
    // The result points into data.items, so adding or removing items can make it invalid.
    bool inLayout = false;
    for (ProxyItem& p : data.items) {
        // Every marker sets the flag anew, so a group 1 under "AcDbPlotSettings" is passed over
        // and the one after "AcDbLayout" is found.
        if (p.item.code == AcDb::kDxfSubclass) inLayout = p.item.text == L"AcDbLayout";
        else if (inLayout && p.item.code == code) return &p;
    }
    return nullptr;
}

std::wstring layoutNameOf(ProxyData& data) {
    const ProxyItem* name = layoutGroup(data, 1);
    return name != nullptr ? name->item.text : std::wstring();
}

}  // namespace acdbdxf
