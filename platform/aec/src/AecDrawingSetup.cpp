/*
 * Keeps a drawing's units, scale, tolerances, suffixes and style names in one database object, and
 * converts lengths by its unit code. aecOpenDrawingSetup is the way in: it goes from the named
 * objects dictionary through the AEC_VARS dictionary to the setup entry, and hands back an open
 * object that the caller must close. Getters need it open for read and setters open for write. The
 * DWG and DXF readers gather values in temporaries and assign them after the filer reports
 * success, so a failed read leaves these fields as they were.
 */
#include "AecDrawingSetup.h"

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AecDictionaries.h"

namespace {

// Both names are stored in drawings as dictionary keys. With a changed name, an existing setup
// would no longer be found, and opening for write would create a second one.
constexpr const ACHAR* kVarsDictionary = L"AEC_VARS";
constexpr const ACHAR* kSetupEntry = L"AEC_VARS_DWG_SETUP";

using aecdb::Opened;
using aecdb::subDictionary;

}  // namespace

AecDbDrawingSetup::AecDbDrawingSetup() = default;
AecDbDrawingSetup::~AecDbDrawingSetup() = default;

int AecDbDrawingSetup::lengthUnit() const {
    assertReadEnabled();
    return m_unit;
}

Acad::ErrorStatus AecDbDrawingSetup::setLengthUnit(int unitCode) {
    // Tested before assertWriteEnabled, so a refused value does not mark the object as modified.
    if (unitCode < 0) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_unit = unitCode;
    return Acad::eOk;
}

// Sets the five unit fields together so that they agree: code 2 is 1000 mm in
// aecUnitsPerMillimetre, and its reciprocal is the 0.001 stored as unit scale. Drawing scale,
// deviation, suffixes and names keep their values.
Acad::ErrorStatus AecDbDrawingSetup::setUnitToMeter() {
    assertWriteEnabled();
    m_unit = 2;
    m_unitScale = 0.001;
    m_displayUnit = 2;
    m_areaUnit = 55;
    m_volumeUnit = 96;
    return Acad::eOk;
}

double AecDbDrawingSetup::unitScale() const { assertReadEnabled(); return m_unitScale; }
int AecDbDrawingSetup::displayUnit() const { assertReadEnabled(); return m_displayUnit; }
int AecDbDrawingSetup::areaUnit() const { assertReadEnabled(); return m_areaUnit; }
int AecDbDrawingSetup::volumeUnit() const { assertReadEnabled(); return m_volumeUnit; }
double AecDbDrawingSetup::drawingScale() const { assertReadEnabled(); return m_scale; }
double AecDbDrawingSetup::deviation() const { assertReadEnabled(); return m_deviation; }
bool AecDbDrawingSetup::flag() const { assertReadEnabled(); return m_flag; }

Acad::ErrorStatus AecDbDrawingSetup::setDrawingScale(double scale) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // scale <= 0.0 would let NaN through.
    if (!(scale > 0.0)) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_scale = scale;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbDrawingSetup::setDeviation(double length) {
    if (!(length > 0.0)) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_deviation = length;
    return Acad::eOk;
}

double AecDbDrawingSetup::equalPoint() const { assertReadEnabled(); return m_equalPoint; }

