// The host's -INSERT command (INSERT runs the same here: there is no dialog): a block of the
// working drawing, or a drawing file read as a block ("NAME" finds NAME.dwg, which reads as DXF,
// in the support folders; "NAME=FILE" names the file), placed in the current space at a point
// with scale factors and a rotation. The block's attribute definitions become attributes with
// their default values (as with ATTREQ 0). Enter at the insertion point cancels the command; a
// block read from a file stays defined.
#include <cmath>
#include <memory>

#include "AcDbAttribute.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDxfFile.h"
#include "AcDbHostApplicationServices.h"
#include "AcGeScale3d.h"
#include "aced/output.h"
#include "acedinput.h"
#include "acedtrans.h"
#include "command_exec_host.h"

namespace aced::detail {

// Reads the drawing file into the drawing as the block name; null when it cannot be found or
// read.
AcDbObjectId blockFromFile(AcDbDatabase& db, const std::wstring& name, std::wstring file, std::wstring* foundPath) {
    // A dot counts as the start of an extension only after the last slash. "C:\a.b\plan" has its
    // dot at 4 and its slash at 6, so ".dwg" is added; "plan.dwg" stays as it is.
    std::size_t dot = file.find_last_of(L'.');
    std::size_t slash = file.find_last_of(L"\\/");
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) file += L".dwg";
    ACHAR path[1024] = L"";
    AcDbObjectId id;
    // A ".dwg" drawing is read from the DXF file of that name or, without one, with ".dxf".
    std::wstring dxf = file.substr(0, file.find_last_of(L'.')) + L".dxf";
    auto& services = *acdbHostApplicationServices();
    // The name as given is tried first, and the ".dxf" name only when that fails. Either way path
    // holds the file that was found.
    if (services.findFile(path, 1024, file.c_str(), &db) != Acad::eOk &&
        services.findFile(path, 1024, dxf.c_str(), &db) != Acad::eOk) {
        output::write(L"\n\"" + file + L"\": Can't find file in search path.");
        return id;
    }
    // The file is read into a database of its own, made without default contents and without a
    // document. It is freed on every way out, after its contents have gone into db.
    auto source = std::make_unique<AcDbDatabase>(false, true);
    std::wstring message;
    if (acdbReadDrawingFile(source.get(), path, &message) != Acad::eOk) {
        output::write(L"\n\"" + file + L"\" cannot be read: " + message);
        return id;
    }
    // Set before the insertion, so the caller learns the path even if the block cannot be made.
    if (foundPath != nullptr) *foundPath = path;
    const Acad::ErrorStatus es = db.insert(id, name.c_str(), source.get());
    if (es != Acad::eOk) {
        output::write(L"\n\"" + file + L"\" cannot be inserted as block " + name + L" (es=" + std::to_wstring(es) + L").");
        // Callers test only for a null id, so nothing insert may have left in it must survive a
        // failure.
        id.setNull();
    }
    return id;
}

namespace {

// Asked for anew at each use. It can be null, which start() rules out before the other steps rely
// on it.
AcDbDatabase* drawing() { return acdbHostApplicationServices()->workingDatabase(); }

// Gives a null id when the table cannot be opened or has no such block.
AcDbObjectId blockId(AcDbDatabase& db, const std::wstring& name) {
    AcDbBlockTable* table = nullptr;
    AcDbObjectId id;
    if (db.getBlockTable(table, AcDb::kForRead) != Acad::eOk) return id;
    if (table->getAt(name.c_str(), id) != Acad::eOk) id.setNull();
    // Closed on both outcomes, since blockFromFile may follow and has to add a block to this same
    // table.
    table->close();
    return id;
}

// A state machine: state_ names the question asked last, and reply() uses it to interpret the
// answer. The plain way is name, point, X scale, Y scale, rotation, then place(). The Scale and
// Rotate options take their value early, return to the point question and drop the matching
// question later.
class InsertCommand : public HostCommand {
public:
    Step start() override {
        if (drawing() == nullptr) return fail(L"there is no drawing");
        state_ = State::Name;
        return ask(HostRequest::Kind::Text, L"\nEnter block name or [?]: ");
    }

