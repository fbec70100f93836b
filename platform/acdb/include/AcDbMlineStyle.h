// AcDbMlineStyle: the style of multi-lines (the parallel lines a multi-line draws), kept in the
// drawing's multi-line style dictionary ("ACAD_MLINESTYLE" in the named-object dictionary).
// A new drawing has the style "STANDARD": two lines at offsets 0.5 and -0.5, colour and line
// type by layer, caps at 90 degrees.
//
// Filing. DWG: object fields, String name, String description, Int16 flags, Int16 fill colour,
// Double start and end angle, Int16 count, per line Double offset, Int16 colour, String line
// type. DXF: 100 "AcDbMlineStyle", 2 name, 70 flags, 3 description, 62 fill colour, 51 and 52
// angles (degrees), 71 count, per line 49 offset, 62 colour, 6 line type.
#pragma once

#include <string>
#include <vector>

#include "AcDbObject.h"

class AcDbMlineStyle : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbMlineStyle);
    AcDbMlineStyle();
    ~AcDbMlineStyle() override;

    struct Element {
        double offset = 0.0;
        Adesk::Int16 colorIndex = 256;   // by layer
        std::wstring linetype = L"BYLAYER";
    };

    // The two lines of "STANDARD".
    void initMlineStyle();

    const ACHAR* name() const { return m_name.c_str(); }
    Acad::ErrorStatus setName(const ACHAR* name);
    const ACHAR* description() const { return m_description.c_str(); }
    Acad::ErrorStatus setDescription(const ACHAR* description);
    double startAngle() const { return m_startAngle; }
    double endAngle() const { return m_endAngle; }
    int numElements() const { return static_cast<int>(m_elements.size()); }
    const Element& element(int index) const { return m_elements.at(static_cast<std::size_t>(index)); }
    Acad::ErrorStatus addElement(const Element& element);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

private:
    std::wstring m_name, m_description;
    Adesk::Int16 m_flags = 0;
    Adesk::Int16 m_fillColor = 256;
    double m_startAngle = 1.5707963267948966, m_endAngle = 1.5707963267948966;
    std::vector<Element> m_elements;
};

// The id of the multi-line style named name in db's style dictionary (null when missing).
AcDbObjectId acdbMlineStyleId(AcDbDatabase* db, const ACHAR* name);
