// The host's EXPLODE, CHPROP and CHANGE (its Properties option) on a selection.
#include <memory>

#include "AcDbBlockReference.h"
#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbLayerTable.h"
#include "AcDbLinetypeTable.h"
#include "aced/output.h"
#include "acedinput.h"
#include "aced/picks.h"
#include "win/text.h"
#include "command_exec_edit.h"
#include "edit_common.h"
#include "geom_number.h"
#include "ss_select.h"

namespace aced::detail {

namespace {

// Replaces one entity by the entities of its explode in the block that owns it. False when it
// does not explode.
bool explodeOne(AcDbObjectId id) {
    // Reading is enough here, since explode leaves the source entity as it is and hands back new
    // entities in parts. The original goes only at the end, once its replacements are in the
    // drawing.
    AcDbEntity* ent = nullptr;
    if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk) return false;
    AcDbVoidPtrArray parts;
    const Acad::ErrorStatus es = ent->explode(parts);
    // The owner is read while the entity is still open, because ent must not be used after close.
    const AcDbObjectId owner = ent->ownerId();
    ent->close();
    if (es != Acad::eOk || parts.length() == 0) {
        // Parts delivered along with an error belong to no database yet, so they are freed here.
        for (int i = 0; i < parts.length(); ++i) delete static_cast<AcDbEntity*>(parts[i]);
        return false;
    }
    // The parts go to the block that held the original, which need not be the current space. From
    // here on they are no longer this function's to delete.
    for (int i = 0; i < parts.length(); ++i) edit::appendToSpace(static_cast<AcDbEntity*>(parts[i]), owner);
    edit::eraseEach(std::vector<AcDbObjectId>(1, id));
    return true;
}

class ExplodeCommand : public FlowCommand {
    Flow<Step> body() override {
        const auto sel = co_await ss::selectForCommand();
        int refused = 0;
        for (AcDbObjectId id : sel.ids)
            if (!explodeOne(id)) ++refused;
        // One total is written after the loop, and nothing when each entity exploded or the
        // selection was empty.
        if (refused > 0) output::write(L"\n" + std::to_wstring(refused) + L" could not be exploded.");
        co_return Step::Done;
    }
};

// Opens each entity for write and applies the change.
template <class Change>
void changeEach(const std::vector<AcDbObjectId>& ids, Change change) {
    for (AcDbObjectId id : ids) {
        AcDbEntity* ent = nullptr;
        // An entity that cannot be opened for write is skipped without a message, and the rest are
        // still changed.
        if (acdbOpenAcDbEntity(ent, id, AcDb::kForWrite) != Acad::eOk) continue;
        // A refused change is cancelled rather than closed, which undoes whatever the write open
        // had altered on that entity.
        if (change(*ent) == Acad::eOk)
            ent->close();
        else
            ent->cancel();
    }
}

// The property loop of CHPROP and of CHANGE's Properties: until Enter.
Flow<void> changeProperties(const std::vector<AcDbObjectId>& ids, bool elevation) {
    const std::wstring question = elevation ? L"\nEnter property to change [Color/Elev/LAyer/LType/ltScale]: "
                                          : L"\nEnter property to change [Color/LAyer/LType/ltScale]: ";
    // The names before the underscore are what the user types, with the capitals as the shortest
    // form (LA, LT, S). Those after it are what the reply carries, so they must match the
    // comparisons below letter for letter.
    const std::wstring keywords = elevation ? L"Color Elev LAyer LType ltScale _ Color Elev LAyer LType ltScale"
                                            : L"Color LAyer LType ltScale _ Color LAyer LType ltScale";
    AcDbDatabase* db = edit::drawing();
    for (;;) {
        const HostReply k = co_await prompt(HostRequest::Kind::Keyword, question, keywords);
        if (k.kind != HostReply::Kind::Keyword) break;
        if (k.text == L"Color") {
            const HostReply c = co_await prompt(HostRequest::Kind::Text, L"\nEnter new color <BYLAYER>: ");
            // 256 is the color index for BYLAYER and 0 the one for BYBLOCK. Enter, or BYLAYER in
            // any case, leaves 256 in place.
            int index = 256;
            if (c.kind == HostReply::Kind::Value) {
                if (win::equalNoCase(c.text, L"BYBLOCK")) {
                    index = 0;
                } else if (!win::equalNoCase(c.text, L"BYLAYER")) {
                    auto named = colorIndexOf(c.text);
                    if (!named) {
                        output::write(L"\nInvalid color.");
                        // Returns to the property question with no entity touched.
                        continue;
                    }
                    index = *named;
                }
            }
            changeEach(ids, [&](AcDbEntity& e) { return e.setColorIndex(static_cast<Adesk::UInt16>(index)); });
        } else if (k.text == L"LAyer") {
            const HostReply n = co_await prompt(HostRequest::Kind::Text, L"\nEnter new layer name: ");
            // Unlike color and linetype, a layer has no default, so Enter changes nothing.
            if (n.kind != HostReply::Kind::Value) continue;
            // Checking the name once up front gives a single message instead of a silent refusal
            // on each entity.
            if (edit::recordId(db->layerTableId(), n.text).isNull()) {
                output::write(L"\nCannot find layer \"" + n.text + L"\".");
                continue;
            }
            changeEach(ids, [&](AcDbEntity& e) { return e.setLayer(n.text.c_str()); });
        } else if (k.text == L"LType") {
            const HostReply n = co_await prompt(HostRequest::Kind::Text, L"\nEnter new linetype name <BYLAYER>: ");
            const std::wstring name = n.kind == HostReply::Kind::Value ? n.text : L"BYLAYER";
            if (edit::recordId(db->linetypeTableId(), name).isNull()) {
                output::write(L"\nLinetype " + name + L" not found.  Use the LINETYPE command to load it.");
                continue;
            }
            changeEach(ids, [&](AcDbEntity& e) { return e.setLinetype(name.c_str()); });
        } else if (k.text == L"ltScale") {
            const HostReply s = co_await prompt(HostRequest::Kind::Real, L"\nSpecify new linetype scale <1.0000>: ", {},
                                             RSG_NOZERO | RSG_NONEG);
            const double scale = s.kind == HostReply::Kind::Value ? s.real : 1.0;
            // The test repeats the limits asked of the prompt, so a zero or negative scale never
            // reaches an entity.
            if (scale > 0.0) changeEach(ids, [&](AcDbEntity& e) { return e.setLinetypeScale(scale); });
        } else if (k.text == L"Elev") {
            const HostReply z = co_await prompt(HostRequest::Kind::Real, L"\nSpecify new elevation <0.0000>: ");
            const double elev = z.kind == HostReply::Kind::Value ? z.real : 0.0;
            // Each entity moves along the UCS z axis so that its first point lies at the elevation.
            for (AcDbObjectId id : ids) {
                auto p = picks::representativePoint(id);
                if (!p) continue;
                // The distance is worked out per entity. With elevation 5, a first point at UCS z
                // 2 gives 3 and one at 7 gives -2. The whole entity shifts by that amount, so a
                // sloping one keeps its slope.
                const double dz = elev - edit::toUcs(*p).z;
                edit::transformEach(std::vector<AcDbObjectId>(1, id), AcGeMatrix3d::translation(edit::ucsNormal() * dz));
            }
        }
    }
}

class ChpropCommand : public FlowCommand {
    Flow<Step> body() override {
        const auto sel = co_await ss::selectForCommand();
        // The ids are passed by reference across the prompts; sel stays alive in this coroutine
        // until the loop ends.
        if (!sel.ids.empty()) co_await changeProperties(sel.ids, false);
        co_return Step::Done;
    }
};

// CHANGE of properties; its change point (geometry) is not served.
class ChangeCommand : public FlowCommand {
    Flow<Step> body() override {
        const auto sel = co_await ss::selectForCommand();
        if (sel.ids.empty()) co_return Step::Done;
        const HostReply r = co_await prompt(HostRequest::Kind::Keyword, L"\nSpecify change point or [Properties]: ",
                                         L"Properties _ Properties");
        // Any reply other than the keyword, a point included, ends the command with nothing
        // changed.
        if (r.kind == HostReply::Kind::Keyword) co_await changeProperties(sel.ids, true);
        co_return Step::Done;
    }
};

}  // namespace

// Names are matched exactly, in capitals; any other name yields null.
std::unique_ptr<HostCommand> makeChangeCommand(const std::wstring& name) {
    if (name == L"EXPLODE") return std::make_unique<ExplodeCommand>();
    if (name == L"CHPROP") return std::make_unique<ChpropCommand>();
    if (name == L"CHANGE") return std::make_unique<ChangeCommand>();
    return nullptr;
}

}  // namespace aced::detail
