// The AEC display system of a drawing: display representations, display sets and display
// configurations, the representation manager and the recording context.
//
// A display representation ("rep") draws objects of the class it works with. Each drawing keeps
// one rep object per rep class in the named-object dictionary "AEC_DISP_REPS", keyed by the
// rep's name (its class name). A display set ("AEC_DISP_SETS") is an ordered list of reps; a
// display configuration ("AEC_DISP_CONFIGS") names the set to use per view direction, and the
// drawing setup names the current configuration.
//
// Standard content, made on a drawing's first AEC use (aecEnsureStandardContent): the sets
// "Model", "Block Model", "Plan High Detail (50)", "Plan Medium Detail (100)" and "Plan Low
// Detail (200)"; the configuration "Standard" (current; view (0,0,1) uses "Plan Medium Detail
// (100)", other views "Model") and one configuration per plan set, named as the set, whose view
// (0,0,1) uses that set; one rep object per registered view.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AcDbArrays.h"
#include "AcGeArrays.h"
#include "AecDbBase.h"
#include "AecStream.h"

class AcGiWorldDraw;

inline constexpr const ACHAR* kAecSetModel = L"Model";
inline constexpr const ACHAR* kAecSetBlockModel = L"Block Model";
inline constexpr const ACHAR* kAecSetPlanHigh = L"Plan High Detail (50)";
inline constexpr const ACHAR* kAecSetPlanMedium = L"Plan Medium Detail (100)";
inline constexpr const ACHAR* kAecSetPlanLow = L"Plan Low Detail (200)";
inline constexpr const ACHAR* kAecConfigStandard = L"Standard";

// The base of every display representation. Filing: version Int16 and the soft pointer to
// the default display properties after the object's fields; DXF 100 "AecDbDispRep", 340 the
// default properties.
//
// Drawing: the framework (aecDrawThroughReps) calls preDraw, draw when preDraw answered 0, and
// postDraw. By default draw hands the entity, drawn through the older worldDraw-style draw
// below, to the stream as segments.
class AecDbDispRep : public AecDbDictRecord {
public:
    ACRX_DECLARE_MEMBERS(AecDbDispRep);
    // The class of the objects the rep draws (null: none).
    virtual AcRxClass* worksWith() const;
    // The name of the kind of view the rep is for; the class name by default.
    virtual void viewTypeDisplayName(std::wstring& name) const;
    // The class of the rep's display properties (AecDbDispProps by default).
    virtual AcRxClass* displayPropsClass() const;
    // The objects that may carry overrides of the rep for `object`, with a display name each:
    // the object and its style (when it has one).
    virtual void displayPropsLocations(AcDbObject* object, std::vector<AcDbObjectId>& ids,
                                       std::vector<std::wstring>& names) const;
    virtual Acad::ErrorStatus getGripPoints(AcDbEntity* entity, AcGePoint3dArray& points) const;
    virtual Acad::ErrorStatus moveGripPointsAt(AcDbEntity* entity, const AcDbIntArray& indices,
                                               const AcGeVector3d& offset);
    // Whether objects and styles may override the rep's properties (true).
    virtual bool allowsOverrides() const;
    virtual int preDraw(AecStreamAcad* stream, AecDispRepTData* data);
    virtual int draw(AecStreamAcad* stream, AecDispRepTData* data);
    virtual int postDraw(AecStreamAcad* stream, AecDispRepTData* data);
    // The class of the transient data the framework makes for a draw (AecDispRepTData).
    virtual AcRxClass* transientDataType() const;
    // The names of the components of the rep's standard properties, in order.
    virtual std::vector<std::wstring> standardComponents() const;
    // Whether the framework pushes the entity's coordinate system before preDraw (and pops it
    // after postDraw): by default for the reps of doors, windows and window assemblies
    // (classes derived from "AecDbOpenFiller" or "AecDbWindowAssembly").
    virtual bool drawsInObjectCoordinates() const;

    // Draws `entity` through the rep: by default as the entity draws itself.
    virtual Adesk::Boolean draw(AcGiWorldDraw* context, AcDbEntity* entity);

    // The rep's entry key in the drawing: the class name.
    std::wstring name() const;
    AcDbObjectId defaultDisplayProps() const;
    Acad::ErrorStatus setDefaultDisplayProps(AcDbObjectId propsId);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

protected:
    // An erased rep leaves every display set of its drawing.
    Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;

private:
    AcDbObjectId m_defaultProps;
};

// DXF: 100 "AecDbDispSet", 90 count, 330 rep per entry.
class AecDbDispSet : public AecDbDictRecord {
public:
    ACRX_DECLARE_MEMBERS(AecDbDispSet);
    int repCount() const;
    AcDbObjectId repAt(int index) const;
    bool contains(AcDbObjectId repId) const;
    // Appends the rep (write access); eDuplicateKey when the set holds it already.
    Acad::ErrorStatus addRep(AcDbObjectId repId);
    Acad::ErrorStatus removeRep(AcDbObjectId repId);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    std::vector<AcDbObjectId> m_reps;
};

