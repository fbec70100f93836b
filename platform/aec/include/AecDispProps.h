// Display properties of the AEC display system: what a representation draws of an object and
// how (named display components, each visible or not, with a layer, a colour and a line type).
//
// Each representation has a default properties object, kept under an anonymous key ("*") in the
// named-object dictionary "AEC_DISPLAY_PROPS_DEFAULTS" and made when the representation is
// made. Objects and styles may carry overrides: an ordered list of {representation, properties}
// kept in their extension dictionary under "AEC_DISPLAY_OVERRIDES"; the properties of an
// override are a copy owned by that extension dictionary (key "*"). The properties in force for
// an object O of style S under representation R are O's override for R, else S's, else R's
// default.
#pragma once

#include <string>
#include <vector>

#include "AcGeVector2d.h"
#include "AecDbBase.h"

class AecDbDispRep;

// The key of the named-object dictionary that holds the representations' default properties.
inline constexpr const ACHAR* kAecDisplayPropsDefaults = L"AEC_DISPLAY_PROPS_DEFAULTS";
// The name of every display-components collection.
inline constexpr const ACHAR* kAecDisplayComponents = L"AEC_DISPLAY_COMPONENTS";
// The extension-dictionary key of an object's or style's override list.
inline constexpr const ACHAR* kAecDisplayOverrides = L"AEC_DISPLAY_OVERRIDES";

// One entity display component: a name, visibility, layer, colour index and line type. A null
// layer means "the drawn entity's own layer"; colour 256 is by layer, 0 by block.
class AecDispCompEnt {
public:
    AecDispCompEnt() = default;
    explicit AecDispCompEnt(std::wstring name) : m_name(std::move(name)) {}

    const std::wstring& name() const { return m_name; }
    void setName(std::wstring name) { m_name = std::move(name); }
    bool isVisible() const { return m_visible; }
    void setVisible(bool on) { m_visible = on; }
    AcDbObjectId layerId() const { return m_layer; }
    void setLayerId(AcDbObjectId id) { m_layer = id; }
    Adesk::UInt16 colorIndex() const { return m_color; }
    void setColorIndex(Adesk::UInt16 color) { m_color = color; }
    AcDbObjectId linetypeId() const { return m_linetype; }
    void setLinetypeId(AcDbObjectId id) { m_linetype = id; }

    // Visible, layer "0" and the line type "ByLayer" of `db`, colour 256.
    void setToStandard(AcDbDatabase* db);

    bool operator==(const AecDispCompEnt&) const = default;

private:
    std::wstring m_name;
    bool m_visible = true;
    AcDbObjectId m_layer;
    Adesk::UInt16 m_color = 256;
    AcDbObjectId m_linetype;
};

// The ordered display components of a properties object ("AEC_DISPLAY_COMPONENTS"). Filing:
// Int32 count, per component String name, Boolean visible, hard pointer layer, Int16 colour,
// hard pointer line type.
class AecDispComponents {
public:
    const ACHAR* name() const { return kAecDisplayComponents; }
    int count() const { return static_cast<int>(m_items.size()); }
    AecDispCompEnt* at(int index);
    const AecDispCompEnt* at(int index) const;
    // The first component of exactly that name (case counts); null when there is none.
    AecDispCompEnt* find(const ACHAR* name);
    const AecDispCompEnt* find(const ACHAR* name) const;
    // Appends a component and returns it.
    AecDispCompEnt* add(const ACHAR* name);
    void clear() { m_items.clear(); }
    void setToStandard(AcDbDatabase* db);

    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer);

    bool operator==(const AecDispComponents&) const = default;

private:
    std::vector<AecDispCompEnt> m_items;
};

// The base of all display properties. DWG: version, soft pointer owner reference, the
// components. DXF: 100 "AecDbDispProps", 330 owner reference, 90 count, per component 1 name,
// 290 visible, 345 layer, 62 colour, 346 line type.
class AecDbDispProps : public AecDbDictRecord {
public:
    ACRX_DECLARE_MEMBERS(AecDbDispProps);

    AecDispComponents& components();
    const AecDispComponents& components() const;
    // Appends the names and the components a properties page shows, in order.
    virtual void getDisplayComponents(std::vector<std::wstring>& names, std::vector<AecDispCompEnt*>& comps);
    // Every component visible, on layer "0", colour 256 (write access).
    virtual Acad::ErrorStatus setToStandard(AcDbDatabase* db);

