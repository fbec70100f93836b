// The host's AUDIT and LIST.
//   AUDIT  asks whether to fix, runs every object's audit (in handle order) with one
//          AcDbAuditInfo, prints the audit lines the objects gave and the counts.
//   LIST   prints each selected entity's kind, layer, space and handle, the data of the
//          common entity kinds, and then what the entity's own list() prints.
#include <memory>

#include "AcDbArc.h"
#include "AcDbAuditInfo.h"
#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcDbText.h"
#include "aced/output.h"
#include "command_exec_edit.h"
#include "edit_common.h"
#include "geom_number.h"
#include "ss_select.h"

namespace aced::detail {

namespace {

using edit::recordName;

// The body is a coroutine: it is suspended only at the question about fixing, and everything after
// the answer runs through to the end in one go.
class AuditCommand : public FlowCommand {
    Flow<Step> body() override {
        const HostReply r = co_await prompt(HostRequest::Kind::Keyword, L"\nFix any errors detected? [Yes/No] <N>: ",
                                            L"Yes No _ Yes No");
        // Fixing is on only when the keyword Yes came back. No, plain Enter and every other kind
        // of reply leave the audit report-only.
        AcDbAuditInfo info(r.kind == HostReply::Kind::Keyword && r.text == L"Yes");
        AcDbDatabase* db = edit::drawing();
        output::write(L"\nAuditing Header\n\nAuditing Tables\n\nAuditing Entities Pass 1\n");
        int audited = 0;
        // The seed is read once, before the loop, so objects that an audit adds while it repairs
        // something do not lengthen the walk. The seed itself is not visited: with a seed of 32
        // the handles tried are 1 to 31.
        const Adesk::UInt64 seed = db->handseed();
        for (Adesk::UInt64 h = 1; h < seed; ++h) {
            AcDbObjectId id;
            // Handles need not be in use without gaps. The false argument asks for existing
            // objects only, so an unused handle is skipped instead of getting an id, and erased
            // objects are passed over too.
            if (db->getAcDbObjectId(id, false, AcDbHandle(h)) != Acad::eOk || id.isNull() || id.isErased()) continue;
            AcDbObject* obj = nullptr;
            // Objects are opened for write only when fixes were asked for, so a report-only run
            // does not ask for write access. An object that cannot be opened is skipped and not
            // counted as audited.
            if (acdbOpenAcDbObject(obj, id, info.fixErrors() ? AcDb::kForWrite : AcDb::kForRead) != Acad::eOk) continue;
            obj->audit(&info);
            obj->close();
            ++audited;
        }
        std::wstring lines = info.lines();
        if (!lines.empty()) {
            // The last character of the collected lines is dropped before printing. The test for
            // an empty string has to come first, because pop_back on an empty string is undefined.
            lines.pop_back();
            output::write(L"\n" + lines);
        }
        output::write(L"\nPass 1 " + std::to_wstring(audited) + L"     objects audited");
        output::write(L"\nTotal errors found " + std::to_wstring(info.numErrors()) + L" fixed " + std::to_wstring(info.numFixes()));
        // The hint is given only after a report-only run that left errors open. When fixing was
        // on, answering Yes again would be no new advice.
        if (info.numErrors() > info.numFixes() && !info.fixErrors())
            output::write(L"\nErrors are not fixed: run AUDIT again and answer Yes to fix them.");
        co_return Step::Done;
    }
};

std::wstring pointText(const AcGePoint3d& p) {
    return L"X=" + formatFixed(p.x, 4) + L"  Y=" + formatFixed(p.y, 4) + L"  Z=" + formatFixed(p.z, 4);
}

std::wstring number(double v) { return formatFixed(v, 4); }

// Appends to out and prints nothing itself. The first cast that succeeds decides the form, and an
// entity of none of these kinds adds no lines, so its listing has just the header and what its own
// list() prints.
void listData(const AcDbEntity& ent, std::wstring& out) {
    const std::wstring pad = L"\n                  ";
    if (auto* line = AcDbLine::cast(&ent)) {
        out += pad + L"from point, " + pointText(line->startPoint());
        out += pad + L"to point,   " + pointText(line->endPoint());
        // The length is the distance in space, so Z counts: from 0,0,0 to 3,4,12 it is 13, not 5.
        out += pad + L"Length = " + number(line->startPoint().distanceTo(line->endPoint()));
    } else if (auto* arc = AcDbArc::cast(&ent)) {
        out += pad + L"center point, " + pointText(arc->center());
        out += pad + L"radius " + number(arc->radius());
        // Arc angles are held in radians and shown in degrees: a start angle of pi/2 is listed as
        // 90.
        out += pad + L"start angle " + number(arc->startAngle() * 180 / 3.14159265358979323846);
        out += pad + L"end angle " + number(arc->endAngle() * 180 / 3.14159265358979323846);
    } else if (auto* circle = AcDbCircle::cast(&ent)) {
        out += pad + L"center point, " + pointText(circle->center());
        out += pad + L"radius " + number(circle->radius());
        out += pad + L"circumference " + number(circle->circumference());
    } else if (auto* pl = AcDbPolyline::cast(&ent)) {
        out += pad + (pl->isClosed() ? L"Closed" : L"Open");
        double area = 0.0;
        // The area line is left out when the polyline cannot give an area, rather than showing the
        // 0.0 it was set to.
        if (pl->getArea(area) == Acad::eOk) out += pad + L"area " + number(area);
        for (unsigned int i = 0; i < pl->numVerts(); ++i) {
            AcGePoint3d p;
            pl->getPointAt(i, p);
            out += pad + L"at point  " + pointText(p);
        }
    } else if (auto* text = AcDbText::cast(&ent)) {
        out += pad + L"Text " + std::wstring(text->textStringConst());
        out += pad + L"start point, " + pointText(text->position());
        out += pad + L"height " + number(text->height());
    } else if (auto* ref = AcDbBlockReference::cast(&ent)) {
        out += pad + L"Block Name: \"" + recordName(ref->blockTableRecord()) + L"\"";
        out += pad + L"at point, " + pointText(ref->position());
    }
}

class ListCommand : public FlowCommand {
    Flow<Step> body() override {
        const auto sel = co_await ss::selectForCommand();
        AcDbDatabase* db = edit::drawing();
        for (AcDbObjectId id : sel.ids) {
            AcDbEntity* ent = nullptr;
            if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk) continue;
            std::wstring kind = ent->isA()->dxfName();
            // A class without a DXF name is listed under its class name, so the kind is not left
            // blank.
            if (kind.empty()) kind = ent->isA()->name();
            // A 64-bit handle has at most 16 hexadecimal digits, and the seventeenth place is for
            // the terminating null.
            ACHAR hex[17] = L"";
            id.handle().getIntoAsciiBuffer(hex, 17);
            std::wstring out = L"\n\n                  " + kind + L"    Layer: \"" + recordName(ent->layerId()) + L"\"";
            out += L"\n                            Space: " +
                   std::wstring(ent->ownerId() == db->modelSpaceId() ? L"Model space" : L"Paper space");
            out += L"\n                   Handle = " + std::wstring(hex);
            listData(*ent, out);
            output::write(out);
            // The header and data must be written before this call, since list() prints directly
            // and its lines would otherwise come first.
            ent->list();  // what the entity's class adds
            ent->close();
        }
        co_return Step::Done;
    }
};

}  // namespace

// The name is compared exactly, in upper case. A null result means that it is neither of the two
// commands.
std::unique_ptr<HostCommand> makeQueryCommand(const std::wstring& name) {
    if (name == L"AUDIT") return std::make_unique<AuditCommand>();
    if (name == L"LIST") return std::make_unique<ListCommand>();
    return nullptr;
}

}  // namespace aced::detail
