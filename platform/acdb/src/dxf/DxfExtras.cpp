/*
 * Keeps the DXF extras of databases in one process-wide map, entered on the first creating lookup
 * and dropped at the database's goodbye.
 */
#include "dxf/DxfExtras.h"

#include <memory>

#include "AcDbDatabase.h"
#include "AcDbDatabaseReactor.h"

namespace acdbdxf {

namespace {

class ExtrasTable : public AcDbDatabaseReactor {
public:
    void goodbye(const AcDbDatabase* db) override { m_extras.erase(db); }

    DxfExtras* find(const AcDbDatabase* db, bool create) {
        auto it = m_extras.find(db);
        if (it != m_extras.end()) return &it->second;
        if (!create || db == nullptr) return nullptr;
        // Reached once per entry; without the reactor, a later database at the same address would
        // find stale extras.
        db->addReactor(this);
        return &m_extras[db];
    }

private:
    // Map nodes stay put, so pointers from find hold while other databases come and go.
    std::map<const AcDbDatabase*, DxfExtras> m_extras;
};

// One table for the process, never destroyed: databases that outlive static destruction still
// find their reactor.
ExtrasTable& table() {
    static ExtrasTable* instance = new ExtrasTable;
    return *instance;
}

}  // namespace

DxfExtras* extrasOf(const AcDbDatabase* db, bool create) { return table().find(db, create); }

void setExtras(AcDbDatabase* db, DxfExtras extras) {
    // A null db gets no slot, and the extras are discarded.
    if (DxfExtras* slot = table().find(db, true)) *slot = std::move(extras);
}

}  // namespace acdbdxf
