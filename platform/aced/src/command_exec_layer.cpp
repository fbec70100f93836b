// The host's -LAYER command (LAYER runs the same here: there is no dialog): options ?, Make, Set,
// New, ON, OFF, Color, Ltype, Freeze, Thaw, LOck and Unlock on the working drawing's layers. Each
// option takes effect when its answers are complete; Enter at the option prompt ends the command.
// Name lists are separated by commas and may hold the wildcards "*" and "?" ("~" in front negates
// a pattern).
#include <optional>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayerTable.h"
#include "AcDbLinetypeTable.h"
#include "aced/output.h"
#include "command_exec_host.h"
#include "geom_number.h"
#include "win/text.h"

namespace aced::detail {

// The host's colour names of the first seven indexes.
std::optional<int> colorIndexOf(std::wstring_view text) {
    // The position in this array plus one is the colour index: "red" gives 1 and "white" gives 7.
    static const wchar_t* const names[] = {L"red", L"yellow", L"green", L"cyan", L"blue", L"magenta", L"white"};
    text = trimBlanks(text);
    for (int k = 0; k < 7; ++k)
        if (win::equalNoCase(text, names[k])) return k + 1;
    auto n = parseNumber(text);
    // The range is tested before the cast, because converting a double that does not fit an int is
    // undefined. "30" is accepted, while "7.5" differs from its integer part and is refused, as
    // are "0" and "256".
    if (!n || *n < 1 || *n > 255 || *n != static_cast<int>(*n)) return std::nullopt;
    return static_cast<int>(*n);
}

namespace {

constexpr const wchar_t* kOptionPrompt =
    L"\nEnter an option [?/Make/Set/New/ON/OFF/Color/Ltype/Freeze/Thaw/LOck/Unlock]: ";
// In the keyword list, the part after "_" repeats the names as global keywords. The capitals mark
// the abbreviation, which is why LOck needs two letters beside Ltype. The replies are compared in
// option() with exactly these spellings.
constexpr const wchar_t* kOptionKeywords =
    L"? Make Set New ON OFF Color Ltype Freeze Thaw LOck Unlock "
    L"_ ? Make Set New ON OFF Color Ltype Freeze Thaw LOck Unlock";

// "*" any run, "?" one character, without regard to case.
bool wildMatch(std::wstring_view name, std::wstring_view pattern) {
    // starP remembers the latest "*" and starN the place in the name up to which it has swallowed
    // characters. Going back to the latest star alone is enough, so no recursion is needed.
    std::size_t n = 0, p = 0, starP = std::wstring_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || win::upperChar(pattern[p]) == win::upperChar(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            // The star first stands for an empty run, and matching goes on with the pattern
            // character behind it.
            starP = p++;
            starN = n;
        } else if (starP != std::wstring_view::npos) {
            // On a mismatch the star takes one more character and the rest is tried again. With
            // name WALL-2 and pattern W*2 the star grows over A, L, L and "-" until the 2 matches.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    // The name is used up here, so the match holds only if nothing but stars was left of the
    // pattern.
    return p == pattern.size();
}

// Cuts at commas, trims blanks and drops empty parts: "A, ,B" gives A and B, and an empty list
// gives no parts.
std::vector<std::wstring> splitList(std::wstring_view list) {
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t comma = list.find(L',', start);
        if (comma == std::wstring_view::npos) comma = list.size();
        std::wstring part(trimBlanks(list.substr(start, comma - start)));
        if (!part.empty()) parts.push_back(part);
        // When no comma was left, comma equals the size, so start passes the size and the loop
        // ends. A comma at the very end still gives one more round with an empty part, which is
        // dropped.
        start = comma + 1;
    }
    return parts;
}

bool matchesList(std::wstring_view name, const std::vector<std::wstring>& patterns) {
    bool matched = false;
    for (const auto& p : patterns) {
        if (!p.empty() && p.front() == L'~') {
            // A negated pattern that fits the name excludes it at once, wherever it stands in the
            // list: "W*,~WALL" takes WIN and refuses WALL.
            if (wildMatch(name, std::wstring_view(p).substr(1))) return false;
            // A negated pattern standing alone selects all other names, so "~WALL" takes WIN.
            // Beside other patterns it only takes names away.
            matched = matched || patterns.size() == 1;
        } else if (wildMatch(name, p)) {
            matched = true;
        }
    }
    return matched;
}

// The working database is fetched anew at each use and not kept. It may be null; start() checks
// this once, and the other methods use it without a test.
AcDbDatabase* drawing() { return acdbHostApplicationServices()->workingDatabase(); }

// A question and answer machine. Each ask method stores in state_ which handler the next answer
// belongs to, and reply() sends the answer there. The handlers finish by asking the next question,
// in the end the option prompt again, so only a reply there without a keyword leaves the command.
// Whatever must survive from one answer to the next is kept in the fields.
class LayerCommand : public HostCommand {
public:
    Step start() override {
        if (drawing() == nullptr) return fail(L"there is no drawing");
        return askOption();
    }

