#include "PbPolylineStations.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "PbAllgem.h"
#include "PbElementGeometry.h"
#include "PbEntityKinds.h"
#include "PbObjectChange.h"
#include "PbPointPredicates.h"
#include "PbPolyline.h"
#include "PbPolylineEdit.h"
#include "PbSets.h"
#include "acutgeom.h"
#include "detail/ZubCheck.h"

namespace {

constexpr double kTol = 1e-5;

bool isArc(double bulge) { return std::fabs(bulge) > kTol; }

double planDistance(const ads_point a, const ads_point b) { return std::hypot(b[0] - a[0], b[1] - a[1]); }

// The segment list of the polyline, freed with the holder.
struct Plines {
    LISTE_PLINE* head = nullptr;
    Plines() = default;
    Plines(const Plines&) = delete;
    Plines& operator=(const Plines&) = delete;
    ~Plines() { pb_release_liste_pline(&head); }
    const LISTE_PLINE* find(const ads_name ent, int number) {
        if (pb_get_data_pline(ent, &head) != RTNORM) return nullptr;
        for (const LISTE_PLINE* p = head; p != nullptr; p = p->next)
            if (p->number == number) return p;
        return nullptr;
    }
};

void copy(const ads_point from, ads_point to) { pb_copy_point_p(from, to); }

}  // namespace

int pb_get_mitpkt_segment(const ads_point start, const ads_point end, double bulge, ads_point point) {
    if (!isArc(bulge)) {
        for (int i = 0; i < 3; ++i) point[i] = (start[i] + end[i]) / 2.0;
        return 1;
    }
    ads_point centre;
    double radius = 0.0;
    if (pb_get_mp_rad_of_polyarc_p(start, end, bulge, centre, &radius) != RTNORM) return 0;
    const double half = 2.0 * std::atan(bulge);  // half the included angle, signed
    acutPolar(centre, acutAngle(centre, start) + half, radius, point);
    point[2] = start[2];
    return 1;
}

int pb_get_data_pline(const ads_name ent, LISTE_PLINE** head) {
    pb::Segments segments;
    if (!ZUB_CHECK(segments.read(ent))) return RTERROR;
    LISTE_PLINE* first = nullptr;
    LISTE_PLINE** tail = &first;
    double station = 0.0;
    int number = 0;
    for (const struct_poly* s = segments.head; s != nullptr; s = s->next) {
        auto* rec = static_cast<LISTE_PLINE*>(std::calloc(1, sizeof(LISTE_PLINE)));
        if (!ZUB_CHECK(rec != nullptr) || !ZUB_CHECK(pb_get_mitpkt_segment(s->start, s->end, s->bulge, rec->middlePoint))) {
            std::free(rec);
            pb_release_liste_pline(&first);
            return RTERROR;
        }
        copy(s->start, rec->start);
        copy(s->end, rec->end);
        rec->number = ++number;
        rec->bulge = s->bulge;
        rec->length = s->length;
        rec->middleStation = station + s->length / 2.0;
        station += s->length;
        rec->endStation = station;
        *tail = rec;
        tail = &rec->next;
    }
    pb_release_liste_pline(head);
    *head = first;
    return RTNORM;
}

int pb_release_liste_pline(LISTE_PLINE** head) {
    while (*head != nullptr) {
        LISTE_PLINE* next = (*head)->next;
        std::free(*head);
        *head = next;
    }
    return RTNORM;
}

int pb_get_typ_segment_pline(const ads_name ent, int number, int* kind) {
    Plines list;
    const LISTE_PLINE* p = list.find(ent, number);
    *kind = p != nullptr && isArc(p->bulge) ? 1 : 0;
    return RTNORM;
}

int pb_get_endlg_segment_pline(const ads_name ent, int number, double* station) {
    Plines list;
    const LISTE_PLINE* p = list.find(ent, number);
    *station = p != nullptr ? p->endStation : 0.0;
    return RTNORM;
}

int pb_get_mitlg_segment_pline(const ads_name ent, int number, double* station) {
    Plines list;
    const LISTE_PLINE* p = list.find(ent, number);
    *station = p != nullptr ? p->middleStation : 0.0;
    return RTNORM;
}

int pb_get_stapkt_segment_pline(const ads_name ent, int number, ads_point point) {
    Plines list;
    if (const LISTE_PLINE* p = list.find(ent, number)) copy(p->start, point);
    return RTNORM;
}

int pb_get_endpkt_segment_pline(const ads_name ent, int number, ads_point point) {
    Plines list;
    if (const LISTE_PLINE* p = list.find(ent, number)) copy(p->end, point);
    return RTNORM;
}

int pb_get_mitpkt_segment_pline(const ads_name ent, int number, ads_point point) {
    Plines list;
    if (const LISTE_PLINE* p = list.find(ent, number)) copy(p->middlePoint, point);
    return RTNORM;
}

