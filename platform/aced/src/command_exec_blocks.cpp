// The host's block commands:
//   -BLOCK, BLOCK    a block of the selected entities about a base point; the entities are then
//                    retained, converted into a reference of the block, or deleted (OOPS brings
//                    them back)
//   -WBLOCK, WBLOCK  a drawing file (DXF, a ".dwg" name included) of a block, of the whole
//                    drawing ("*") or of selected entities (deleted afterwards, as -BLOCK does)
//   -PURGE, PURGE    blocks, layers, line types and text styles nothing uses, with a question
//                    for each name unless told not to verify
//   -ATTEDIT, ATTEDIT  the value of attributes chosen by block name, tag and value patterns
#include <cstdlib>
#include <memory>
#include <set>

#include "AcDbAttribute.h"
#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbIdMapping.h"
#include "AcDbLayerTable.h"
#include "AcDbLinetypeTable.h"
#include "AcDbSequenceEnd.h"
#include "AcDbText.h"
#include "AcGeScale3d.h"
#include "AcDbTextStyleTable.h"
#include "aced/output.h"
#include "acedads.h"
#include "acedinput.h"
#include "command_exec_edit.h"
#include "edit_common.h"
#include "ss_select.h"
#include "win/paths.h"
#include "win/text.h"

namespace aced::detail {

namespace {

using edit::askPoint;
using edit::recordId;
using edit::recordName;

// Collects the record ids of a symbol table and closes the table before returning. Callers loop
// over this copy, so they can open, rename or erase records without a live iterator or an open
// table in the way. A table that cannot be opened gives the same empty list as an empty one.
std::vector<AcDbObjectId> records(AcDbObjectId tableId) {
    std::vector<AcDbObjectId> ids;
    AcDbSymbolTable* table = nullptr;
    if (acdbOpenObject(table, tableId, AcDb::kForRead) != Acad::eOk) return ids;
    AcDbSymbolTableIterator* it = nullptr;
    if (table->newIterator(it) == Acad::eOk) {
        for (; !it->done(); it->step()) {
            AcDbObjectId id;
            if (it->getRecordId(id) == Acad::eOk) ids.push_back(id);
        }
        // The iterator belongs to the caller of newIterator, so it is deleted here, before the
        // table it walks is closed.
        delete it;
    }
    table->close();
    return ids;
}

// Snapshots the ids of the entities in a block, leaving out erased ones. The block is closed again
// on return, so the result can be handed to functions that erase or clone those entities. A block
// that cannot be opened yields an empty list.
std::vector<AcDbObjectId> entitiesOf(AcDbObjectId blockId) {
    AcDbBlockTableRecord* block = nullptr;
    std::vector<AcDbObjectId> ids;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return ids;
    for (AcDbObjectId id : block->entityIds())
        if (!id.isErased()) ids.push_back(id);
    block->close();
    return ids;
}

// Makes (or empties, to redefine) the block and copies the entities into it, moved so that the
// base point is the block's origin.
AcDbObjectId defineBlock(const std::wstring& name, const AcGePoint3d& base, const std::vector<AcDbObjectId>& ids) {
    AcDbDatabase* db = edit::drawing();
    AcDbObjectId blockId = recordId(db->blockTableId(), name);
    // A null id means the table has no record of this name, so one is made. The table is opened
    // for write only in this case.
    if (blockId.isNull()) {
        AcDbBlockTable* table = nullptr;
        if (db->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return blockId;
        auto* rec = new AcDbBlockTableRecord;
        rec->setName(name.c_str());
        // Once add succeeds the table owns the record, which then must be closed and not deleted.
        // If add fails the record still belongs to this function, so it is deleted. Success also
        // fills blockId, which the null test further down relies on.
        if (table->add(blockId, rec) == Acad::eOk)
            rec->close();
        else
            delete rec;
        table->close();
    } else {
        // Redefining erases the contents but keeps the record and its id, so references already in
        // the drawing stay attached and show the new contents.
        edit::eraseEach(entitiesOf(blockId));
    }
    if (blockId.isNull()) return blockId;
    AcDbObjectIdArray sources;
    for (AcDbObjectId id : ids) sources.append(id);
    const auto copies = edit::cloneInto(sources, blockId);
    if (!copies) return AcDbObjectId();
    // Only the copies are moved; the selected entities stay where they are. With base (10,5), an
    // entity at (12,5) ends up at (2,0) inside the block.
    edit::transformEach(*copies, AcGeMatrix3d::translation(-base.asVector()));
    return blockId;
}

// Asks for the name, the base point, the objects and what to do with them before the drawing is
// touched. Leaving at the name, redefine or base point question, or selecting nothing, therefore
// changes nothing. The block is defined first and the originals are erased afterwards, because the
// definition is cloned from them.
class BlockCommand : public FlowCommand {
    Flow<Step> body() override {
        std::wstring name;
        for (;;) {
            const HostReply r = co_await prompt(HostRequest::Kind::Text, L"\nEnter block name or [?]: ");
            if (r.kind != HostReply::Kind::Value) co_return Step::Done;
            name = r.text;
            if (name == L"?") {
                const std::vector<AcDbObjectId> blocks = records(edit::drawing()->blockTableId());
                for (AcDbObjectId id : blocks) {
                    AcDbBlockTableRecord* rec = nullptr;
                    if (acdbOpenObject(rec, id, AcDb::kForRead) != Acad::eOk) continue;
                    // Layout blocks and anonymous blocks are left out of the list, since they are
                    // not blocks a user has named.
                    if (!rec->isLayout() && !rec->isAnonymous()) output::write(L"\n\"" + recordName(id) + L"\"");
                    rec->close();
                }
                // After the list the same question comes again, so "?" never counts as a block
                // name.
                continue;
            }
            // An empty name or one with any of these characters is refused and asked again. The
            // "?" answer has been handled above, so here the character can only be part of a
            // longer text.
            if (name.empty() || name.find_first_of(L"<>/\\\":;?*|,=`") != std::wstring::npos) {
                output::write(L"\nInvalid block name.");
                continue;
            }
            break;
        }
        if (!recordId(edit::drawing()->blockTableId(), name).isNull()) {
            const HostReply r = co_await prompt(HostRequest::Kind::Keyword, L"\nBlock \"" + name +
                                                L"\" already exists. Redefine it? [Yes/No] <N>: ", L"Yes No _ Yes No");
            // Only an explicit Yes goes on; any other reply takes the default No and leaves the
            // existing block as it is.
            if (r.kind != HostReply::Kind::Keyword || r.text != L"Yes") co_return Step::Done;
        }
        const HostReply base = co_await askPoint(L"\nSpecify insertion base point: ");
        if (base.kind != HostReply::Kind::Value) co_return Step::Done;
        const auto sel = co_await ss::selectObjects();
        if (sel.ids.empty()) {
            output::write(L"\nNo objects selected: the block is not made.");
            co_return Step::Done;
        }
        const HostReply keep = co_await prompt(HostRequest::Kind::Keyword,
                                               L"\nObjects [Retain/Convert to block/Delete] <Delete>: ",
                                               L"Retain Convert Delete _ Retain Convert Delete");
        // The base point is converted once, and the same value serves as the block's origin and as
        // the place of the converted reference. The two must agree for the picture to stay
        // unchanged.
        const AcGePoint3d at = edit::toWorld(base.point);
        const AcDbObjectId blockId = defineBlock(name, at, sel.ids);
        if (blockId.isNull()) co_return fail(L"the block " + name + L" cannot be made");
        // A reply that carries no keyword takes the Delete shown in the prompt.
        const std::wstring how = keep.kind == HostReply::Kind::Keyword ? keep.text : L"Delete";
        // Convert erases the originals as well as Delete does, since the new reference takes their
        // place. This has to follow defineBlock, which needs the entities as sources for the
        // copies.
        if (how != L"Retain") edit::eraseEach(sel.ids);
        // The block's contents were shifted by minus the base point, and inserting at the base
        // point shifts them back. An entity at (2,0) in the block, inserted at (10,5), appears at
        // (12,5) where the original was.
        if (how == L"Convert") edit::appendToSpace(new AcDbBlockReference(at, blockId));
        co_return Step::Done;
    }
};

// Writes the database as DXF under the name (a ".dwg" name is written as it is named).
bool writeDrawing(AcDbDatabase& db, const std::wstring& file) {
    // A name that cannot be turned into a native path and a failed export are treated alike: one
    // message and false. Callers use the result to decide whether the source objects may be
    // erased.
    const auto native = win::paths::toNative(file);
    if (native && db.dxfOut(win::fromUtf8(*native).c_str()) == Acad::eOk) return true;
    output::write(L"\n\"" + file + L"\" cannot be written.");
    return false;
}

// Chooses among three sources. "*" exports the current drawing directly, a block name or "="
// exports that block's entities, and a reply without a value leads to a base point and a
// selection. The last two first build a separate database with wblock and then write that one.
class WblockCommand : public FlowCommand {
    Flow<Step> body() override {
        const HostReply f = co_await promptLine(L"\nEnter name of output file: ");
        if (f.kind != HostReply::Kind::Value || f.text.empty()) co_return Step::Done;
        std::wstring file = f.text;
        // Adds the extension only when the file name itself has no dot; a dot in a folder name
        // does not count. In "set.v1/door" the dot is at 3 and the slash at 6, and 3 < 7, so
        // ".dwg" is added. Without a slash, npos + 1 wraps to 0 and any dot counts as an
        // extension.
        if (file.find_last_of(L'.') == std::wstring::npos || file.find_last_of(L'.') < file.find_last_of(L"/\\") + 1)
            file += L".dwg";
        AcDbDatabase* db = edit::drawing();
        const HostReply b = co_await prompt(HostRequest::Kind::Text,
                                            L"\nEnter name of existing block or\n[= (block=output file)/* (whole drawing)] <define new drawing>: ");
        AcDbDatabase* out = nullptr;
        // Stays empty unless objects were selected, so writing an existing block erases nothing
        // from the drawing.
        std::vector<AcDbObjectId> erase;
        if (b.kind == HostReply::Kind::Value && b.text == L"*") {
            writeDrawing(*db, file);
            co_return Step::Done;
        }
        if (b.kind == HostReply::Kind::Value) {
            std::wstring name = b.text;
            if (name == L"=") {
                const std::size_t slash = file.find_last_of(L"/\\");
                // "=" takes the block name from the output file: "out/door.dwg" loses its folder
                // and then its extension, and block "door" is looked up.
                name = file.substr(slash == std::wstring::npos ? 0 : slash + 1);
                name = name.substr(0, name.find_last_of(L'.'));
            }
            const AcDbObjectId blockId = recordId(db->blockTableId(), name);
            if (blockId.isNull()) {
                output::write(L"\nBlock \"" + name + L"\" not found.");
                co_return Step::Done;
            }
            AcDbObjectIdArray ids;
            for (AcDbObjectId id : entitiesOf(blockId)) ids.append(id);
            // The entities of a block are already stored relative to its origin, so they are
            // written without a further shift.
            if (db->wblock(out, ids, AcGePoint3d::kOrigin) != Acad::eOk) co_return fail(L"the block cannot be written");
        } else {
            const HostReply base = co_await askPoint(L"\nSpecify insertion base point: ");
            if (base.kind != HostReply::Kind::Value) co_return Step::Done;
            const auto sel = co_await ss::selectObjects();
            if (sel.ids.empty()) co_return Step::Done;
            AcDbObjectIdArray ids;
            for (AcDbObjectId id : sel.ids) ids.append(id);
            if (db->wblock(out, ids, edit::toWorld(base.point)) != Acad::eOk) co_return fail(L"the objects cannot be written");
            // Remembers the selection for erasing, but the erasing itself waits until the file has
            // been written.
            erase = sel.ids;
        }
        // The database made by wblock belongs to the caller. Holding it here releases it whether
        // or not the file can be written.
        std::unique_ptr<AcDbDatabase> owned(out);
        // The originals go only after a successful write, so a failed export leaves the selected
        // objects in the drawing.
        if (writeDrawing(*owned, file)) edit::eraseEach(erase);
        co_return Step::Done;
    }
};

// What the drawing uses: blocks referenced, layers, line types and text styles of entities
// (in every block) and of layers.
struct Uses {
    // One set serves blocks, layers, line types and text styles, because object ids are unique
    // within a database and cannot clash between tables.
    std::set<AcDbObjectId> ids;
    explicit Uses(AcDbDatabase& db) {
        // Goes through every block record, not just the layouts, so something used only inside a
        // block definition counts as used even when that block is never inserted.
        for (AcDbObjectId block : records(db.blockTableId())) {
            for (AcDbObjectId id : entitiesOf(block)) {
                AcDbEntity* ent = nullptr;
                if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk) continue;
                ids.insert(ent->layerId());
                ids.insert(ent->linetypeId());
                // The cast gives null for an entity of another class, so only block references add
                // a block and only text entities add a text style.
                if (auto* ref = AcDbBlockReference::cast(ent)) ids.insert(ref->blockTableRecord());
                if (auto* text = AcDbText::cast(ent)) ids.insert(text->textStyle());
                ent->close();
            }
        }
        // A line type may be named by a layer alone, with no entity using it directly, so the
        // layers are read too.
        for (AcDbObjectId id : records(db.layerTableId())) {
            AcDbLayerTableRecord* layer = nullptr;
            if (acdbOpenObject(layer, id, AcDb::kForRead) != Acad::eOk) continue;
            ids.insert(layer->linetypeObjectId());
            layer->close();
        }
        // The current layer, line type and text style count as used even if nothing has been drawn
        // with them yet, since new entities will refer to them.
        ids.insert(db.clayer());
        ids.insert(db.celtype());
        ids.insert(db.textstyle());
    }
};

// Ties a keyword of the PURGE prompt to its wording in messages and to the database method that
// gives its table. This lets one loop handle all the types.
struct Kind {
    // Must be spelled exactly like the keyword in the prompt, capitals included, because the reply
    // and the tests in kept compare it as text.
    const wchar_t* keyword;
    const wchar_t* single;  // "block"
    const wchar_t* plural;
    AcDbObjectId (AcDbDatabase::*table)() const;
};

constexpr Kind kKinds[] = {
    {L"Blocks", L"block", L"blocks", &AcDbDatabase::blockTableId},
    {L"LAyers", L"layer", L"layers", &AcDbDatabase::layerTableId},
    {L"LTypes", L"linetype", L"linetypes", &AcDbDatabase::linetypeTableId},
    {L"STyles", L"text style", L"text styles", &AcDbDatabase::textStyleTableId},
};

// Records the host never purges.
bool kept(const Kind& kind, AcDbObjectId id, const std::wstring& name) {
    const std::wstring k = kind.keyword;
    if (k == L"Blocks") {
        AcDbBlockTableRecord* rec = nullptr;
        // A block record that cannot be opened is reported as kept, so it is not offered for
        // purging when its nature is unknown.
        if (acdbOpenObject(rec, id, AcDb::kForRead) != Acad::eOk) return true;
        // Layout blocks hold the drawing's spaces and usually have no reference pointing at them,
        // so the usage set alone would not protect them.
        const bool keep = rec->isLayout() || rec->isFromExternalReference();
        rec->close();
        return keep;
    }
    if (k == L"LAyers") return name == L"0" || win::equalNoCase(name, L"DEFPOINTS");
    if (k == L"LTypes")
        return win::equalNoCase(name, L"BYLAYER") || win::equalNoCase(name, L"BYBLOCK") || win::equalNoCase(name, L"CONTINUOUS");
    return win::equalNoCase(name, L"STANDARD");
}

// A name is purged when it is not in Uses, is not protected by kept and matches the pattern. With
// verification on, it also needs a Yes.
class PurgeCommand : public FlowCommand {
    Flow<Step> body() override {
        const HostReply t = co_await prompt(HostRequest::Kind::Keyword,
                                            L"\nEnter type of unused objects to purge [Blocks/LAyers/LTypes/STyles/All]: ",
                                            L"Blocks LAyers LTypes STyles All _ Blocks LAyers LTypes STyles All");
        if (t.kind != HostReply::Kind::Keyword) co_return Step::Done;
        const HostReply n = co_await prompt(HostRequest::Kind::Text, L"\nEnter name(s) to purge <*>: ");
        // An empty answer or no answer means the "*" offered in the prompt, which matches every
        // name.
        const std::wstring names = n.kind == HostReply::Kind::Value && !n.text.empty() ? n.text : L"*";
        const HostReply v = co_await prompt(HostRequest::Kind::Keyword, L"\nVerify each name to be purged? [Yes/No] <Y>: ",
                                            L"Yes No _ Yes No");
        const bool verify = !(v.kind == HostReply::Kind::Keyword && v.text == L"No");
        AcDbDatabase& db = *edit::drawing();
        // Purging one block may leave what it used unused: go on while anything goes.
        for (bool again = true; again;) {
            again = false;
            // Usage is read once per pass, before anything is deleted. Take unused block A that
            // holds a reference to B, when purging Blocks without verification: the first pass
            // deletes A but still sees B as used, and the next pass can delete B.
            const Uses uses(db);
            for (const Kind& kind : kKinds) {
                if (t.text != L"All" && t.text != kind.keyword) continue;
                int deleted = 0;
                // Calls the table getter through the member pointer of this kind. The ids are a
                // copy, so erasing records inside the loop does not disturb it.
                const std::vector<AcDbObjectId> candidates = records((db.*kind.table)());
                for (AcDbObjectId id : candidates) {
                    const std::wstring name = recordName(id);
                    // acutWcMatch returns RTNORM for a match, so any other result skips the name.
                    // These tests come before the question, so the user is asked only about names
                    // that can be purged.
                    if (uses.ids.count(id) != 0 || kept(kind, id, name) || acutWcMatch(name.c_str(), names.c_str()) != RTNORM)
                        continue;
                    if (verify) {
                        const HostReply yes = co_await prompt(HostRequest::Kind::Keyword,
                                                              L"\nPurge " + std::wstring(kind.single) + L" \"" + name + L"\"? <N> ",
                                                              L"Yes No _ Yes No");
                        // Anything but Yes keeps the name and moves on to the next; it does not
                        // end the command.
                        if (yes.kind != HostReply::Kind::Keyword || yes.text != L"Yes") continue;
                    }
                    if (erase(id)) {
                        output::write(L"\nDeleting " + std::wstring(kind.single) + L" \"" + name + L"\".");
                        ++deleted;
                    }
                }
                // Counts are reported for each type separately. A type with no deletions gets its
                // own message, except when All is purged with verification on, where it is passed
                // over silently.
                if (deleted > 0) {
                    output::write(L"\n" + std::to_wstring(deleted) + L" " + (deleted == 1 ? kind.single : kind.plural) + L" deleted.");
                    again = kind.keyword == std::wstring(L"Blocks") && !verify;
                } else if (!verify || t.text != L"All") {
                    output::write(L"\nNo unreferenced " + std::wstring(kind.plural) + L" found.");
                }
            }
        }
        co_return Step::Done;
    }