    Step reply(const HostReply& r) override {
        switch (state_) {
        case State::Option: return option(r);
        case State::List: return list(r);
        case State::Make: return make(r);
        case State::Set: return set(r);
        case State::New: return create(r);
        case State::Names: return names(r);
        case State::ConfirmOff: return confirmOff(r);
        case State::ColorValue: return colorValue(r);
        case State::ColorLayers: return colorLayers(r);
        case State::LtypeName: return ltypeName(r);
        case State::LtypeLayers: return ltypeLayers(r);
        }
        return Step::Done;
    }

private:
    enum class State { Option, List, Make, Set, New, Names, ConfirmOff, ColorValue, ColorLayers, LtypeName, LtypeLayers };
    enum class Change { On, Off, Freeze, Thaw, Lock, Unlock };

    Step askOption() {
        state_ = State::Option;
        return ask(HostRequest::Kind::Keyword, kOptionPrompt, kOptionKeywords);
    }

    // The state has to be set together with the question, or the answer would reach the handler of
    // the previous one.
    Step askText(State state, std::wstring prompt) {
        state_ = state;
        return ask(HostRequest::Kind::Text, std::move(prompt));
    }

    static std::wstring currentName() {
        AcDbLayerTableRecord* rec = nullptr;
        std::wstring name;
        if (acdbOpenObject(rec, drawing()->clayer(), AcDb::kForRead) != Acad::eOk) return name;
        const ACHAR* n = nullptr;
        // getName gives a pointer and not a copy, so the text is taken over while the record is
        // still open. The name stays empty when the record cannot be opened.
        if (rec->getName(n) == Acad::eOk && n) name = n;
        rec->close();
        return name;
    }