// A stored distance is above zero, which lets AecGeTol::equalPoint take zero to mean that no setup
// could be read.
Acad::ErrorStatus AecDbDrawingSetup::setEqualPoint(double distance) {
    if (!(distance > 0.0)) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_equalPoint = distance;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbDrawingSetup::setFlag(bool on) {
    assertWriteEnabled();
    m_flag = on;
    return Acad::eOk;
}

// The pointer refers to the member's own buffer. It goes stale when the suffix is set or read
// again or the object goes away, so copy the text if it is needed after close(). The same holds
// for the other text getters.
const ACHAR* AecDbDrawingSetup::areaSuffix() const {
    assertReadEnabled();
    return m_areaSuffix.c_str();
}

// A null suffix clears the text, as in the other text setters, so the member is not built from a
// null pointer.
Acad::ErrorStatus AecDbDrawingSetup::setAreaSuffix(const ACHAR* suffix) {
    assertWriteEnabled();
    m_areaSuffix = suffix != nullptr ? suffix : L"";
    return Acad::eOk;
}

const ACHAR* AecDbDrawingSetup::volumeSuffix() const {
    assertReadEnabled();
    return m_volumeSuffix.c_str();
}

Acad::ErrorStatus AecDbDrawingSetup::setVolumeSuffix(const ACHAR* suffix) {
    assertWriteEnabled();
    m_volumeSuffix = suffix != nullptr ? suffix : L"";
    return Acad::eOk;
}

const ACHAR* AecDbDrawingSetup::layerKeyStyleName() const {
    assertReadEnabled();
    return m_layerKeyStyle.c_str();
}

Acad::ErrorStatus AecDbDrawingSetup::setLayerKeyStyleName(const ACHAR* name) {
    assertWriteEnabled();
    m_layerKeyStyle = name != nullptr ? name : L"";
    return Acad::eOk;
}

const ACHAR* AecDbDrawingSetup::displayConfigurationName() const {
    assertReadEnabled();
    return m_displayConfiguration.c_str();
}

Acad::ErrorStatus AecDbDrawingSetup::setDisplayConfigurationName(const ACHAR* name) {
    assertWriteEnabled();
    m_displayConfiguration = name != nullptr ? name : L"";
    return Acad::eOk;
}

// DWG data carries no tags: the order and the types written here are the format, and dwgInFields
// must read them in exactly the same sequence. A field added or moved on one side shifts each
// value after it. The base class data comes first on both sides.
Acad::ErrorStatus AecDbDrawingSetup::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeString(m_layerKeyStyle);
    pFiler->writeString(m_displayConfiguration);
    pFiler->writeInt16(static_cast<Adesk::Int16>(m_unit));
    pFiler->writeDouble(m_unitScale);
    pFiler->writeInt16(static_cast<Adesk::Int16>(m_displayUnit));
    pFiler->writeInt16(static_cast<Adesk::Int16>(m_areaUnit));
    pFiler->writeInt16(static_cast<Adesk::Int16>(m_volumeUnit));
    pFiler->writeDouble(m_scale);
    pFiler->writeDouble(m_deviation);
    pFiler->writeBoolean(m_flag);
    pFiler->writeString(m_areaSuffix);
    pFiler->writeString(m_volumeSuffix);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AecDbDrawingSetup::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dwgInFields(pFiler); es != Acad::eOk) return es;
    std::wstring style, configuration, areaSuffix, volumeSuffix;
    pFiler->readString(style);
    pFiler->readString(configuration);
    // readInt16 fills a 16-bit value, so the unit codes pass through locals of that type before
    // they are assigned to the members.
    Adesk::Int16 unit = 2, display = 2, area = 55, volume = 96;
    double unitScale = 0.001, scale = 100.0, deviation = 0.01;
    Adesk::Boolean flag = false;
    pFiler->readInt16(&unit);
    pFiler->readDouble(&unitScale);
    pFiler->readInt16(&display);
    pFiler->readInt16(&area);
    pFiler->readInt16(&volume);
    pFiler->readDouble(&scale);
    pFiler->readDouble(&deviation);
    pFiler->readBoolean(&flag);
    pFiler->readString(areaSuffix);
    pFiler->readString(volumeSuffix);
    // One check covers all the reads above. Nothing has been assigned yet, so an error returns
    // with the setup unchanged.
    if (pFiler->filerStatus() != Acad::eOk) return pFiler->filerStatus();
    m_layerKeyStyle = std::move(style);
    m_displayConfiguration = std::move(configuration);
    m_unit = unit;
    m_unitScale = unitScale;
    m_displayUnit = display;
    m_areaUnit = area;
    m_volumeUnit = volume;
    m_scale = scale;
    m_deviation = deviation;
    m_flag = flag;
    m_areaSuffix = std::move(areaSuffix);
    m_volumeSuffix = std::move(volumeSuffix);
    return Acad::eOk;
}