int pb_get_dist_from_point_poly(const ads_name ent, const ads_point point, double* station, int* number) {
    *station = 0.0;
    *number = 0;
    Plines list;
    if (pb_get_data_pline(ent, &list.head) != RTNORM) return RTERROR;
    for (const LISTE_PLINE* p = list.head; p != nullptr; p = p->next) {
        ++*number;
        if (!isArc(p->bulge)) {
            if (pb_point_lies_on_line(p->start, p->end, point) == RTNORM) {
                *station += planDistance(p->start, point);
                return RTNORM;
            }
            *station += planDistance(p->start, p->end);
            continue;
        }
        ads_point centre;
        double radius = 0.0, along = 0.0;
        if (pb_get_mp_rad_of_polyarc_p(p->start, p->end, p->bulge, centre, &radius) == RTNORM &&
            pb_point_lies_on_polyarc(p->start, p->end, radius, centre, p->bulge, point) == RTNORM &&
            pb_get_dist_point_arcstart(p->start, p->end, radius, centre, p->bulge, point, &along) == RTNORM) {
            *station += along;
            return RTNORM;
        }
        *station += p->length;
    }
    return RTNORM;
}

int pb_get_point_on_arc(const ads_point start, const ads_point end, double radius, const ads_point centre,
                        double bulge, ads_point point, double length) {
    return pb_get_point_arc_through_dist_arcstart(start, end, radius, centre, bulge, point, length);
}

int pb_get_point_on_poli(const ads_name ent, ads_point point, ads_point second, double station, int* number) {
    *number = 0;
    pb::Segments segments;
    if (!segments.read(ent)) return RTERROR;
    double sum = 0.0;
    for (const struct_poly* s = segments.head; s != nullptr; s = s->next) {
        const double previous = sum;
        sum += s->length;
        ++*number;
        if (sum + kTol <= station) continue;
        if (isArc(s->bulge)) {
            ads_point centre;
            double radius = 0.0;
            if (pb_get_mp_rad_of_polyarc_p(s->start, s->end, s->bulge, centre, &radius) != RTNORM) return RTERROR;
            pb_get_point_on_arc(s->start, s->end, radius, centre, s->bulge, point, station - previous);
            copy(centre, second);
        } else {
            const double w = acutAngle(s->end, s->start);
            acutPolar(s->end, w, sum - station, point);
            acutPolar(point, w + M_PI / 2.0, 0.2, second);
        }
        return RTNORM;
    }
    return RTERROR;
}

int pb_get_bulge_of_arc_new(const ads_point a, const ads_point b, const ads_point centre, double radius, double* bulge,
                            const ads_point m) {
    const double h = planDistance(a, b) / 2.0;
    const double d = std::fabs(radius - h) > kTol ? std::sqrt(std::fmax(radius * radius - h * h, 0.0)) : 0.0;
    const ads_point withCentre[3] = {{a[0], a[1], 0}, {b[0], b[1], 0}, {centre[0], centre[1], 0}};
    const ads_point withMiddle[3] = {{a[0], a[1], 0}, {b[0], b[1], 0}, {m[0], m[1], 0}};
    int o1 = 0, o2 = 0;
    double area = 0.0;
    pb_get_area_gauss(withCentre, 3, &o1, &area);
    pb_get_area_gauss(withMiddle, 3, &o2, &area);
    const double sagitta = o1 == o2 ? radius + d : radius - d;
    *bulge = h > 0.0 ? std::fabs(sagitta / h) : 0.0;
    return RTNORM;
}

double pb_pow(double x, int n) {
    double result = 1.0, factor = x;
    for (unsigned k = static_cast<unsigned>(std::abs(n)); k != 0; k >>= 1) {
        if ((k & 1) != 0) result *= factor;
        factor *= factor;
    }
    return n < 0 ? 1.0 / result : result;
}

int pb_reverse_elem(const ads_name ent) {
    const int kind = pb_get_el_of_enti(ent);
    if (kind == PB_LINE) {
        ads_point start, end;
        if (pb_get_points_elem(ent, start, end) != RTNORM) return RTERROR;
        return pb_change_startpoint_line(ent, end) == RTNORM && pb_change_endpoint_line(ent, start) == RTNORM
                   ? RTNORM
                   : RTERROR;
    }
    if (kind == PB_POLYLINE || kind == PB_LWPOLYLINE) return pb_reverse_poly(ent) == RTNORM ? RTNORM : RTERROR;
    return RTNORM;
}

int pb_check_dir_elems(ads_name first, const ads_name set) {
    std::vector<pb::Member> members;
    if (!pb::membersOf(set, members)) return RTERROR;
    for (const pb::Member& x : members) {
        ads_point e1, e2, x1, x2;
        if (pb_get_points_elem(first, e1, e2) == RTNORM && pb_get_points_elem(x.n, x1, x2) == RTNORM) {
            if (pb_points_equal(e1, x1) == RTNORM) pb_reverse_elem(x.n);
            if (pb_points_equal(e2, x2) == RTNORM) pb_reverse_elem(x.n);
        }
        pb_copy_entity_p(x.n, first);
    }
    return RTNORM;
}