    Step reply(const HostReply& r) override {
        switch (state_) {
        case State::Name: return name(r);
        case State::Point: return point(r);
        case State::PresetScale:
            if (r.kind == HostReply::Kind::Value) scale_ = AcGeScale3d(r.real, r.real, r.real);
            // Set even after Enter, which keeps the scale as it is; the X and Y questions are then
            // skipped all the same.
            scalePreset_ = true;
            return askPoint();
        case State::PresetRotation:
            if (r.kind == HostReply::Kind::Value) rotation_ = r.real;
            rotationPreset_ = true;
            return askPoint();
        case State::BasePoint: return askPoint();
        case State::XScale:
            // X fills all three factors, so Enter at the Y question leaves Y equal to X, and Z
            // follows X. X 2 and Y 3 give (2, 3, 2).
            if (r.kind == HostReply::Kind::Value) scale_ = AcGeScale3d(r.real, r.real, r.real);
            state_ = State::YScale;
            // RSG_NOZERO makes the prompt refuse 0, which a block reference cannot have as a scale
            // factor.
            return ask(HostRequest::Kind::Real, L"\nEnter Y scale factor <use X scale factor>: ", {}, RSG_NOZERO);
        case State::YScale:
            if (r.kind == HostReply::Kind::Value) scale_.sy = r.real;
            if (rotationPreset_) return place();
            state_ = State::Rotation;
            return ask(HostRequest::Kind::Angle, L"\nSpecify rotation angle <0>: ");
        case State::Rotation:
            if (r.kind == HostReply::Kind::Value) rotation_ = r.real;
            return place();
        }
        return Step::Done;
    }

private:
    enum class State { Name, Point, PresetScale, PresetRotation, BasePoint, XScale, YScale, Rotation };

    Step askPoint() {
        state_ = State::Point;
        return ask(HostRequest::Kind::Point, L"\nSpecify insertion point or [Basepoint/Scale/Rotate]: ",
                   L"Basepoint Scale Rotate _ Basepoint Scale Rotate");
    }

    Step name(const HostReply& r) {
        // Enter at the name ends the command with nothing made.
        if (r.kind != HostReply::Kind::Value) return Step::Done;
        // Without "=" the text is both block name and file name. "DOOR=parts\door2" gives the
        // block DOOR read from parts\door2.
        std::wstring blockName = r.text, file = r.text;
        if (std::size_t eq = r.text.find(L'='); eq != std::wstring::npos) {
            blockName = r.text.substr(0, eq);
            file = r.text.substr(eq + 1);
        }
        AcDbDatabase& db = *drawing();
        // A block already in the drawing is used only when no other file was named. With
        // "DOOR=parts\door2" the lookup is skipped, so the file is read even if DOOR exists.
        block_ = file == blockName ? blockId(db, blockName) : AcDbObjectId();
        if (block_.isNull()) block_ = blockFromFile(db, blockName, file);
        // blockFromFile has already written the reason, so the command ends without a second
        // message.
        if (block_.isNull()) return Step::Cancelled;
        return askPoint();
    }

    Step point(const HostReply& r) {
        if (r.kind == HostReply::Kind::Empty) return Step::Cancelled;
        if (r.kind == HostReply::Kind::Keyword) {
            if (r.text == L"Scale") {
                state_ = State::PresetScale;
                return ask(HostRequest::Kind::Real, L"\nSpecify scale factor for XYZ axes <1>: ", {}, RSG_NOZERO);
            }
            if (r.text == L"Rotate") {
                state_ = State::PresetRotation;
                return ask(HostRequest::Kind::Angle, L"\nSpecify rotation angle <0>: ");
            }
            state_ = State::BasePoint;
            return ask(HostRequest::Kind::Point, L"\nSpecify base point: ");
        }
        position_ = r.point;
        // With the scale preset only the rotation may still be open; with both preset the point is
        // the last answer needed.
        if (scalePreset_) {
            if (rotationPreset_) return place();
            state_ = State::Rotation;
            return ask(HostRequest::Kind::Angle, L"\nSpecify rotation angle <0>: ");
        }
        state_ = State::XScale;
        return ask(HostRequest::Kind::Real, L"\nEnter X scale factor, specify opposite corner, or [Corner/XYZ] <1>: ",
                   {}, RSG_NOZERO);
    }