// Each field has its own group code within the section: 1 to 4 for text, 70 to 73 for unit codes,
// 40 to 42 for reals and 290 for the flag. The reader goes by code, so the order matters less here
// than in the DWG form, but the codes must match those in dxfInFields.
Acad::ErrorStatus AecDbDrawingSetup::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbObject::dxfOutFields(pFiler); es != Acad::eOk) return es;
    // This marker is what dxfInFields looks for; the two strings must stay the same.
    pFiler->writeString(AcDb::kDxfSubclass, L"AecDbDrawingSetup");
    pFiler->writeString(static_cast<AcDb::DxfCode>(1), m_layerKeyStyle.c_str());
    pFiler->writeString(static_cast<AcDb::DxfCode>(2), m_displayConfiguration.c_str());
    pFiler->writeInt16(static_cast<AcDb::DxfCode>(70), static_cast<Adesk::Int16>(m_unit));
    pFiler->writeDouble(static_cast<AcDb::DxfCode>(40), m_unitScale);
    pFiler->writeInt16(static_cast<AcDb::DxfCode>(71), static_cast<Adesk::Int16>(m_displayUnit));
    pFiler->writeInt16(static_cast<AcDb::DxfCode>(72), static_cast<Adesk::Int16>(m_areaUnit));
    pFiler->writeInt16(static_cast<AcDb::DxfCode>(73), static_cast<Adesk::Int16>(m_volumeUnit));
    pFiler->writeDouble(static_cast<AcDb::DxfCode>(41), m_scale);
    pFiler->writeDouble(static_cast<AcDb::DxfCode>(42), m_deviation);
    pFiler->writeBoolean(static_cast<AcDb::DxfCode>(290), m_flag);
    pFiler->writeString(static_cast<AcDb::DxfCode>(3), m_areaSuffix.c_str());
    pFiler->writeString(static_cast<AcDb::DxfCode>(4), m_volumeSuffix.c_str());
    return pFiler->filerStatus();
}

Acad::ErrorStatus AecDbDrawingSetup::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dxfInFields(pFiler); es != Acad::eOk) return es;
    // Without the section marker nothing is read and the fields keep their values; the result is
    // the filer's own status.
    if (!pFiler->atSubclassData(L"AecDbDrawingSetup")) return pFiler->filerStatus();
    std::wstring style, configuration, areaSuffix, volumeSuffix;
    AecDbDrawingSetup read;   // the values of a new setup for groups the file lacks
    resbuf rb{};
    while (pFiler->readItem(&rb) == Acad::eOk) {
        // Extended data starts here and belongs to another reader. The item is pushed back so that
        // the next read gets it again; for example, group 1001 ends this loop unread.
        if (rb.restype >= 1000 || rb.restype == AcDb::kDxfXDataStart) {
            pFiler->pushBackItem();
            break;
        }
        // resval is a union, so for a numeric group this pointer holds no text. It is used for
        // groups 1 to 4 alone, where rstring is the member that was filled.
        const wchar_t* text = rb.resval.rstring != nullptr ? rb.resval.rstring : L"";
        if (rb.restype == 1) style = text;
        if (rb.restype == 2) configuration = text;
        if (rb.restype == 3) areaSuffix = text;
        if (rb.restype == 4) volumeSuffix = text;
        switch (rb.restype) {
        case 70: read.m_unit = rb.resval.rint; break;
        case 40: read.m_unitScale = rb.resval.rreal; break;
        case 71: read.m_displayUnit = rb.resval.rint; break;
        case 72: read.m_areaUnit = rb.resval.rint; break;
        case 73: read.m_volumeUnit = rb.resval.rint; break;
        case 41: read.m_scale = rb.resval.rreal; break;
        case 42: read.m_deviation = rb.resval.rreal; break;
        case 290: read.m_flag = rb.resval.rint != 0; break;
        default: break;
        }
    }
    // The loop ends in the same way at the end of the data and on an error; the status tells the
    // two apart before anything is assigned.
    if (pFiler->filerStatus() != Acad::eOk) return pFiler->filerStatus();
    m_layerKeyStyle = std::move(style);
    m_displayConfiguration = std::move(configuration);
    m_unit = read.m_unit;
    m_unitScale = read.m_unitScale;
    m_displayUnit = read.m_displayUnit;
    m_areaUnit = read.m_areaUnit;
    m_volumeUnit = read.m_volumeUnit;
    m_scale = read.m_scale;
    m_deviation = read.m_deviation;
    m_flag = read.m_flag;
    m_areaSuffix = std::move(areaSuffix);
    m_volumeSuffix = std::move(volumeSuffix);
    return Acad::eOk;
}