// DXF: 100 "AecDbDispConfig", 340 default set, 1 and 3 the two further names, 290 flag, 90
// count, per entry 10 view direction and 340 set.
class AecDbDispConfig : public AecDbDictRecord {
public:
    ACRX_DECLARE_MEMBERS(AecDbDispConfig);
    struct Entry {
        AcGeVector3d viewDirection;
        AcDbObjectId setId;
    };
    const std::vector<Entry>& entries() const;
    // Sets the set of a view direction (replacing the entry of an equal direction).
    Acad::ErrorStatus setEntry(const AcGeVector3d& viewDirection, AcDbObjectId setId);
    Acad::ErrorStatus removeEntry(const AcGeVector3d& viewDirection);
    // The set for the view direction: the entry's, else the default set.
    AcDbObjectId setForView(const AcGeVector3d& viewDirection) const;
    AcDbObjectId defaultSet() const;
    Acad::ErrorStatus setDefaultSet(AcDbObjectId setId);
    const ACHAR* alternateName() const;
    Acad::ErrorStatus setAlternateName(const ACHAR* name);
    const ACHAR* transientName() const;
    Acad::ErrorStatus setTransientName(const ACHAR* name);
    bool flag() const;
    Acad::ErrorStatus setFlag(bool on);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    std::vector<Entry> m_entries;
    AcDbObjectId m_defaultSet;
    std::wstring m_alternateName, m_transientName;
    bool m_flag = false;
};

// Makes the standard content when the drawing has no display sets yet, and the rep objects of
// the registered views that are missing.
Acad::ErrorStatus aecEnsureStandardContent(AcDbDatabase* db);
// One rep object per registered view (made when missing).
Acad::ErrorStatus aecProvideViewReps(AcDbDatabase* db);

// The rep object of a rep class, made when missing and `create` is set.
Acad::ErrorStatus aecRepOfClass(AcDbDatabase* db, AcRxClass* repClass, AcDbObjectId& repId, bool create = true);
// The rep object of a rep class (made when missing) placed at the end of each of the three plan
// sets that does not hold it yet (sets the drawing lacks are left out).
Acad::ErrorStatus aecAddRepToPlanSets(AcDbDatabase* db, AcRxClass* repClass);
// The reps that work with objects of `objectClass` (or a parent of it), in manager order.
std::vector<AcDbObjectId> aecRepsFor(AcDbDatabase* db, AcRxClass* objectClass);

// Sets and configurations by name (names compare without regard to case).
Acad::ErrorStatus aecDisplaySetId(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& setId);
Acad::ErrorStatus aecDisplayConfigId(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& configId);
// Names in dictionary order.
std::vector<std::wstring> aecDisplaySetNames(AcDbDatabase* db);
std::vector<std::wstring> aecDisplayConfigNames(AcDbDatabase* db);
// Adds a new set or configuration under `name`; eDuplicateKey when the name is taken.
Acad::ErrorStatus aecAddDisplaySet(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& setId);
Acad::ErrorStatus aecAddDisplayConfig(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& configId);
// Renames a configuration (the current one stays current); eKeyNotFound, eDuplicateKey,
// eInvalidInput for an empty name.
Acad::ErrorStatus aecRenameDisplayConfig(AcDbDatabase* db, const ACHAR* oldName, const ACHAR* newName);
// Erases a configuration; eKeyNotFound; eInvalidInput for the current one.
Acad::ErrorStatus aecRemoveDisplayConfig(AcDbDatabase* db, const ACHAR* name);
// Renames a set (same rules as configurations; the id stays).
Acad::ErrorStatus aecRenameDisplaySet(AcDbDatabase* db, const ACHAR* oldName, const ACHAR* newName);
// Erases a set; the configuration entries (and default sets) that use it are dropped.
Acad::ErrorStatus aecRemoveDisplaySet(AcDbDatabase* db, const ACHAR* name);
// The rep of the drawing whose name (its entry key) equals `name` without regard to case.
Acad::ErrorStatus aecRepByName(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& repId);
// The set the current configuration uses for the top view (0,0,1).
Acad::ErrorStatus aecCurrentTopViewSet(AcDbDatabase* db, AcDbObjectId& setId);
// The reps of that set that work with `objectClass` (a class they work with, or one derived
// from it), in the set's order; empty when there is none.
std::vector<AcDbObjectId> aecCurrentTopViewReps(AcDbDatabase* db, const AcRxClass* objectClass);

// The current configuration's name; eKeyNotFound when the drawing has no setup.
Acad::ErrorStatus aecCurrentDisplayConfig(AcDbDatabase* db, std::wstring& name);
// Makes the configuration current; eKeyNotFound for an unknown name.
Acad::ErrorStatus aecSetCurrentDisplayConfig(AcDbDatabase* db, const ACHAR* name);

// Draws entities through the reps of a display set that work with their class and keeps the 3D
// line segments drawn, in order.
class AecRecordingContext {
public:
    AecRecordingContext(AcDbDatabase* db, AcDbObjectId setId);
    ~AecRecordingContext();
    AecRecordingContext(const AecRecordingContext&) = delete;
    AecRecordingContext& operator=(const AecRecordingContext&) = delete;

    // The number of reps that drew the entity.
    int draw(AcDbEntity* entity);
    const std::vector<std::pair<AcGePoint3d, AcGePoint3d>>& segments() const { return m_segments; }
    void clear() { m_segments.clear(); }

private:
    AcDbDatabase* m_db;
    AcDbObjectId m_setId;
    std::vector<std::pair<AcGePoint3d, AcGePoint3d>> m_segments;
};