    // Returns false when the object cannot be opened or refuses to be erased, so the caller
    // neither announces nor counts it. The object is closed in both outcomes of the erase.
    static bool erase(AcDbObjectId id) {
        AcDbObject* obj = nullptr;
        if (acdbOpenAcDbObject(obj, id, AcDb::kForWrite) != Acad::eOk) return false;
        const bool ok = obj->erase() == Acad::eOk;
        obj->close();
        return ok;
    }
};

// The attributes of a block reference, as ids.
std::vector<AcDbObjectId> attributesOf(const AcDbBlockReference& ref) {
    std::vector<AcDbObjectId> ids;
    // The iterator is owned here and freed on return. The reference must stay open during the
    // call, and a null iterator gives an empty list.
    std::unique_ptr<AcDbObjectIterator> it(ref.attributeIterator());
    for (; it && !it->done(); it->step()) ids.push_back(it->objectId());
    return ids;
}

// First gathers the ids of the attributes that match all three patterns, then edits them. In
// single mode each attribute gets its own questions; otherwise one pair of strings is asked once
// and applied to all of them.
class AtteditCommand : public FlowCommand {
    Flow<Step> body() override {
        const HostReply one = co_await prompt(HostRequest::Kind::Keyword, L"\nEdit attributes one at a time? [Yes/No] <Y>: ",
                                              L"Yes No _ Yes No");
        const bool single = !(one.kind == HostReply::Kind::Keyword && one.text == L"No");
        const std::wstring block = co_await pattern(L"\nEnter block name pattern <*>: ");
        const std::wstring tag = co_await pattern(L"\nEnter attribute tag pattern <*>: ");
        const std::wstring value = co_await pattern(L"\nEnter attribute value pattern <*>: ");
        const auto sel = co_await ss::selectObjects(nullptr, L"\nSelect Attributes: ");
        std::vector<AcDbObjectId> chosen;
        for (AcDbObjectId id : sel.ids) {
            AcDbBlockReference* ref = nullptr;
            // The typed open fails for anything that is not a block reference, which filters other
            // selected entities out without a message.
            if (acdbOpenObject(ref, id, AcDb::kForRead) != Acad::eOk) continue;
            const std::wstring name = recordName(ref->blockTableRecord());
            const std::vector<AcDbObjectId> atts = attributesOf(*ref);
            // Name and attribute ids have been copied by now, so the reference is closed before
            // the pattern test and the continue below leaves nothing open.
            ref->close();
            if (acutWcMatch(name.c_str(), block.c_str()) != RTNORM) continue;
            for (AcDbObjectId a : atts) {
                AcDbAttribute* att = nullptr;
                if (acdbOpenObject(att, a, AcDb::kForRead) != Acad::eOk) continue;
                // Tag and value must both match. The value is tested as it stands now, before any
                // edit of this command.
                if (acutWcMatch(att->tagConst(), tag.c_str()) == RTNORM && acutWcMatch(att->textStringConst(), value.c_str()) == RTNORM)
                    chosen.push_back(a);
                att->close();
            }
        }
        output::write(L"\n" + std::to_wstring(chosen.size()) + L" attributes selected.");
        if (single) {
            for (AcDbObjectId a : chosen) {
                const HostReply o = co_await prompt(HostRequest::Kind::Keyword, L"\nEnter an option [Value/Next] <N>: ",
                                                    L"Value Next _ Value Next");
                // Next is the default, so only an explicit Value opens the editing questions for
                // this attribute.
                if (o.kind != HostReply::Kind::Keyword || o.text != L"Value") continue;
                const HostReply m = co_await prompt(HostRequest::Kind::Keyword,
                                                    L"\nEnter type of value modification [Change/Replace] <R>: ",
                                                    L"Change Replace _ Change Replace");
                if (m.kind == HostReply::Kind::Keyword && m.text == L"Change") {
                    const HostReply from = co_await promptLine(L"\nEnter string to change: ");
                    const HostReply to = co_await promptLine(L"\nEnter new string: ");
                    change(a, from.text, to.text);
                } else {
                    const HostReply to = co_await promptLine(L"\nEnter new attribute value: ");
                    setValue(a, to.kind == HostReply::Kind::Value ? to.text : std::wstring());
                }
            }
        } else {
            const HostReply from = co_await promptLine(L"\nEnter string to change: ");
            const HostReply to = co_await promptLine(L"\nEnter new string: ");
            for (AcDbObjectId a : chosen) change(a, from.text, to.text);
        }
        co_return Step::Done;
    }

