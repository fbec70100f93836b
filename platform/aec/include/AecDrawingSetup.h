// The AEC drawing setup of a drawing, as far as the system reads it: the name of the current
// layer-key style and the name of the current display configuration.
//
// Kept in the named-object dictionary under "AEC_VARS", entry "AEC_VARS_DWG_SETUP" (DXF class
// "AEC_VARS_DWG_SETUP"), and filed with the drawing.
#pragma once

#include <string>

#include "AcDbObject.h"

class AcDbDatabase;

class AecDbDrawingSetup : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AecDbDrawingSetup);
    AecDbDrawingSetup();
    ~AecDbDrawingSetup() override;

    const ACHAR* layerKeyStyleName() const;
    Acad::ErrorStatus setLayerKeyStyleName(const ACHAR* name);   // write access; null: ""
    const ACHAR* displayConfigurationName() const;
    Acad::ErrorStatus setDisplayConfigurationName(const ACHAR* name);

    // DWG: String layer-key style, String display configuration.
    // DXF: 100 "AecDbDrawingSetup", 1 layer-key style, 2 display configuration.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

private:
    std::wstring m_layerKeyStyle;
    std::wstring m_displayConfiguration;
};

// Opens the drawing setup of `database`. For read: eKeyNotFound when the drawing has none. For
// write it is made when missing. The caller closes it.
Acad::ErrorStatus aecOpenDrawingSetup(AcDbDatabase* database, AecDbDrawingSetup*& setup, AcDb::OpenMode mode);
