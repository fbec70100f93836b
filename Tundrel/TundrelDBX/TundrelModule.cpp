/*
 * Keeps one shared set of module objects and records which message object is attached in which
 * drawing. Attaching goes to the drawing's message manager first and then into the record;
 * detaching reverses both. The record watches each drawing it holds, so a deleted drawing drops
 * out by itself.
 */
#include "TundrelModule.h"

#include <algorithm>

#include "AcDbDatabase.h"
#include "AecMsgManager.h"

TundrelModuleObjects& tundrelObjects() {
    static TundrelModuleObjects objects;
    return objects;
}

// Each forget erases the front entry, so the loop takes begin() afresh.
TundrelAttachments::~TundrelAttachments() {
    while (!m_attached.empty()) forget(m_attached.begin()->first);
}

void TundrelAttachments::modify(AcDbDatabase* db, AcRxClass* cls, AecMsgObject* object, bool attach) {
    AecMsgManager* manager = AecMsgManager::forDatabase(db);
    if (manager == nullptr || cls == nullptr || object == nullptr) return;
    const std::pair<AcRxClass*, AecMsgObject*> entry{cls, object};
    if (attach) {
        manager->addObjectAppended(cls, object);
        auto [it, added] = m_attached.try_emplace(db);
        if (added) db->addReactor(this);
        if (std::find(it->second.begin(), it->second.end(), entry) == it->second.end()) it->second.push_back(entry);
        return;
    }
    manager->removeObjectAppended(cls, object);
    const auto it = m_attached.find(db);
    if (it == m_attached.end()) return;
    std::erase(it->second, entry);
    if (it->second.empty()) forget(db);
}

void TundrelAttachments::detachEverywhere(AecMsgObject* object) {
    // Collected first, because modify erases from the map and lists that this loop walks.
    std::vector<std::pair<AcDbDatabase*, AcRxClass*>> found;
    for (const auto& [db, entries] : m_attached)
        for (const auto& [cls, attached] : entries)
            if (attached == object) found.emplace_back(db, cls);
    for (const auto& [db, cls] : found) modify(db, cls, object, false);
}

bool TundrelAttachments::isAttached(AcDbDatabase* db, AcRxClass* cls, const AecMsgObject* object) const {
    const auto it = m_attached.find(db);
    if (it == m_attached.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const auto& entry) { return entry.first == cls && entry.second == object; });
}

// The drawing is going away, so only the entry is dropped; keeping it would leave detachEverywhere
// a dead pointer.
void TundrelAttachments::goodbye(const AcDbDatabase* db) { m_attached.erase(const_cast<AcDbDatabase*>(db)); }

void TundrelAttachments::forget(AcDbDatabase* db) {
    db->removeReactor(this);
    m_attached.erase(db);
}
