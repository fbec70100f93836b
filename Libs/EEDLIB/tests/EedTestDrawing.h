// Small drawings for the tests of the element model's extended data: lines and faces in model
// space, their data items as texts, selection sets and the order of a list read both ways.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "AcDbFace.h"
#include "AcDbLine.h"
#include "EedLists.h"
#include "MyEntityAccess.h"
#include "MyEntityFixture.h"
#include "acedss.h"
#include "detail/ZubScopedChain.h"

namespace eedtest {

using Items = std::vector<std::pair<int, std::wstring>>;

struct Name {
    ads_name n = {0, 0};
    operator const ads_name&() const { return n; }
    operator ads_name&() { return n; }
};

class ElementDrawing : public mytest::DrawingTest {
protected:
    Name line(double x1, double y1, double x2, double y2) {
        Name name;
        append(new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)), name.n);
        return name;
    }
    Name face() {
        Name name;
        append(new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 0, 1), AcGePoint3d(0, 0, 1)),
               name.n);
        return name;
    }

    // The items of the entity's "PLAVEX-ARCH" data after its 1001 item; texts and handles as they
    // stand, other values as "?".
    static Items items(const ads_name ent) {
        zub::detail::ScopedChain data(My_entgetx(ent));
        Items out;
        bool inApp = false;
        for (const resbuf* rb = data.get(); rb != nullptr; rb = rb->rbnext) {
            if (rb->restype == 1001) {
                inApp = true;
                continue;
            }
            if (!inApp) continue;
            const bool text = rb->restype == 1000 || rb->restype == 1002 || rb->restype == 1005;
            out.emplace_back(rb->restype, text ? std::wstring(rb->resval.rstring) : L"?");
        }
        return out;
    }

    // An entry of the list items: "{" "LL" name pred succ "}".
    static Items llEntry(const std::wstring& name, const std::wstring& pred, const std::wstring& succ) {
        return {{1002, L"{"}, {1000, L"LL"}, {1000, name}, {1005, pred}, {1005, succ}, {1002, L"}"}};
    }

    // The items of one list entry as a chain for setElementData.
    static resbuf* listData(const std::wstring& name, const std::wstring& pred, const std::wstring& succ) {
        return acutBuildList(1002, L"{", 1000, L"LL", 1000, name.c_str(), 1005, pred.c_str(), 1005, succ.c_str(),
                             1002, L"}", RTNONE);
    }

    // A selection set of the entities, freed with the fixture.
    ads_name& set(std::initializer_list<Name> members) {
        sets_.emplace_back();
        ads_name& s = sets_.back().n;
        EXPECT_EQ(acedSSAdd(nullptr, nullptr, s), RTNORM);
        for (const Name& m : members) {
            ads_name result;
            EXPECT_EQ(acedSSAdd(m.n, s, result), RTNORM);
        }
        return s;
    }

    void TearDown() override {
        for (Name& s : sets_) acedSSFree(s.n);
        mytest::DrawingTest::TearDown();
    }

    // The handles of the list read from its first element forwards and from its last backwards,
    // both given in forward order; empty when a walk fails.
    static std::pair<std::vector<std::wstring>, std::vector<std::wstring>> bothWays(const ACHAR* list,
                                                                                  const ads_name member) {
        std::pair<std::vector<std::wstring>, std::vector<std::wstring>> out;
        ads_name first, last;
        if (goto_begin_of_list(member, first, list) != RTNORM || goto_end_of_list(member, last, list) != RTNORM)
            return out;
        for (int pass = 0; pass < 2; ++pass) {
            ads_name at;
            copy_entity(pass == 0 ? first : last, at);
            auto& handles = pass == 0 ? out.first : out.second;
            for (int guard = 0; guard < 50; ++guard) {
                handles.insert(pass == 0 ? handles.end() : handles.begin(), handleOf(at));
                ACHAR pred[20], succ[20];
                if (get_pred_succ(list, at, pred, succ) != RTNORM) return {};
                const ACHAR* next = pass == 0 ? succ : pred;
                if (std::wstring(next) == L"0") break;
                if (My_handent(next, at) != RTNORM) return {};
            }
        }
        return out;
    }

    std::vector<std::wstring> handles(std::initializer_list<Name> names) {
        std::vector<std::wstring> out;
        for (const Name& n : names) out.push_back(handleOf(n.n));
        return out;
    }

private:
    std::deque<Name> sets_;
};

}  // namespace eedtest