    // Makes the reference and its attributes in the current space.
    Step place() {
        AcDbDatabase& db = *drawing();
        const AcGeMatrix3d ucs = currentUcs();
        // The point was given in the user coordinate system, while the reference stores world
        // coordinates.
        auto* ref = new AcDbBlockReference(ucs * position_, block_);
        ref->setDatabaseDefaults(&db);
        // The block is laid into the plane of the current UCS, not always the world XY plane.
        ref->setNormal(ucs.getCsZAxis().normal());
        if (ref->setScaleFactors(scale_) != Acad::eOk) {
            // Until it has been appended the reference belongs to this method, so each failure up
            // to then has to delete it. Afterwards the drawing owns it and it is only closed.
            delete ref;
            return fail(L"a scale factor of 0");
        }
        ref->setRotation(rotation_);
        AcDbBlockTableRecord* space = nullptr;
        if (acdbOpenObject(space, db.currentSpaceId(), AcDb::kForWrite) != Acad::eOk) {
            delete ref;
            return fail(L"the current space cannot be opened");
        }
        Acad::ErrorStatus es = space->appendAcDbEntity(ref);
        // Closed before the result is looked at, so that the failure path does not leave the space
        // open for writing.
        space->close();
        if (es != Acad::eOk) {
            delete ref;
            return fail(L"the block reference cannot be added");
        }
        // Done while the reference is still open for writing and already in the drawing, so that
        // its attributes can be added to it.
        addAttributes(*ref);
        ref->close();
        return Step::Done;
    }

    void addAttributes(AcDbBlockReference& ref) {
        AcDbBlockTableRecord* block = nullptr;
        // If the definition cannot be opened the reference simply stays without attributes; the
        // insertion still counts as done.
        if (acdbOpenObject(block, block_, AcDb::kForRead) != Acad::eOk) return;
        // The ids are copied so that the block can be closed before its entities are opened one by
        // one.
        const std::vector<AcDbObjectId> ids = block->entityIds();
        block->close();
        for (AcDbObjectId id : ids) {
            AcDbAttributeDefinition* def = nullptr;
            // The typed open fails for entities that are not attribute definitions, so this line
            // is also the filter for lines, circles and the like.
            if (acdbOpenObject(def, id, AcDb::kForRead) != Acad::eOk) continue;
            // The text of a constant attribute is shown by the block definition itself and needs
            // no attribute on the reference.
            if (!def->isConstant()) {
                auto* att = new AcDbAttribute;
                att->setPropertiesFrom(&ref);
                // The block transform carries the definition's place inside the block to where
                // this reference puts it, with its scale and rotation.
                att->setAttributeFromBlock(def, ref.blockTransform());
                att->setTextString(def->textStringConst());
                // On success the drawing owns the attribute and it must be closed; on failure it
                // is still ours and must be deleted.
                if (ref.appendAttribute(att) == Acad::eOk)
                    att->close();
                else
                    delete att;
            }
            def->close();
        }
    }

    State state_ = State::Name;
    // Not null from the point question on: name() ends the command otherwise, and place() relies
    // on it.
    AcDbObjectId block_;
    // In UCS coordinates, as the prompt gave it; place() converts it.
    AcGePoint3d position_;
    AcGeScale3d scale_{1.0, 1.0, 1.0};
    // In radians, as an Angle reply delivers it; Enter at the question leaves 0 or the preset
    // value.
    double rotation_ = 0.0;
    bool scalePreset_ = false;
    bool rotationPreset_ = false;
};

}  // namespace

std::unique_ptr<HostCommand> makeInsertCommand() { return std::make_unique<InsertCommand>(); }

}  // namespace aced::detail
