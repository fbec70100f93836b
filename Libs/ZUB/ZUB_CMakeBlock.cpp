#include "ZUB_CMakeBlock.h"

#include <memory>
#include <new>

#include "PDB_Error.h"
#include "ZUB_CBlocksList.h"
#include "ZUB_CObjRecord.h"
#include "ZUB_CPoint3D.h"
#include "ZUB_CPoly2D.h"
#include "ZubEntityWrite.h"
#include "adscodes.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const wchar_t* kSource = L"ZUB_CMakeBlock";
// dxf_end_block answers with this status, also after a successful write.
constexpr int kEndBlockStatus = -5005;

}  // namespace

int ZUB_CMakeBlock::m_bIsactive = 0;

ZUB_CMakeBlock::ZUB_CMakeBlock() { m_bIsactive = 1; }

ZUB_CMakeBlock::ZUB_CMakeBlock(const ACHAR* blockName) {
    m_bIsactive = 1;
    if (blockName != nullptr) m_list = std::make_unique<ZUB_CBlocksList>(blockName);
}

ZUB_CMakeBlock::~ZUB_CMakeBlock() { m_bIsactive = 0; }

int ZUB_CMakeBlock::IsBlockCreationActive() { return m_bIsactive; }

int ZUB_CMakeBlock::blockOpen(int line) const {
    if (m_list != nullptr) return 1;
    ZubInternalError(0, kSource, line);
    return 0;
}

int ZUB_CMakeBlock::dxf_begin_block(const ACHAR* blockName) {
    if (m_list != nullptr) return RTNORM;  // blocks do not nest: the open one goes on
    m_list.reset(new (std::nothrow) ZUB_CBlocksList(blockName));
    if (!ZUB_CHECK_AS(kSource, m_list != nullptr)) return RTERROR;
    return RTNORM;
}

int ZUB_CMakeBlock::dxf_end_block() {
    if (m_list == nullptr) return kEndBlockStatus;
    const int written = m_list->CreateBlock();
    m_list.reset();  // the records go whatever the outcome
    return written ? kEndBlockStatus : RTERROR;
}

int ZUB_CMakeBlock::PmeshCreate(const ACHAR* layer, int color, int faceCount, const C3D_FaceRecord* faces,
                                const ZUB_CArray3D& points, int ucsFlag, int /*unused*/) {
    if (!blockOpen(__LINE__)) return RTERROR;
    if (color == -1) color = 256;
    std::unique_ptr<ZUB_CPMeshRecord> record(
        new (std::nothrow) ZUB_CPMeshRecord(layer, color, faceCount, faces, points, ucsFlag));
    if (!ZUB_CHECK_AS(kSource, record != nullptr && m_list->AddRecord(record.get()))) return 0;
    record.release();
    return 1;
}

int ZUB_CMakeBlock::SolidCreate(const ACHAR* layer, int color, const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2,
                                const ZUB_CPoint3D& p3, const ZUB_CPoint3D& p4, const ZUB_CPoint3D& normal) {
    const zub::detail::SolidAdsPoints ads(p1, p2, p3, p4, normal);
    const int status = dxf_solid(layer, color, ads.corner[0], ads.corner[1], ads.corner[2], ads.corner[3], ads.normal);
    return status == RTNORM ? 1 : 0;
}

int ZUB_CMakeBlock::dxf_solid(const ACHAR* layer, int color, const ads_point p1, const ads_point p2,
                              const ads_point p3, const ads_point p4, const ads_real* extrusion) {
    if (!blockOpen(__LINE__)) return RTERROR;
    if (!ZUB_CHECK_AS(kSource, layer != nullptr && *layer != 0)) return RTERROR;
    if (color == -1) color = 256;
    AcGePoint3d corners[4];
    if (!ZUB_CHECK_AS(kSource, zub::detail::solidCorners(p1, p2, p3, p4, extrusion, corners))) return RTERROR;
    std::unique_ptr<ZUB_CSolidRecord> record(
        new (std::nothrow) ZUB_CSolidRecord(layer, corners[0], corners[1], corners[2], corners[3], color));
    if (!ZUB_CHECK_AS(kSource, record != nullptr)) return RTERROR;
    // The corners are in the object system of the extrusion: the solid is written with that
    // normal, so that it lies where the world corners were.
    if (extrusion != nullptr) record->normal.set(extrusion[0], extrusion[1], extrusion[2]);
    if (!ZUB_CHECK_AS(kSource, m_list->AddRecord(record.get()))) return RTERROR;
    record.release();
    return RTNORM;
}

int ZUB_IsBlockCreationActive() { return ZUB_CMakeBlock::IsBlockCreationActive(); }
