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
    const BDP_Settings& settings = cache.settings[2];

    lookUpCarrierReps(db, AecDbWindowAssembly::desc(), cache.assemblyInsertRep, &cache.assemblyFormulaRep);
    Opened<ArchAssemblyInsertDispProps> values(static_cast<ArchAssemblyInsertDispProps*>(
        propsInForce(cache.assemblyInsertRep, assembly, data->style(), ArchAssemblyInsertDispProps::desc())));
    Opened<ArchFormelnDispProps> formulas(static_cast<ArchFormelnDispProps*>(
        propsInForce(cache.assemblyFormulaRep, assembly, data->style(), ArchFormelnDispProps::desc())));
    if (!values || !formulas) return 0;

    Opened<AecDbPropertySet> set(openLabelSet(*props, settings, assembly));
    const double v[12] = {0.0,
                          values->m_dValue1, values->m_dValue2, values->m_dValue3, values->m_dValue4, values->m_dValue5,
                          values->m_dValue6, values->m_dValue7, values->m_dValue8, values->m_dValue9,
                          values->m_dValue10, values->m_dValue11};
    const bool showFireClass = values->m_bShowFireClass != 0;
    const std::wstring fireText = showFireClass ? fireClassText(settings, set.get(), values->m_cStrFireClass) : std::wstring();
    values.reset();
    double F[4];
    for (int category = 0; category < 4; ++category) F[category] = formulas->selectedValue(category, v);
    formulas.reset();

    const double B = assembly->width(), H = assembly->height();
    SizedLabel sized = windowLabelSizes(*props, settings, set.get(), B, H, v, F, true);

    ArchLabelInput in;
    in.rep = this;
    in.stream = stream;
    in.props = props;
    in.scale = m_dScale;
    in.width = sized.width.number;
    in.height = sized.height.number;
    in.metresPerUnit = 1.0 / (cache.unitsPerMillimetre * 1000.0);
    in.finishedSillOffset = sized.finishedSillOffset;
    in.rawSillOffset = sized.rawSillOffset;
    in.lintelOffset = v[11];
    in.kind = 2;
    in.hasFireClass = showFireClass;
    in.fireClassText = fireText;
    in.assembly = assembly;
    in.propertySetData = set.get();
    in.widthIsText = sized.widthRead && sized.width.isText;
    in.heightIsText = sized.heightRead && sized.height.isText;
    in.widthText = sized.width.text;
    in.heightText = sized.height.text;
    return DrawOpeningLabel(in);
}

TUNDREL_DEFINE_REP_NAMING(ArchAssemblyDispRepPlan50, 28, ArchAssemblyLabelDispProps50)
TUNDREL_DEFINE_REP_NAMING(ArchAssemblyDispRepPlan100, 30, ArchAssemblyLabelDispProps100)
TUNDREL_DEFINE_REP_NAMING(ArchAssemblyDispRepPlan200, 32, ArchAssemblyLabelDispProps200)
ARCH_DEFINE_SCALE_PLAN_DRAW(ArchAssemblyDispRepPlan50, ArchAssemblyDispRepPlan, 50.0)
ARCH_DEFINE_SCALE_PLAN_DRAW(ArchAssemblyDispRepPlan100, ArchAssemblyDispRepPlan, 100.0)
ARCH_DEFINE_SCALE_PLAN_DRAW(ArchAssemblyDispRepPlan200, ArchAssemblyDispRepPlan, 200.0)
