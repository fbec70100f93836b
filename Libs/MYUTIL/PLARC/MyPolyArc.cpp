/*
 * The centre is found without trigonometry here: the arc's middle point gives two chords, and the
 * lines mittelsenkrechte makes for them are intersected. read_pl_math reads the segment into its
 * caller's variables, and get_centerp then reads it again into the module-wide scratch, so two
 * calls must not overlap.
 */
#include "MyPolyArc.h"

#include "BogPolyElement.h"
#include "MyEntityAccess.h"
#include "PDB_Error.h"
#include "acutgeom.h"
#include "detail/ZubCheck.h"

namespace {

// Module-wide scratch of get_centerp, as the element model keeps it.
struct Scratch {
    ads_point start, end, middle;
    ads_point bisector1[2], bisector2[2];
    double thickness = 0.0, bulge = 0.0;
};
Scratch scratch;

}  // namespace

int get_centerp(const ads_name ent, ads_point centre) {
    int type = EED_NO_TYPE;
    if (!ZUB_CHECK(get_TYPE(ent, &type) == RTNORM) || type != EED_POLYLINE) return RTERROR;
    if (read_pl_first_segment(ent, scratch.start, scratch.end, &scratch.thickness, &scratch.bulge) != RTNORM)
        return RTERROR;
    middle_of_arc(scratch.start, scratch.end, scratch.middle, scratch.bulge);
    mittelsenkrechte(scratch.start, scratch.middle, scratch.bisector1[0], scratch.bisector1[1]);
    mittelsenkrechte(scratch.middle, scratch.end, scratch.bisector2[0], scratch.bisector2[1]);
    // The 0 makes acdbInters treat both bisectors as endless lines, so a crossing beyond the
    // computed points counts too.
    return acdbInters(scratch.bisector1[0], scratch.bisector1[1], scratch.bisector2[0], scratch.bisector2[1], 0, centre);
}

int read_pl_math(const ads_name ent, ads_point start, ads_point end, ads_point centre, double* radius, double* bulge) {
    double thickness = 0.0;
    if (!ZUB_CHECK(read_pl_first_segment(ent, start, end, &thickness, bulge) == RTNORM)) return RTERROR;
    if (!ZUB_CHECK(get_centerp(ent, centre) == RTNORM)) return RTERROR;
    *radius = acutDistance(centre, start);
    return RTNORM;
}