    // Asks for a wildcard pattern and turns an empty or missing answer into "*". The question is
    // taken by value, so the coroutine holds its own copy while it waits for the reply.
    static Flow<std::wstring> pattern(std::wstring question) {
        const HostReply r = co_await prompt(HostRequest::Kind::Text, std::move(question));
        co_return r.kind == HostReply::Kind::Value && !r.text.empty() ? r.text : std::wstring(L"*");
    }

    static void setValue(AcDbObjectId id, const std::wstring& text) {
        AcDbAttribute* att = nullptr;
        if (acdbOpenObject(att, id, AcDb::kForWrite) != Acad::eOk) return;
        att->setTextString(text.c_str());
        att->close();
    }

    // Replaces the first occurrence of from (the whole value when from is empty).
    static void change(AcDbObjectId id, const std::wstring& from, const std::wstring& to) {
        AcDbAttribute* att = nullptr;
        if (acdbOpenObject(att, id, AcDb::kForWrite) != Acad::eOk) return;
        // Works on a copy, because the text returned here belongs to the attribute that is
        // rewritten below.
        std::wstring text = att->textStringConst();
        if (from.empty()) {
            text = to;
        } else if (auto at = text.find(from); at != std::wstring::npos) {
            // With the value "10 mm, 10 kg", changing "10" to "12" gives "12 mm, 10 kg". If the
            // string does not occur, the value is written back unchanged.
            text.replace(at, from.size(), to);
        }
        att->setTextString(text.c_str());
        att->close();
    }
};

// The external-reference blocks of the names (wildcards, comma-separated).
std::vector<AcDbObjectId> xrefsNamed(const std::wstring& names) {
    std::vector<AcDbObjectId> found;
    for (AcDbObjectId id : records(edit::drawing()->blockTableId())) {
        AcDbBlockTableRecord* rec = nullptr;
        if (acdbOpenObject(rec, id, AcDb::kForRead) != Acad::eOk) continue;
        const bool xref = rec->isFromExternalReference();
        // The flag is read and the record closed before its name is looked up by id.
        rec->close();
        if (xref && acutWcMatch(recordName(id).c_str(), names.c_str()) == RTNORM) found.push_back(id);
    }
    return found;
}

// Returns the references as a separate list, so callers can erase or redirect them after the block
// is closed. The list is empty if the block cannot be opened.
AcDbObjectIdArray referencesOf(AcDbObjectId block) {
    AcDbObjectIdArray refs;
    AcDbBlockTableRecord* rec = nullptr;
    if (acdbOpenObject(rec, block, AcDb::kForRead) != Acad::eOk) return refs;
    rec->getBlockReferenceIds(refs);
    rec->close();
    return refs;
}

template <class F>
void withBlock(AcDbObjectId id, F f) {
    // Opens the record for write, passes it to f and closes it, so f must not close it itself. If
    // the record cannot be opened, f is not run and the caller gets no sign of it.
    AcDbBlockTableRecord* rec = nullptr;
    if (acdbOpenObject(rec, id, AcDb::kForWrite) != Acad::eOk) return;
    f(*rec);
    rec->close();
}

std::wstring pathOf(AcDbObjectId block) {
    std::wstring out;
    withBlock(block, [&](AcDbBlockTableRecord& rec) {
        // pathName hands over an allocated string that the caller must free. It is copied into out
        // first, and freeing a pointer that is still null does nothing.
        ACHAR* path = nullptr;
        if (rec.pathName(path) == Acad::eOk && path != nullptr) out = path;
        std::free(path);
    });
    return out;
}

// -XREF as far as the drawing database keeps external references: Attach reads the drawing
// into a block that remembers its file (its entities are a copy of the file's), Reload reads
// the file again into the block, Detach removes the block and its references, Bind keeps the
// block as an ordinary one.
class XrefCommand : public FlowCommand {
    Flow<Step> body() override {
        const HostReply o = co_await prompt(HostRequest::Kind::Keyword,
                                            L"\nEnter an option [?/Bind/Detach/Reload/Attach] <Attach>: ",
                                            L"? Bind Detach Reload Attach _ ? Bind Detach Reload Attach");
        // A reply without a keyword means Attach, the default in the prompt.
        const std::wstring option = o.kind == HostReply::Kind::Keyword ? o.text : L"Attach";
        if (option == L"Attach") co_return co_await attach();
        if (option == L"?") {
            for (AcDbObjectId id : xrefsNamed(L"*")) output::write(L"\n\"" + recordName(id) + L"\"  " + pathOf(id));
            co_return Step::Done;
        }
        const std::wstring verb = option == L"Bind" ? L"bind" : option == L"Detach" ? L"detach" : L"reload";
        const HostReply n = co_await prompt(HostRequest::Kind::Text, L"\nEnter xref name(s) to " + verb + L": ");
        if (n.kind != HostReply::Kind::Value) co_return Step::Done;
        // The matching blocks are listed before any is changed, so detaching or reloading one does
        // not disturb the loop over the rest.
        const std::vector<AcDbObjectId> blocks = xrefsNamed(n.text);
        if (blocks.empty()) output::write(L"\nNo matching xref names found.");
        for (AcDbObjectId block : blocks) {
            if (option == L"Bind") {
                withBlock(block, [](AcDbBlockTableRecord& rec) { rec.setPathName(L""); });
            } else if (option == L"Detach") {
                const AcDbObjectIdArray refs = referencesOf(block);
                std::vector<AcDbObjectId> ids;
                for (int i = 0; i < refs.length(); ++i) ids.push_back(refs[i]);
                // The references are erased before the block record, so none is left pointing at
                // an erased block.
                edit::eraseEach(ids);
                withBlock(block, [](AcDbBlockTableRecord& rec) { rec.erase(); });
            } else {
                reload(block);
            }
        }
        co_return Step::Done;
    }

