// Values of the property sets attached to an opening or its style, found by the name of their
// definition (any case): read as numbers or texts for the labels, and the door's
// fire-protection class written back into the sets that have the property.
#pragma once

#include <string>
#include <vector>

#include "AcDbArrays.h"
#include "AecPropertySets.h"
#include "TundrelClass.h"

// The ids and definition names of the sets attached to the object; false when it has none.
TUNDRELDBX_EXPORT bool CollectPropertySets(const AcDbObject* object, AcDbObjectIdArray& ids,
                                           std::vector<std::wstring>& names);
// The first attached set whose definition name equals `setName` without regard to case.
TUNDRELDBX_EXPORT bool FindPropertySetData(const AcDbObject* object, const std::wstring& setName, AcDbObjectId& id);
// The property's value as text: a value that is not text is formatted with the data format of
// its definition (left unchanged when it has none). False when the set, the property or, for a
// value that is not text, its definition cannot be found.
TUNDRELDBX_EXPORT bool ReadPropertyText(AcDbObjectId setDataId, const std::wstring& propertyName, std::wstring& text);
// With `fromStyle` the object's style is searched instead of the object.
TUNDRELDBX_EXPORT bool ReadOpeningProperty(bool fromStyle, const AcDbObject* object, const std::wstring& setName,
                                           const std::wstring& propertyName, std::wstring& text);
// The value of the property when it is of the wanted variant type, or element 1 of an array
// value when that is; false otherwise.
TUNDRELDBX_EXPORT bool GetPropertyVariant(const AecDbPropertySet* setData, const std::wstring& propertyName,
                                          _variant_t& value, VARTYPE wantedType);
// As text (a wide string value) or as a number (a double value).
TUNDRELDBX_EXPORT bool ReadPropertyValue(const AecDbPropertySet* setData, const std::wstring& propertyName, bool asText,
                                         std::wstring& text, double& number);
// The attached sets (of the style with `fromStyle`) that have the property; false when none has.
TUNDRELDBX_EXPORT bool FindSetsWithProperty(bool fromStyle, const AcDbObject* object, const std::wstring& propertyName,
                                            AcDbObjectIdArray& ids);
// Sets the property in each set whose readable text value differs from `value`.
TUNDRELDBX_EXPORT void WritePropertyToSets(const AcDbObjectIdArray& ids, const std::wstring& propertyName,
                                           const std::wstring& value);
