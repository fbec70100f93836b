// The selection sets' store and filters, shared by the sources of acedss.h.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AcDbDxfItem.h"
#include "AcDbObjectId.h"
#include "adsdef.h"

namespace aced::ss {

// The host's limit of sets open at once.
inline constexpr int kMaxSets = 128;

// A member is kept as its entity name (two words), which stays safe to look at after its
// database is gone; ids are made from it when needed.
struct Member {
    Adesk::LongPtr word0 = 0;
    Adesk::LongPtr word1 = 0;
    bool operator==(const Member&) const = default;
};
Member memberOf(AcDbObjectId id);
std::optional<AcDbObjectId> idOf(const Member& m);

using Members = std::vector<Member>;

// A new set holding the members (in order, each once); false at the limit (ERRNO set).
[[nodiscard]] bool makeSet(const Members& members, ads_name out);
// The number of sets open now.
int openSets();
// The set of a name; null for a name that holds no set.
Members* findSet(const ads_name name);
bool freeSet(const ads_name name);
// Appends unless held already.
void addMember(Members& set, const Member& m);
// Appends each member of `more` that is not held already, in order: one pass with a hash of
// the members, where addMember one by one would search the set each time.
void addMembers(Members& set, const Members& more);

// The previous selection ("P"): the members of the last set acedSSGet made.
Members& previous();
// The pick-first selection ("I").
Members& pickFirst();

// A compiled selection filter (acedss.h). An empty filter keeps everything.
class Filter {
public:
    Filter();
    ~Filter();
    Filter(Filter&&) noexcept;
    Filter& operator=(Filter&&) noexcept;

    // Nothing (ERRNO set) for a filter the host refuses.
    static std::optional<Filter> compile(const resbuf* chain);
    // Whether the entity passes; false for an entity that cannot be read.
    bool accepts(AcDbObjectId entity) const;

    struct Node;

private:
    std::unique_ptr<Node> root_;
};

}  // namespace aced::ss