    // Looks a layer up without creating it. A null id stands for both a missing layer and a table
    // that could not be opened.
    static AcDbObjectId layerId(const std::wstring& name) {
        AcDbLayerTable* table = nullptr;
        AcDbObjectId id;
        if (drawing()->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return id;
        if (table->getAt(name.c_str(), id) != Acad::eOk) id.setNull();
        table->close();
        return id;
    }

    // The layer of that name, made (colour 7, Continuous) when missing; null when the name is
    // refused.
    static AcDbObjectId ensureLayer(const std::wstring& name) {
        // Looking up first means that an existing layer is returned unchanged and that the table
        // is opened for write only when a record has to be added.
        AcDbObjectId id = layerId(name);
        if (!id.isNull()) return id;
        AcDbLayerTable* table = nullptr;
        if (drawing()->getLayerTable(table, AcDb::kForWrite) != Acad::eOk) return id;
        auto* rec = new AcDbLayerTableRecord;
        Acad::ErrorStatus es = rec->setName(name.c_str());
        if (es == Acad::eOk) es = table->add(id, rec);
        // Once added, the record belongs to the database and may only be closed. A record whose
        // name or addition was refused still belongs to this method and has to be deleted.
        if (es == Acad::eOk) {
            rec->close();
        } else {
            delete rec;
            id.setNull();
        }
        table->close();
        return id;
    }

    // Calls change(record, name) for each layer whose name matches the list, open for write;
    // false when none matched.
    template <class Fn>
    static bool forLayers(const std::wstring& list, Fn&& change) {
        const std::vector<std::wstring> patterns = splitList(list);
        AcDbLayerTable* table = nullptr;
        if (drawing()->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return false;
        // The ids are collected and the table closed before any record is opened, so that change
        // can use the layer table itself without meeting an open one.
        const std::vector<AcDbObjectId> ids = table->recordIds();
        table->close();
        bool any = false;
        for (AcDbObjectId id : ids) {
            AcDbLayerTableRecord* rec = nullptr;
            // A record that cannot be opened for write is passed over and does not count as a
            // match.
            if (acdbOpenObject(rec, id, AcDb::kForWrite) != Acad::eOk) continue;
            const ACHAR* name = nullptr;
            if (rec->getName(name) == Acad::eOk && name && matchesList(name, patterns)) {
                any = true;
                // The change gets the id as third argument. It must leave the record open, since
                // it is closed below for matching and other layers alike.
                change(*rec, std::wstring(name), id);
            }
            rec->close();
        }
        if (!any) output::write(L"\nNo matching layer names found.");
        return any;
    }

    Step option(const HostReply& r) {
        // Enter gives no keyword, and this is the way out of the command.
        if (r.kind != HostReply::Kind::Keyword) return Step::Done;
        const std::wstring& k = r.text;
        if (k == L"?") return askText(State::List, L"\nEnter layer name(s) to list <*>: ");
        if (k == L"Make")
            return askText(State::Make, L"\nEnter name for new layer (becomes the current layer) <" + currentName() + L">: ");
        if (k == L"Set") return askText(State::Set, L"\nEnter layer name to make current: ");
        if (k == L"New") return askText(State::New, L"\nEnter name list for new layer(s): ");
        if (k == L"Color") return askText(State::ColorValue, L"\nNew color [Truecolor/COlorbook]: ");
        if (k == L"Ltype") return askText(State::LtypeName, L"\nEnter a loaded linetype name or [?] <Continuous>: ");
        struct Named { const wchar_t* keyword; Change change; const wchar_t* prompt; };
        static const Named named[] = {
            {L"ON", Change::On, L"\nEnter name list of layer(s) to turn On: "},
            {L"OFF", Change::Off, L"\nEnter name list of layer(s) to turn off: "},
            {L"Freeze", Change::Freeze, L"\nEnter name list of layer(s) to freeze: "},
            {L"Thaw", Change::Thaw, L"\nEnter name list of layer(s) to thaw: "},
            {L"LOck", Change::Lock, L"\nEnter name list of layer(s) to lock: "},
            {L"Unlock", Change::Unlock, L"\nEnter name list of layer(s) to unlock: "},
        };
        for (const Named& n : named) {
            if (k != n.keyword) continue;
            // The six switching options share one state. The wanted change is stored here because
            // the names arrive only with the next reply.
            change_ = n.change;
            return askText(State::Names, n.prompt);
        }
        return askOption();
    }

    Step list(const HostReply& r) {
        // Enter stands for the offered default "*", which lists every layer that can be opened.
        const std::wstring patterns = r.kind == HostReply::Kind::Value ? r.text : L"*";
        output::write(L"\nLayer name\tState\tColor\tLinetype");
        forLayers(patterns, [](AcDbLayerTableRecord& rec, const std::wstring& name, AcDbObjectId) {
            // The parts add up, so a layer can show as "Off Frozen Locked".
            std::wstring state = rec.isOff() ? L"Off" : L"On";
            if (rec.isFrozen()) state += L" Frozen";
            if (rec.isLocked()) state += L" Locked";
            AcDbSymbolTableRecord* ltype = nullptr;
            std::wstring ltypeName;
            if (acdbOpenObject(ltype, rec.linetypeObjectId(), AcDb::kForRead) == Acad::eOk) {
                const ACHAR* n = nullptr;
                if (ltype->getName(n) == Acad::eOk && n) ltypeName = n;
                ltype->close();
            }
            output::write(L"\n" + name + L"\t" + state + L"\t" + std::to_wstring(rec.color().colorIndex()) + L"\t" + ltypeName);
        });
        return askOption();
    }

    Step make(const HostReply& r) {
        if (r.kind != HostReply::Kind::Value) return askOption();
        // An existing name is not an error here: the layer is found and simply made current.
        AcDbObjectId id = ensureLayer(r.text);
        if (id.isNull()) {
            output::write(L"\nInvalid layer name.");
            return askOption();
        }
        makeCurrent(id, r.text);
        return askOption();
    }

    Step set(const HostReply& r) {
        if (r.kind != HostReply::Kind::Value) return askOption();
        AcDbObjectId id = layerId(r.text);
        // Unlike Make, Set creates nothing, so an unknown name is only reported.
        if (id.isNull())
            output::write(L"\nCannot find layer \"" + r.text + L"\".");
        else
            makeCurrent(id, r.text);
        return askOption();
    }

    // Shared by Make and Set. A frozen layer is refused, whereas one that is off is accepted. The
    // record is closed before the drawing's current layer changes.
    static void makeCurrent(AcDbObjectId id, const std::wstring& name) {
        AcDbLayerTableRecord* rec = nullptr;
        if (acdbOpenObject(rec, id, AcDb::kForRead) != Acad::eOk) return;
        const bool frozen = rec->isFrozen();
        rec->close();
        if (frozen) {
            output::write(L"\nCannot set current layer to frozen layer \"" + name + L"\".");
            return;
        }
        drawing()->setClayer(id);
    }

    Step create(const HostReply& r) {
        if (r.kind != HostReply::Kind::Value) return askOption();
        // Each name is handled by itself, so a refused one is reported and the rest are still
        // made. Names that exist already pass without a message.
        for (const auto& name : splitList(r.text))
            if (ensureLayer(name).isNull()) output::write(L"\nInvalid layer name \"" + name + L"\".");
        return askOption();
    }

    Step names(const HostReply& r) {
        if (r.kind != HostReply::Kind::Value) return askOption();
        const AcDbObjectId current = drawing()->clayer();
        // Cleared first, so that a current layer noted in an earlier round cannot bring up the
        // question again.
        offCurrent_.clear();
        forLayers(r.text, [&](AcDbLayerTableRecord& rec, const std::wstring& name, AcDbObjectId id) {
            switch (change_) {
            case Change::On: rec.setIsOff(false); break;
            case Change::Off:
                // Turning off the current layer needs a confirmation, and a question can only be
                // asked by returning from this handler. The name is noted here and the question
                // follows after the loop; the other matching layers are turned off right away.
                if (id == current)
                    offCurrent_ = name;
                else
                    rec.setIsOff(true);
                break;
            case Change::Freeze:
                // Freezing the current layer is refused outright, with no question. Other layers
                // of the same list are still frozen.
                if (id == current)
                    output::write(L"\nCannot freeze layer \"" + name + L"\".  It is the CURRENT layer.");
                else
                    rec.setIsFrozen(true);
                break;
            case Change::Thaw: rec.setIsFrozen(false); break;
            case Change::Lock: rec.setIsLocked(true); break;
            case Change::Unlock: rec.setIsLocked(false); break;
            }
        });
        if (offCurrent_.empty()) return askOption();
        state_ = State::ConfirmOff;
        return ask(HostRequest::Kind::Keyword,
                   L"\nReally want layer " + offCurrent_ + L" (the CURRENT layer) off? [Yes/No] <No>: ",
                   L"Yes No _ Yes No");
    }

    Step confirmOff(const HostReply& r) {
        // Only an explicit Yes turns the layer off; No and Enter leave it on. The layer is looked
        // up again by name because its record was closed before the question.
        if (r.kind == HostReply::Kind::Keyword && r.text == L"Yes") {
            AcDbLayerTableRecord* rec = nullptr;
            if (acdbOpenObject(rec, layerId(offCurrent_), AcDb::kForWrite) == Acad::eOk) {
                rec->setIsOff(true);
                rec->close();
            }
        }
        return askOption();
    }

    Step colorValue(const HostReply& r) {
        if (r.kind != HostReply::Kind::Value) return askOption();
        auto index = colorIndexOf(r.text);
        if (!index) {
            output::write(L"\nInvalid color.");
            return askOption();
        }
        // colorIndexOf gives 1 to 255, so the cast loses nothing. The colour waits in color_ until
        // the layer names arrive.
        color_.setColorIndex(static_cast<Adesk::UInt16>(*index));
        return askText(State::ColorLayers, L"\nEnter name list of layer(s) for color " + std::to_wstring(*index) +
                                               L" <" + currentName() + L">: ");
    }

    Step colorLayers(const HostReply& r) {
        // Enter applies the colour to the current layer, whose name then goes through the same
        // matching as a typed list.
        const std::wstring list = r.kind == HostReply::Kind::Value ? r.text : currentName();
        forLayers(list, [&](AcDbLayerTableRecord& rec, const std::wstring&, AcDbObjectId) { rec.setColor(color_); });
        return askOption();
    }

    Step ltypeName(const HostReply& r) {
        ltype_ = r.kind == HostReply::Kind::Value ? r.text : L"Continuous";
        AcDbLinetypeTable* table = nullptr;
        // Cleared before the lookup, so that a linetype left from an earlier round is not used
        // when the table cannot be opened.
        ltypeId_.setNull();
        if (drawing()->getLinetypeTable(table, AcDb::kForRead) == Acad::eOk) {
            if (table->getAt(ltype_.c_str(), ltypeId_) != Acad::eOk) ltypeId_.setNull();
            table->close();
        }
        // The linetype must already be in the drawing. This is settled before the layers are asked
        // for, so ltypeLayers() always has an id to assign.
        if (ltypeId_.isNull()) {
            output::write(L"\nLinetype \"" + ltype_ + L"\" not found.  Use LINETYPE command to load it.");
            return askOption();
        }
        return askText(State::LtypeLayers, L"\nEnter name list of layer(s) for linetype \"" + ltype_ + L"\" <" +
                                               currentName() + L">: ");
    }

    Step ltypeLayers(const HostReply& r) {
        const std::wstring list = r.kind == HostReply::Kind::Value ? r.text : currentName();
        forLayers(list, [&](AcDbLayerTableRecord& rec, const std::wstring&, AcDbObjectId) {
            rec.setLinetypeObjectId(ltypeId_);
        });
        return askOption();
    }

    State state_ = State::Option;
    Change change_ = Change::On;
    // Name of the current layer while its confirmation is pending; empty when there is nothing to
    // ask.
    std::wstring offCurrent_;
    AcCmColor color_;
    std::wstring ltype_;
    AcDbObjectId ltypeId_;
};

}  // namespace

std::unique_ptr<HostCommand> makeLayerCommand() { return std::make_unique<LayerCommand>(); }

}  // namespace aced::detail