// Opens the setup of a drawing in the given mode. Any mode but kForRead creates the dictionary and
// the entry when they are missing; kForRead returns eKeyNotFound and leaves the drawing untouched.
// On eOk the caller owns the open pointer and must close it; on any error setup is null.
Acad::ErrorStatus aecOpenDrawingSetup(AcDbDatabase* database, AecDbDrawingSetup*& setup, AcDb::OpenMode mode) {
    setup = nullptr;
    if (database == nullptr) return Acad::eNoDatabase;
    const bool create = mode != AcDb::kForRead;
    AcDbDictionary* rawNod = nullptr;
    if (Acad::ErrorStatus es = database->getNamedObjectsDictionary(rawNod, AcDb::kForRead); es != Acad::eOk) return es;
    Opened<AcDbDictionary> nod(rawNod);
    const AcDbObjectId varsId = subDictionary(nod.get(), kVarsDictionary, create);
    nod.reset();
    if (varsId.isNull()) return Acad::eKeyNotFound;
    AcDbDictionary* rawVars = nullptr;
    if (Acad::ErrorStatus es = acdbOpenObject(rawVars, varsId, AcDb::kForRead); es != Acad::eOk) return es;
    Opened<AcDbDictionary> vars(rawVars);
    AcDbObjectId setupId;
    if (vars->getAt(kSetupEntry, setupId) != Acad::eOk) {
        if (!create) return Acad::eKeyNotFound;
        // The dictionary is opened for read and upgraded when an entry has to be added, so finding
        // an existing setup does not modify it.
        if (Acad::ErrorStatus es = vars->upgradeOpen(); es != Acad::eOk) return es;
        // The unique_ptr deletes the new object if setAt fails. After success the database owns
        // it, so it is released and closed, not deleted, and it must be closed before it is opened
        // again below in the caller's mode.
        auto made = std::make_unique<AecDbDrawingSetup>();
        if (Acad::ErrorStatus es = vars->setAt(kSetupEntry, made.get(), setupId); es != Acad::eOk) return es;
        made.release()->close();
    }
    vars.reset();
    AcDbObject* object = nullptr;
    if (Acad::ErrorStatus es = acdbOpenAcDbObject(object, setupId, mode); es != Acad::eOk) return es;
    setup = AecDbDrawingSetup::cast(object);
    // The entry holds an object of another class. It was opened all the same, so it has to be
    // closed through the base pointer.
    if (setup == nullptr) {
        object->close();
        return Acad::eNotThatKindOfClass;
    }
    return Acad::eOk;
}

// Converts metres to drawing units: 2.5 gives 250 for code 24, 2500 for code 25 and 2.5 for code
// 2. A null database or a drawing without a setup also counts as code 2, and the read mode ensures
// that asking does not create one.
double aecFromMetres(AcDbDatabase* database, double metres) {
    int unit = 2;
    AecDbDrawingSetup* setup = nullptr;
    if (aecOpenDrawingSetup(database, setup, AcDb::kForRead) == Acad::eOk) {
        unit = setup->lengthUnit();
        setup->close();
    }
    return metres * (unit == 24 ? 100.0 : unit == 25 ? 1000.0 : 1.0);
}

// The switch yields the size of one unit in millimetres and the result is its reciprocal: code 24
// is 10 mm and gives 0.1, code 31 is 25.4 mm and gives about 0.0394. Code 25 has no case because
// the starting value of 1.0 already fits it, in line with the factor 1000 in aecFromMetres.
// Unknown codes also give 1.0.
double aecUnitsPerMillimetre(int unitCode) {
    double millimetres = 1.0;
    switch (unitCode) {
    case 2: millimetres = 1000.0; break;
    case 19: millimetres = 1e9; break;
    case 20: millimetres = 1e6; break;
    case 21: millimetres = 1e5; break;
    case 22: millimetres = 1e4; break;
    case 23: millimetres = 100.0; break;
    case 24: millimetres = 10.0; break;
    case 26: millimetres = 0.001; break;
    case 27: millimetres = 1e-6; break;
    case 31: millimetres = 25.4; break;
    default: break;
    }
    return 1.0 / millimetres;
}
