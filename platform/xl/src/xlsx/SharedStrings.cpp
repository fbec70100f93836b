/*
 * Numbers each distinct cell text and builds its XML at the same moment, so that writing the part
 * only puts a head and a closing tag around what has gathered. A text is looked up in a hash table
 * with linear probing, and a new one may double that table. The part holds just the texts indexed
 * before it is written.
 */
#include "SharedStrings.h"

namespace xl {

namespace {

std::uint64_t hashOf(std::wstring_view s) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (wchar_t c : s) h = (h ^ std::uint64_t(c)) * 0x100000001b3ULL;
    return h ^ (h >> 29);
}

}  // namespace

SharedStrings::SharedStrings() : slots_(1024) {}

int SharedStrings::index(std::wstring_view s) {
    // Counts repeats too: this becomes `count`, while the distinct texts give `uniqueCount`.
    ++count_;
    const std::uint64_t hash = hashOf(s);
    // The size stays a power of two, so the mask works as a modulo; the free half of the table
    // ends every probe.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& slot = slots_[at];
        if (slot.index < 0) {
            slot = {hash, int(strings_.size())};
            strings_.push_back(s);
            xml_.raw(hasOuterSpace(s) ? "<si><t xml:space=\"preserve\">" : "<si><t>");
            xml_.text(s);
            xml_.raw("</t></si>");
            // Growing replaces the table and leaves `slot` dangling, so the result is taken from
            // strings_.
            if (strings_.size() * 2 > slots_.size()) grow();
            return int(strings_.size()) - 1;
        }
        if (slot.hash == hash && strings_[std::size_t(slot.index)] == s) return slot.index;
    }
}

void SharedStrings::grow() {
    std::vector<Slot> slots(slots_.size() * 2);
    const std::size_t mask = slots.size() - 1;
    for (const Slot& slot : slots_) {
        if (slot.index < 0) continue;
        // The stored hash gives the new place without reading the text; entries are distinct, so
        // only a free slot is sought.
        std::size_t at = slot.hash & mask;
        while (slots[at].index >= 0) at = (at + 1) & mask;
        slots[at] = slot;
    }
    slots_ = std::move(slots);
}

void SharedStrings::write(ZipPackage& zip) const {
    XmlBuffer head;
    head.raw("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
             "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"");
    head.integer(count_);
    head.raw("\" uniqueCount=\"");
    head.integer(long(strings_.size()));
    head.raw("\">");
    zip.begin("xl/sharedStrings.xml");
    zip.write(head.view());
    zip.write(xml_.view());
    zip.write("</sst>");
}

}  // namespace xl
