/*
 * Gathers what the label of a window assembly needs and hands it to DrawOpeningLabel. The entity
 * and label properties come from the drawing data; the installation values and formulas come from
 * carrier representations kept in the label cache. windowLabelInput turns these into the label
 * input, which draw then completes with the stream, scale and units. The classes for the plot
 * scales derive from the base class and are defined with 50, 100 and 200.
 */
#include "ArchAssemblyDispRepPlan.h"


#include "ArchFormeln.h"
#include "ArchInsertDisp.h"
#include "ArchOpeningLabelDraw.h"
#include "LabelCache.h"

TUNDREL_DEFINE_CLASS(ArchAssemblyDispRepPlan, AecDbDispRepWindowAssemblyPlan, ARCH_DISP_REP_ASSEMBLY_PLAN)
TUNDREL_DEFINE_CLASS(ArchAssemblyDispRepPlan50, ArchAssemblyDispRepPlan, ARCH_DISP_REP_ASSEMBLY_PLAN_50)
TUNDREL_DEFINE_CLASS(ArchAssemblyDispRepPlan100, ArchAssemblyDispRepPlan, ARCH_DISP_REP_ASSEMBLY_PLAN_100)
TUNDREL_DEFINE_CLASS(ArchAssemblyDispRepPlan200, ArchAssemblyDispRepPlan, ARCH_DISP_REP_ASSEMBLY_PLAN_200)

void ArchAssemblyDispRepPlan::viewTypeDisplayName(std::wstring& name) const { name = tundrelText(30).GetString(); }

int ArchAssemblyDispRepPlan::draw(AecStreamAcad* stream, AecDispRepTData* data) {
    using namespace archplan;
    if (data == nullptr) return 0;
    auto* assembly = AecDbWindowAssembly::cast(data->entity());
    if (assembly == nullptr || !prepareDrawing(assembly->database())) return 0;
    auto* props = ArchOpLabelDispProps::cast(data->displayProps());
    if (props == nullptr) return 0;
    AcDbDatabase* db = assembly->database();
    TundrelLabelCache& cache = labelCache();
    // Index 2 goes with the kind 2 set below; the door representation uses 1 for both.
    const BDP_Settings& settings = cache.settings[2];

    // Must come before the two propsInForce calls, which use the cache fields passed here.
    lookUpCarrierReps(db, AecDbWindowAssembly::desc(), cache.assemblyInsertRep, &cache.assemblyFormulaRep);
    auto values = heldOpen(static_cast<ArchAssemblyInsertDispProps*>(
        propsInForce(cache.assemblyInsertRep, assembly, data->style(), ArchAssemblyInsertDispProps::desc())));
    auto formulas = heldOpen(static_cast<ArchFormelnDispProps*>(
        propsInForce(cache.assemblyFormulaRep, assembly, data->style(), ArchFormelnDispProps::desc())));
    // Both are dereferenced below, so without either of them no label is drawn.
    if (!values || !formulas) return 0;

    // Unlike the values and formulas, the set is not required here: its object is passed on
    // unchecked.
    auto set = heldOpen(openLabelSet(*props, settings, assembly));
    ArchLabelInput in = windowLabelInput(*values, values->m_dValue8, *formulas, *props, settings, set.object(),
                                         assembly->width(), assembly->height(), true);
    // Everything needed from these two is in the input by now, so they are closed before drawing
    // starts. The set stays held until draw returns.
    values.close();
    formulas.close();
    in.rep = this;
    in.stream = stream;
    in.assembly = assembly;
    in.scale = m_dScale;
    // With 1 unit per millimetre this is 1 / 1000 = 0.001; with 0.001 units per millimetre, a
    // drawing in metres, it is 1.
    in.metresPerUnit = 1.0 / (cache.unitsPerMillimetre * 1000.0);
    in.kind = 2;
    return DrawOpeningLabel(in);
}

ARCH_DEFINE_PLAN_REP_GRIPS(ArchAssemblyDispRepPlan)

TUNDREL_DEFINE_REP_NAMING(ArchAssemblyDispRepPlan50, 28, ArchAssemblyLabelDispProps50)
TUNDREL_DEFINE_REP_NAMING(ArchAssemblyDispRepPlan100, 30, ArchAssemblyLabelDispProps100)
TUNDREL_DEFINE_REP_NAMING(ArchAssemblyDispRepPlan200, 32, ArchAssemblyLabelDispProps200)
ARCH_DEFINE_SCALE_PLAN_DRAW(ArchAssemblyDispRepPlan50, ArchAssemblyDispRepPlan, 50.0)
ARCH_DEFINE_SCALE_PLAN_DRAW(ArchAssemblyDispRepPlan100, ArchAssemblyDispRepPlan, 100.0)
ARCH_DEFINE_SCALE_PLAN_DRAW(ArchAssemblyDispRepPlan200, ArchAssemblyDispRepPlan, 200.0)