    // The representation, object or style the properties belong to.
    AcDbObjectId ownerReference() const;
    Acad::ErrorStatus setOwnerReference(AcDbObjectId id);
    // True exactly when the owner reference is null or names an erased object.
    bool isUnassigned() const;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    // The components take the drawing's standard values (write access only).
    virtual void subSetDatabaseDefaults(AcDbDatabase* db);

private:
    AecDispComponents m_components;
    AcDbObjectId m_ownerReference;
};

// The properties of the zone representation: the name text's style, height and the size of the
// zone diagram's name box (x: width W, y: height). DWG after the base: version, hard pointer
// style, Double height, Double size x, Double size y. DXF: 100 "AecDbDispPropsZone", 340 style,
// 40 height, 41 and 42 the size.
class AecDbDispPropsZone : public AecDbDispProps {
public:
    ACRX_DECLARE_MEMBERS(AecDbDispPropsZone);
    AcDbObjectId nameTextStyle() const;
    double nameTextHeight() const;
    AcGeVector2d diagramSize() const;
    Acad::ErrorStatus setNameText(AcDbObjectId style, double height, const AcGeVector2d& size);
    // The base's standard plus the drawing's standard text style, height 0.25 and size (2, 0.5)
    // in metres, scaled to the drawing's unit.
    Acad::ErrorStatus setToStandard(AcDbDatabase* db) override;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    AcDbObjectId m_style;
    double m_height = 0.25;
    AcGeVector2d m_size{2.0, 0.5};
};

// One override: the representation and the properties used for it.
struct AecDispOverride {
    AcDbObjectId repId;
    AcDbObjectId propsId;
    bool operator==(const AecDispOverride&) const = default;
};

// The override list of an object or style, kept in its extension dictionary. DWG: version,
// Int32 count, per override soft pointer rep, soft pointer props. DXF: 100
// "AecDbDispOverrides", 90 count, per override 340 rep and 341 props.
class AecDbDispOverrides : public AecDbObject {
public:
    ACRX_DECLARE_MEMBERS(AecDbDispOverrides);
    const std::vector<AecDispOverride>& overrides() const;
    Acad::ErrorStatus append(const AecDispOverride& item);
    Acad::ErrorStatus removeAt(int index);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    std::vector<AecDispOverride> m_items;
};

// The overrides of an open object or style, in order (none when it has no list).
std::vector<AecDispOverride> aecDisplayOverrides(const AcDbObject* object);
// Copies `sourcePropsId` into the extension dictionary of `object` (open for write; the
// dictionary is made when missing) under "*", owned by the object, and appends {repId, copy} to
// the object's overrides. The copy's id in `copyId`.
Acad::ErrorStatus aecAddDisplayOverride(AcDbObject* object, AcDbObjectId repId, AcDbObjectId sourcePropsId,
                                        AcDbObjectId& copyId);
// Removes the object's first override for the representation and erases its properties copy;
// eKeyNotFound when there is none.
Acad::ErrorStatus aecRemoveDisplayOverride(AcDbObject* object, AcDbObjectId repId);

// The default properties of a representation (null when it has none).
AcDbObjectId aecDefaultDisplayProps(AcDbObjectId repId);
// Makes the representation's default properties when it has none: a new object of its
// properties class, set to standard with the representation's components, added under "*" to
// "AEC_DISPLAY_PROPS_DEFAULTS" and recorded on the representation. eOk also when it had some.
Acad::ErrorStatus aecEnsureDefaultDisplayProps(AcDbDatabase* db, AcDbObjectId repId);

// The properties in force for `object` of style `style` (either may be null) under the
// representation: the object's override, else the style's, else the default. With
// `exactClass`, only properties of exactly that class count. eKeyNotFound when none is found.
Acad::ErrorStatus aecDisplayPropsInForce(AcDbObjectId repId, const AcDbObject* object, const AcDbObject* style,
                                         AcDbObjectId& propsId, AcRxClass* exactClass = nullptr);

// The display dictionary of a kind: 1 is "AEC_DISPLAY_PROPS_DEFAULTS" (made when missing).
// eInvalidInput for another kind.
Acad::ErrorStatus aecDisplayDictionary(AcDbDatabase* db, int kind, AcDbObjectId& dictionaryId);
