/*
 * Draws window labels in plan. The sizes come from the window and its display data, the insert and
 * formula properties in force and the label settings cached for the drawing, and they reach
 * DrawOpeningLabel together in one ArchLabelInput. A window with a second part is labelled twice
 * from that same input, with the width and the second-part fields changed in between.
 * prepareDrawing has to run before the cache is used, because it refills the cache when the
 * drawing changes.
 */
#include "ArchWindowDispRepPlan.h"

#include <cmath>
#include <numbers>

#include "ArchFormeln.h"
#include "ArchInsertDisp.h"
#include "ArchOpeningLabelDraw.h"
#include "LabelCache.h"

TUNDREL_DEFINE_CLASS(ArchWindowDispRepPlan, AecDbDispRepWindowPlan, ARCH_DISP_REP_WINDOW_PLAN)
TUNDREL_DEFINE_CLASS(ArchWindowDispRepPlan50, ArchWindowDispRepPlan, ARCH_DISP_REP_WINDOW_PLAN_50)
TUNDREL_DEFINE_CLASS(ArchWindowDispRepPlan100, ArchWindowDispRepPlan, ARCH_DISP_REP_WINDOW_PLAN_100)
TUNDREL_DEFINE_CLASS(ArchWindowDispRepPlan200, ArchWindowDispRepPlan, ARCH_DISP_REP_WINDOW_PLAN_200)

void ArchWindowDispRepPlan::viewTypeDisplayName(std::wstring& name) const { name = tundrelText(4).GetString(); }

int ArchWindowDispRepPlan::draw(AecStreamAcad* stream, AecDispRepTData* data) {
    using namespace archplan;
    if (data == nullptr) return 0;
    auto* window = AecDbWindow::cast(data->entity());
    if (window == nullptr) return 0;
    const AecWindowDisplayData display = data->windowDisplayData() != nullptr ? *data->windowDisplayData() : AecWindowDisplayData{};
    const bool secondPart = display.hasSecondPart;
    const AecWindowSecondPart& part = display.secondPart;
    // The cosine of the angle plus 90 degrees is minus the sine of the angle, so a length of 100
    // at -30 degrees gives 50, and an angle of 0 gives 0.
    const double O = part.length * std::cos(part.angle + std::numbers::pi / 2.0);
    AcDbDatabase* db = window->database();
    // A unit factor of zero is turned away here, which keeps the division for metresPerUnit below
    // defined.
    if (!prepareDrawing(db)) return 0;
    auto* props = ArchOpLabelDispProps::cast(data->displayProps());
    if (props == nullptr) return 0;
    TundrelLabelCache& cache = labelCache();
    const BDP_Settings& settings = cache.settings[0];

    lookUpCarrierReps(db, AecDbWindow::desc(), cache.windowInsertRep, &cache.windowFormulaRep);
    auto values = heldOpen(static_cast<ArchWindowInsertDispProps*>(
        propsInForce(cache.windowInsertRep, window, data->style(), ArchWindowInsertDispProps::desc())));
    auto formulas = heldOpen(static_cast<ArchFormelnDispProps*>(
        propsInForce(cache.windowFormulaRep, window, data->style(), ArchFormelnDispProps::desc())));
    if (!values || !formulas) return 0;

    auto set = heldOpen(openLabelSet(*props, settings, window));
    ArchLabelInput in = windowLabelInput(*values, display.frameWidth, *formulas, *props, settings, set.object(),
                                         window->width(), window->height(), false);
    // Both property objects are closed once the input is built, while the property set in `set`
    // stays open until draw returns.
    values.close();
    formulas.close();
    if (secondPart) in.width = part.firstWidth + O;
    in.rep = this;
    in.stream = stream;
    in.opening = window;
    in.scale = m_dScale;
    in.frameDepth = display.frameDepth;
    // With 1 unit per millimetre this is 0.001; with 0.001 units per millimetre, a drawing in
    // metres, it is 1.
    in.metresPerUnit = 1.0 / (cache.unitsPerMillimetre * 1000.0);
    in.kind = 0;
    in.usePassedWidth = secondPart;
    int result = DrawOpeningLabel(in);
    if (secondPart) {
        // Everything not set again here carries over from the first label, and the result of this
        // second call is the one returned.
        in.width = part.secondWidth + O;
        in.secondLabel = true;
        in.secondAngle = part.angle;
        in.secondShift = part.firstWidth + O;
        result = DrawOpeningLabel(in);
    }
    return result;
}

ARCH_DEFINE_PLAN_REP_GRIPS(ArchWindowDispRepPlan)

TUNDREL_DEFINE_REP_NAMING(ArchWindowDispRepPlan50, 6, ArchWinLabelDispProps50)
TUNDREL_DEFINE_REP_NAMING(ArchWindowDispRepPlan100, 4, ArchWinLabelDispProps100)
TUNDREL_DEFINE_REP_NAMING(ArchWindowDispRepPlan200, 58113, ArchWinLabelDispProps200)
ARCH_DEFINE_SCALE_PLAN_DRAW(ArchWindowDispRepPlan50, ArchWindowDispRepPlan, 50.0)
ARCH_DEFINE_SCALE_PLAN_DRAW(ArchWindowDispRepPlan100, ArchWindowDispRepPlan, 100.0)
ARCH_DEFINE_SCALE_PLAN_DRAW(ArchWindowDispRepPlan200, ArchWindowDispRepPlan, 200.0)