    Flow<Step> attach() {
        const HostReply f = co_await promptLine(L"\nEnter name of file to attach: ");
        if (f.kind != HostReply::Kind::Value || f.text.empty()) co_return Step::Done;
        // Makes the block name from the file name: "refs/site.plan.dwg" becomes "site.plan.dwg"
        // and then, cut at the last dot, "site.plan".
        std::wstring name = f.text.substr(f.text.find_last_of(L"/\\") == std::wstring::npos ? 0 : f.text.find_last_of(L"/\\") + 1);
        name = name.substr(0, name.find_last_of(L'.'));
        AcDbDatabase& db = *edit::drawing();
        AcDbObjectId block = recordId(db.blockTableId(), name);
        // The file is read only when no block has this name. Otherwise the existing block is
        // inserted again as it is.
        if (block.isNull()) {
            std::wstring path;
            block = blockFromFile(db, name, f.text, &path);
            if (block.isNull()) co_return Step::Done;
            withBlock(block, [&](AcDbBlockTableRecord& rec) { rec.setPathName(path.c_str()); });
            output::write(L"\nAttach Xref \"" + name + L"\": " + path + L"\n\"" + name + L"\" loaded.");
        }
        const HostReply at = co_await askPoint(L"\nSpecify insertion point: ");
        // Leaving here keeps a newly loaded block in the drawing, just without a reference to it.
        if (at.kind != HostReply::Kind::Value) co_return Step::Done;
        // RSG_NOZERO refuses a zero factor, for which a reference would collapse along that axis.
        const HostReply x = co_await prompt(HostRequest::Kind::Real, L"\nEnter X scale factor <1>: ", {}, RSG_NOZERO);
        const HostReply y = co_await prompt(HostRequest::Kind::Real, L"\nEnter Y scale factor <use X scale factor>: ", {}, RSG_NOZERO);
        const HostReply r = co_await prompt(HostRequest::Kind::Angle, L"\nSpecify rotation angle <0>: ");
        const double sx = x.kind == HostReply::Kind::Value ? x.real : 1.0;
        const double sy = y.kind == HostReply::Kind::Value ? y.real : sx;
        auto* ref = new AcDbBlockReference(edit::toWorld(at.point), block);
        // Z has no question of its own and follows X. Answers 2 and 3 give (2, 3, 2); answering
        // only X with 2 gives (2, 2, 2).
        ref->setScaleFactors(AcGeScale3d(sx, sy, sx));
        ref->setRotation(r.kind == HostReply::Kind::Value ? r.real : 0.0);
        edit::appendToSpace(ref);
        co_return Step::Done;
    }

