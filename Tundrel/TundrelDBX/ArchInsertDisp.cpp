/*
 * Stores and reads the installation values of doors, windows and window assemblies. Windows and
 * assemblies share one block of values, written and read by the helpers here, and the assembly
 * adds one value after it. Each reader is given the data version of the stored object and reads
 * only the fields that version holds; the others keep what the object had before. Fields carry no
 * names in the drawing, so writer and reader must keep the same order.
 */
#include "ArchInsertDisp.h"

#include <array>

TUNDREL_DEFINE_MEMBERS(ArchAssemblyInsertDispProps, AecDbDispProps, ARCH_ASSEMBLY_INSERT_DISP_PROPS)
TUNDREL_DEFINE_MEMBERS(ArchDoorInsertDispProps, AecDbDispProps, ARCH_DOOR_INSERT_DISP_PROPS)
TUNDREL_DEFINE_MEMBERS(ArchWindowInsertDispProps, AecDbDispProps, ARCH_WIN_INSERT_DISP_PROPS)

TUNDREL_DEFINE_CARRIER_REP(ArchAssemblyInsertDispRep, AecDbDispRepWindowAssemblyPlan, ARCH_ASSEMBLY_INSERT_DISP_REP, 104,
                           ArchAssemblyInsertDispProps)
TUNDREL_DEFINE_CARRIER_REP(ArchDoorInsertDispRep, AecDbDispRepDoorPlan, ARCH_DOOR_INSERT_DISP_REP, 49,
                           ArchDoorInsertDispProps)
TUNDREL_DEFINE_CARRIER_REP(ArchWindowInsertDispRep, AecDbDispRepWindowPlan, ARCH_WIN_INSERT_DISP_REP, 15,
                           ArchWindowInsertDispProps)

namespace {

// The 11 values in storage order.
std::array<double*, 11> valuesOf(ArchWindowInsertValues& v) {
    // The order is that of the stored data, not of the numbers, and must not be sorted. Value 8 is
    // absent because only assemblies store it. The pointers lead into the caller's object and are
    // valid only as long as it is.
    return {&v.m_dValue0, &v.m_dValue5, &v.m_dValue1, &v.m_dValue4, &v.m_dValue2, &v.m_dValue3,
            &v.m_dValue6, &v.m_dValue10, &v.m_dValue9, &v.m_dValue7, &v.m_dValue11};
}

void writeWindowValues(AcDbDwgFiler* filer, const ArchWindowInsertValues& values) {
    // The cast is needed because valuesOf hands out writable pointers; the values are only read
    // here.
    for (const double* v : valuesOf(const_cast<ArchWindowInsertValues&>(values))) filer->writeDouble(*v);
    filer->writeInt16(values.m_bShowFireClass);
    filer->writeString(values.m_cStrFireClass);
}

// The values a data version holds: the first five always, the other six from version 2, the
// fire-protection class from version 3.
void readWindowValues(AcDbDwgFiler* filer, ArchWindowInsertValues& values, Adesk::Int16 dataVersion) {
    const auto all = valuesOf(values);
    // The limit counts positions, not value numbers: data version 1 holds values 0, 5, 1, 4 and 2,
    // and value 3 at position 5 is read only from version 2.
    for (int i = 0; i < 11; ++i)
        if (i < 5 || dataVersion >= 2) filer->readDouble(all[i]);
    if (dataVersion >= 3) {
        filer->readInt16(&values.m_bShowFireClass);
        filer->readString(values.m_cStrFireClass);
    }
}

}  // namespace

TUNDREL_DEFINE_PLAIN_PROPS(ArchDoorInsertDispProps)
TUNDREL_DEFINE_PLAIN_PROPS(ArchWindowInsertDispProps)
TUNDREL_DEFINE_PLAIN_PROPS(ArchAssemblyInsertDispProps)

Acad::ErrorStatus ArchDoorInsertDispProps::dwgOutFields(AcDbDwgFiler* filer) const {
    return tundrel::writePlainProps(this, filer, [&] {
        // Unlike the window values, these are stored in the order of their numbers.
        for (double v : {m_dDoorValue0, m_dDoorValue1, m_dDoorValue2, m_dDoorValue3, m_dDoorValue4, m_dDoorValue5})
            filer->writeDouble(v);
        filer->writeInt16(m_nDoorMode);
        filer->writeInt16(m_bShowFireClass);
        filer->writeString(m_cStrFireClass);
        filer->writeInt16(m_bFireClassText2);
        filer->writeInt16(m_bWriteFireClass);
        // Stored and read back like the other fields, which keeps the positions of the fields
        // after it.
        filer->writeInt16(m_nDoorSpare);
        filer->writeString(m_cStrFireClass2);
    });
}

Acad::ErrorStatus ArchDoorInsertDispProps::dwgInFields(AcDbDwgFiler* filer) {
    return tundrel::readPlainProps(this, filer, [&](Adesk::Int16 dataVersion) {
        for (double* v : {&m_dDoorValue0, &m_dDoorValue1, &m_dDoorValue2, &m_dDoorValue3, &m_dDoorValue4, &m_dDoorValue5})
            filer->readDouble(v);
        filer->readInt16(&m_nDoorMode);
        filer->readInt16(&m_bShowFireClass);
        filer->readString(m_cStrFireClass);
        // Version 1 data ends with the first fire-protection text. Reading on would take bytes
        // that belong to whatever follows, so these four fields keep their earlier values.
        if (dataVersion >= 2) {
            filer->readInt16(&m_bFireClassText2);
            filer->readInt16(&m_bWriteFireClass);
            filer->readInt16(&m_nDoorSpare);
            filer->readString(m_cStrFireClass2);
        }
    });
}

Acad::ErrorStatus ArchWindowInsertDispProps::dwgOutFields(AcDbDwgFiler* filer) const {
    return tundrel::writePlainProps(this, filer, [&] { writeWindowValues(filer, *this); });
}

Acad::ErrorStatus ArchWindowInsertDispProps::dwgInFields(AcDbDwgFiler* filer) {
    // The object itself is passed as the shared value block, so the helper fills its members
    // directly.
    return tundrel::readPlainProps(this, filer, [&](Adesk::Int16 dataVersion) { readWindowValues(filer, *this, dataVersion); });
}

Acad::ErrorStatus ArchAssemblyInsertDispProps::dwgOutFields(AcDbDwgFiler* filer) const {
    return tundrel::writePlainProps(this, filer, [&] {
        writeWindowValues(filer, *this);
        // Must stay behind the shared block, where the reader expects it. The plan representation
        // of assemblies hands this value to windowLabelInput separately.
        filer->writeDouble(m_dValue8);
    });
}

Acad::ErrorStatus ArchAssemblyInsertDispProps::dwgInFields(AcDbDwgFiler* filer) {
    return tundrel::readPlainProps(this, filer, [&](Adesk::Int16 dataVersion) {
        readWindowValues(filer, *this, dataVersion);
        // With data versions 1 to 3 value 8 is not in the data and keeps what the object held.
        if (dataVersion >= 4) filer->readDouble(&m_dValue8);
    });
}
