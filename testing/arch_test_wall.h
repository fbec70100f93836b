// An entity as a module would define one, for the tests of the host's editing commands: a wall
// between two points that tells which of its members the host calls (transformBy,
// getStretchPoints, moveStretchPointsAt, explode into a line), with its points after the call.
// Include it in one source of a binary: it defines the class's run-time members.
#pragma once

#include <functional>

#include "AcDbDwgFiler.h"
#include "AcDbEntity.h"
#include "AcDbExtents.h"
#include "AcDbLine.h"
#include "rxclass.h"

class ArchTestWall : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(ArchTestWall);
    ArchTestWall() = default;
    ArchTestWall(const AcGePoint3d& s, const AcGePoint3d& e) : m_start(s), m_end(e) {}

    // Told the member called and the wall's points after it.
    static inline std::function<void(const ACHAR* member, const AcGePoint3d& start, const AcGePoint3d& end)> reporter;

    AcGePoint3d start() const { return m_start; }
    AcGePoint3d end() const { return m_end; }

    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* f) const override {
        AcDbEntity::dwgOutFields(f);
        f->writePoint3d(m_start);
        return f->writePoint3d(m_end);
    }
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* f) override {
        AcDbEntity::dwgInFields(f);
        f->readPoint3d(&m_start);
        return f->readPoint3d(&m_end);
    }

protected:
    void report(const ACHAR* member) const {
        if (reporter) reporter(member, m_start, m_end);
    }
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& x) override {
        assertWriteEnabled();
        m_start.transformBy(x);
        m_end.transformBy(x);
        report(L"transformBy");
        return Acad::eOk;
    }
    Acad::ErrorStatus subGetStretchPoints(AcGePoint3dArray& points) const override {
        report(L"getStretchPoints");
        points.append(m_start);
        points.append(m_end);
        return Acad::eOk;
    }
    Acad::ErrorStatus subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override {
        assertWriteEnabled();
        for (int i = 0; i < indices.length(); ++i) (indices[i] == 0 ? m_start : m_end) += offset;
        report(L"moveStretchPointsAt");
        return Acad::eOk;
    }
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& parts) const override {
        report(L"explode");
        parts.append(new AcDbLine(m_start, m_end));
        return Acad::eOk;
    }
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override {
        extents = AcDbExtents();
        extents.addPoint(m_start);
        extents.addPoint(m_end);
        return Acad::eOk;
    }

private:
    AcGePoint3d m_start, m_end;
};

ACRX_DXF_DEFINE_MEMBERS(ArchTestWall, AcDbEntity, 0, 0, 0, ARCHTESTWALL, ArchTests)
