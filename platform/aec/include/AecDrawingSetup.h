// The AEC drawing setup of a drawing: the length unit (as the AEC unit code: 2 m, 24 cm, 25 mm,
// 31 inch, others), the unit set made by setUnitToMeter, the drawing scale, the deviation length
// for drawing curves, one yes/no flag, the name of the current layer-key style and the name of
// the current display configuration. A new setup: unit 2, scale 100, deviation 0.01, flag off.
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

    int lengthUnit() const;
    Acad::ErrorStatus setLengthUnit(int unitCode);
    // Unit code 2 with unit scale 0.001, display unit 2, area unit 55 and volume unit 96.
    Acad::ErrorStatus setUnitToMeter();
    double unitScale() const;
    int displayUnit() const;
    int areaUnit() const;
    int volumeUnit() const;
    double drawingScale() const;
    Acad::ErrorStatus setDrawingScale(double scale);
    double deviation() const;
    Acad::ErrorStatus setDeviation(double length);
    bool flag() const;
    Acad::ErrorStatus setFlag(bool on);
    // The drawing's own equal-point distance (AecGeTol::setEqualPoint); 0 when none was set.
    // Kept for the session, not filed.
    double equalPoint() const;
    Acad::ErrorStatus setEqualPoint(double distance);

    // The suffixes printed behind areas and volumes ("" in a new setup).
    const ACHAR* areaSuffix() const;
    Acad::ErrorStatus setAreaSuffix(const ACHAR* suffix);   // write access; null: ""
    const ACHAR* volumeSuffix() const;
    Acad::ErrorStatus setVolumeSuffix(const ACHAR* suffix);

    const ACHAR* layerKeyStyleName() const;
    Acad::ErrorStatus setLayerKeyStyleName(const ACHAR* name);   // write access; null: ""
    const ACHAR* displayConfigurationName() const;
    Acad::ErrorStatus setDisplayConfigurationName(const ACHAR* name);

    // DWG: String layer-key style, String display configuration, Int16 unit code, Double unit
    // scale, Int16 display, area and volume unit, Double scale, Double deviation, Boolean flag,
    // String area and volume suffix. DXF: 100 "AecDbDrawingSetup", 1 layer-key style, 2 display
    // configuration, 70 unit code, 40 unit scale, 71/72/73 display, area and volume unit, 41
    // scale, 42 deviation, 290 flag, 3 and 4 area and volume suffix.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

private:
    std::wstring m_layerKeyStyle;
    std::wstring m_displayConfiguration;
    std::wstring m_areaSuffix, m_volumeSuffix;
    int m_unit = 2;
    double m_unitScale = 0.001;
    int m_displayUnit = 2, m_areaUnit = 55, m_volumeUnit = 96;
    double m_scale = 100.0;
    double m_deviation = 0.01;
    bool m_flag = false;
    double m_equalPoint = 0.0;
};

// Opens the drawing setup of `database`. For read: eKeyNotFound when the drawing has none. For
// write it is made when missing. The caller closes it.
Acad::ErrorStatus aecOpenDrawingSetup(AcDbDatabase* database, AecDbDrawingSetup*& setup, AcDb::OpenMode mode);

// A length given in metres in the drawing's length unit (cm x100, mm x1000; metres for a drawing
// without a setup).
double aecFromMetres(AcDbDatabase* database, double metres);

// Drawing units per millimetre for a length unit code (2 metres: 0.001, 24 centimetres: 0.1,
// 31 inches: 1/25.4; millimetres and unknown codes: 1).
double aecUnitsPerMillimetre(int unitCode);