    // Reads the file again into a new block, moves the references over and lets the new block
    // take the old one's name and place.
    static void reload(AcDbObjectId block) {
        AcDbDatabase& db = *edit::drawing();
        // Name and path are read up front, because the old record is erased before the new one
        // receives them.
        const std::wstring name = recordName(block), path = pathOf(block);
        // The old block still holds its name at this point, so the new one is read under a
        // temporary name, such as "site$RELOAD" for "site".
        const AcDbObjectId fresh = blockFromFile(db, name + L"$RELOAD", path);
        // If the file gives no block, nothing has been changed yet and the old block with its
        // references stays in use.
        if (fresh.isNull()) return;
        const AcDbObjectIdArray refs = referencesOf(block);
        for (int i = 0; i < refs.length(); ++i) {
            AcDbBlockReference* ref = nullptr;
            if (acdbOpenObject(ref, refs[i], AcDb::kForWrite) != Acad::eOk) continue;
            // Only the target block is swapped, so each reference keeps its own position, scale
            // and rotation. This must come before the old record is erased.
            ref->setBlockTableRecord(fresh);
            ref->close();
        }
        // Erasing the old record first frees its name for the rename that follows.
        withBlock(block, [](AcDbBlockTableRecord& rec) { rec.erase(); });
        withBlock(fresh, [&](AcDbBlockTableRecord& rec) {
            rec.setName(name.c_str());
            rec.setPathName(path.c_str());
        });
        output::write(L"\nReload Xref \"" + name + L"\": " + path + L"\n\"" + name + L"\" loaded.");
    }
};

}  // namespace

// Matches the name exactly as given, in capitals, and maps the plain and the dashed form to the
// same class. Each call makes a new command object owned by the caller; a name not listed here
// gives null.
std::unique_ptr<HostCommand> makeBlockCommand(const std::wstring& name) {
    if (name == L"BLOCK" || name == L"-BLOCK") return std::make_unique<BlockCommand>();
    if (name == L"WBLOCK" || name == L"-WBLOCK") return std::make_unique<WblockCommand>();
    if (name == L"PURGE" || name == L"-PURGE") return std::make_unique<PurgeCommand>();
    if (name == L"ATTEDIT" || name == L"-ATTEDIT") return std::make_unique<AtteditCommand>();
    if (name == L"XREF" || name == L"-XREF") return std::make_unique<XrefCommand>();
    return nullptr;
}

}  // namespace aced::detail
