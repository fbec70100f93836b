// Property sets of the AEC model: definitions (which classes they apply to and their property
// definitions), list definitions, data formats, the property sets attached to objects (entries
// of the object's extension dictionary "AEC_PROPERTY_SETS", one per set) with their values, and
// the schedule-data queries that formula properties read.
//
// A formula is literal text with "[Name]" references to query functions; each reference is
// answered by the first registered query class that works with the object and registers that
// name. A reference without a value (status 2) gives empty text.
#pragma once

#include <string>
#include <vector>

#include "AecDbBase.h"
#include "comutil.h"
#include "rxobject.h"

inline constexpr const ACHAR* kAecPropertySetDefs = L"AEC_PROPERTY_SET_DEFS";
inline constexpr const ACHAR* kAecListDefs = L"AEC_LIST_DEFS";
inline constexpr const ACHAR* kAecPropertyDataFormats = L"AEC_PROPERTY_FORMAT_DEFS";
inline constexpr const ACHAR* kAecPropertySetsEntry = L"AEC_PROPERTY_SETS";
// The applies-to filter of list definitions for manual properties.
inline constexpr const ACHAR* kAecListUserManualPropertyDef = L"AecListUserManualPropertyDef";
// The value asked for as text is not text.
inline constexpr Acad::ErrorStatus kAecValueNotText = static_cast<Acad::ErrorStatus>(22);

enum AecUnitType { kAecUnitNone = 0 };

// Data types of property definitions.
enum AecPropertyDataType { kAecInteger = 1, kAecText = 2, kAecReal = 3, kAecTrueFalse = 4, kAecList = 6 };

// A data format: numbers with a fixed count of decimals. DXF: 100 "AecDbPropertyDataFormat", 70
// decimals.
class AecDbPropertyDataFormat : public AecDbDictRecord {
public:
    ACRX_DECLARE_MEMBERS(AecDbPropertyDataFormat);
    int precision() const;
    Acad::ErrorStatus setPrecision(int decimals);
    // Numbers with the format's decimals, text as it is, arrays by their element 1; false for
    // an empty variant.
    bool format(const _variant_t& value, std::wstring& text) const;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    int m_precision = 2;
};

// A list of items for list properties. DXF: 100 "AecDbListDefinition", 90 count + 1 per class
// of the filter, 91 count + 2 per item.
class AecDbListDefinition : public AecDbDictRecord {
public:
    ACRX_DECLARE_MEMBERS(AecDbListDefinition);
    const std::vector<std::wstring>& appliesTo() const;
    Acad::ErrorStatus setAppliesTo(const std::vector<std::wstring>& classNames);
    const std::vector<std::wstring>& items() const;
    // eDuplicateKey when the list holds the item.
    Acad::ErrorStatus addItem(const ACHAR* item);
    Acad::ErrorStatus removeItem(const ACHAR* item);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    std::vector<std::wstring> m_appliesTo, m_items;
};

struct AecPropertyDef {
    std::wstring name;
    Adesk::Int32 id = 0;
    int dataType = kAecText;
    std::wstring defaultText;
    AcDbObjectId listDefId, dataFormatId;
    bool isFormula = false;
    std::wstring formula;
};

// DXF: 100 "AecDbPropertySetDef", 290 flag, 90 count + 1 per class name, 91 count; per property
// 2 name, 92 id, 70 data type, 3 default, 340 list, 341 format, 291 formula flag, 4 formula.
class AecDbPropertySetDef : public AecDbDictRecord {
public:
    ACRX_DECLARE_MEMBERS(AecDbPropertySetDef);
    const std::vector<std::wstring>& appliesTo() const;
    bool appliesToFlag() const;
    Acad::ErrorStatus setAppliesTo(const std::vector<std::wstring>& classNames, bool flag);
    // Whether sets of the definition may go on objects of `cls` (a class or a parent named).
    bool appliesToClass(const AcRxClass* cls) const;

    const std::vector<AecPropertyDef>& properties() const;
    // The property `name` (without regard to case); null when there is none.
    const AecPropertyDef* findProperty(const ACHAR* name) const;
    // Adds a manual property; eDuplicateKey for a name taken, eInvalidInput for an empty one.
    Acad::ErrorStatus addManualProperty(const ACHAR* name, int dataType, Adesk::Int32& id,
                                        AcDbObjectId dataFormatId = AcDbObjectId(), AcDbObjectId listDefId = AcDbObjectId(),
                                        const ACHAR* defaultText = L"");
    // Adds a formula property (text).
    Acad::ErrorStatus addFormulaProperty(const ACHAR* name, const ACHAR* formula, Adesk::Int32& id);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    Acad::ErrorStatus addProperty(AecPropertyDef def, Adesk::Int32& id);
    std::vector<std::wstring> m_appliesTo;
    bool m_flag = false;
    std::vector<AecPropertyDef> m_properties;
};

// The values of one definition's properties for one object. Values are set per property id
// (32-bit integers, doubles, texts, arrays); a property without a value answers its default.
// DXF: 100 "AecDbPropertySet", 340 definition, 90 count; per value 92 id, 70 type, then 1 text,
// 40 double or 71 integer.
class AecDbPropertySet : public AecDbObject {
public:
    ACRX_DECLARE_MEMBERS(AecDbPropertySet);
    AcDbObjectId propertySetDefinition() const;
    Acad::ErrorStatus setPropertySetDefinition(AcDbObjectId defId);
    std::wstring propertySetDefinitionName() const;
    // eKeyNotFound when the definition has no such property.
    Acad::ErrorStatus propertyNameToId(const ACHAR* name, Adesk::Int32& id) const;
    // The value (formulas computed for the object owning the set).
    Acad::ErrorStatus getValue(Adesk::Int32 id, _variant_t& value) const;
    // The value when it is text; kAecValueNotText (22) when it is not.
    Acad::ErrorStatus getValueAsText(Adesk::Int32 id, std::wstring& text) const;
    // eInvalidInput for formula properties and empty variants.
    Acad::ErrorStatus setValue(Adesk::Int32 id, const _variant_t& value);
    // Whether the set holds a value of its own for the property (one set, not the default).
    bool hasOwnValue(Adesk::Int32 id) const;
    // The object whose extension dictionary holds the set; null when it is not attached.
    AcDbObjectId ownerObjectId() const;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    AcDbObjectId m_defId;
    std::vector<std::pair<Adesk::Int32, _variant_t>> m_values;
};

// The base of schedule-data queries: a query answers numbered functions for objects of the
// class it works with. Functions are registered by initFunctions (the base registers none;
// subclasses call the base first, then registerFunction).
class AecQuery : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AecQuery);
    // The class of the objects the query answers for; null (the base): none.
    virtual AcRxClass* worksWith() const;
    // eNotApplicable (2) for functions and objects the query does not answer; `value` untouched.
    virtual Acad::ErrorStatus getData(const AcDbObject* object, int function, _variant_t& value,
                                      AecUnitType& unitType) const;
    virtual void initFunctions();

    void registerFunction(int number, const ACHAR* name);
    const std::vector<std::pair<int, std::wstring>>& functions() const { return m_functions; }
    // The number of the function `name`; -1 when the query does not register it.
    int functionNumber(const ACHAR* name) const;

private:
    std::vector<std::pair<int, std::wstring>> m_functions;
};

// The query classes of the schedule-data module, in the order added.
class AecQueryRegistry {
public:
    static AecQueryRegistry* instance();
    // eDuplicateKey when added already; eInvalidInput for a class that is not a query.
    Acad::ErrorStatus addQueryClass(AcRxClass* queryClass);
    Acad::ErrorStatus removeQueryClass(AcRxClass* queryClass);
    const std::vector<AcRxClass*>& queryClasses() const { return m_classes; }
    // The value of the function `name` for the object, from the first query class that works
    // with it and registers the name; eNotApplicable when none answers.
    Acad::ErrorStatus getData(const AcDbObject* object, const ACHAR* name, _variant_t& value) const;

private:
    std::vector<AcRxClass*> m_classes;
};

// Adds a definition under `name` applying to the classes; eDuplicateKey for a name taken.
Acad::ErrorStatus aecAddPropertySetDef(AcDbDatabase* db, const ACHAR* name, const std::vector<std::wstring>& appliesTo,
                                       bool flag, AcDbObjectId& id);
Acad::ErrorStatus aecAddListDefinition(AcDbDatabase* db, const ACHAR* name, const std::vector<std::wstring>& items,
                                       AcDbObjectId& id);
Acad::ErrorStatus aecAddPropertyDataFormat(AcDbDatabase* db, const ACHAR* name, int decimals, AcDbObjectId& id);
// Attaches a set of the definition to the object (which must not be open for write elsewhere);
// eDuplicateKey when the object has a set of that definition, eNotApplicable when the definition
// does not apply to the object's class.
Acad::ErrorStatus aecAttachPropertySet(AcDbObjectId objectId, AcDbObjectId defId, AcDbObjectId& setId);
// The same for an object its caller holds open for write (eNotOpenForWrite otherwise).
Acad::ErrorStatus aecAttachPropertySet(AcDbObject* object, AcDbObjectId defId, AcDbObjectId& setId);
// The sets attached to the object, in order.
std::vector<AcDbObjectId> aecPropertySetsOf(const AcDbObject* object);

// Schedule-table styles, kept by name in the named-object dictionary "AEC_TABLE_STYLES".
inline constexpr const ACHAR* kAecTableStyles = L"AEC_TABLE_STYLES";

// A schedule-table style. DXF 100 "AecDbStyle" only (name and description).
class AecDbTableStyle : public AecDbStyle {
public:
    ACRX_DECLARE_MEMBERS(AecDbTableStyle);
};

// A schedule table as the host's table command leaves it: its style, its place and the number
// of listed objects (the objects that carry a property set); the host draws it. DWG: the placed
// entity's fields, version, hard pointer style, Int32 rows. DXF: 100 "AecDbScheduleTable", 340
// style, 90 rows.
class AecDbScheduleTable : public AecDbGeo {
public:
    ACRX_DECLARE_MEMBERS(AecDbScheduleTable);
    AcDbObjectId styleId() const;
    Acad::ErrorStatus setStyle(AcDbObjectId styleId);
    Adesk::Int32 rows() const;
    Acad::ErrorStatus setRows(Adesk::Int32 rows);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    AcDbObjectId m_styleId;
    Adesk::Int32 m_rows = 0;
};

// Adds a table style under `name`; eDuplicateKey for a name taken (in any case).
Acad::ErrorStatus aecAddTableStyle(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& id);
// The drawing's table-style dictionary, made (empty) when missing, as the AEC model hands out its
// dictionaries; eNoDatabase when there is none to be had.
Acad::ErrorStatus aecProvideTableStyles(AcDbDatabase* db, AcDbObjectId& dictionaryId);
