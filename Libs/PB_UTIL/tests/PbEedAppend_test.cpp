// Appending and inserting items into the element-model data of an entity, and cutting nested
// entries out of it.
#include <algorithm>
#include <cstring>
#include <string>

#include "AcDbLine.h"
#include "MyEntityFixture.h"
#include "PbEedLists.h"
#include "acedads.h"

namespace {

// Checks how item chains are added to the extended data of one line and how nested entries are cut
// out of it. Data is compared as text: setData turns words into a chain and stores it on ent_, a
// call under test changes it, and data() reads it back as words, so that "{ A { X 1 } }" stands
// for two nested entries. SetUp makes a new line without data for each test.
class PbEedAppendTest : public mytest::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), ent_);
    }
    // The texts of the data after the application name, space separated.
    std::string data() const {
        // A filter item on the stack, never released; only the list that comes back belongs to
        // this function. The string is only read, hence the cast.
        resbuf app{};
        app.restype = RTSTR;
        app.resval.rstring = const_cast<ACHAR*>(L"PLAVEX-ARCH");
        resbuf* list = acdbEntGetX(ent_, &app);
        std::string out;
        bool inData = false;
        for (const resbuf* rb = list; rb != nullptr; rb = rb->rbnext) {
            // The application name is itself a string, so it only switches collecting on and is
            // not put into the text.
            if (rb->restype == 1001) inData = true;
            else if (inData && rb->resval.rstring != nullptr) {
                const std::wstring w = rb->resval.rstring;
                out += (out.empty() ? "" : " ") + std::string(w.begin(), w.end());
            }
        }
        acutRelRb(list);
        return out;
    }
    // Data from a text of words: "{" and "}" braces, any other word a 1000 text.
    void setData(const std::string& words) {
        resbuf* head = nullptr;
        // Points at the link to fill next, so the first item needs no special case.
        resbuf** tail = &head;
        std::size_t at = 0;
        while (at < words.size()) {
            // After the last word find gives npos, which min cuts down to the length of the text;
            // at then passes the end and the loop stops.
            const std::size_t end = std::min(words.find(' ', at), words.size());
            const std::wstring w(words.begin() + static_cast<long>(at), words.begin() + static_cast<long>(end));
            *tail = acutBuildList(w == L"{" || w == L"}" ? 1002 : 1000, w.c_str(), RTNONE);
            tail = &(*tail)->rbnext;
            at = end + 1;
        }
        // The chain is handed on and not released here.
        setElementData(ent_, head);
    }
    ads_name ent_ = {0, 0};
};

}  // namespace

TEST_F(PbEedAppendTest, AppendingAndInsertingTakeTheChainOver) {
    // Extended data can be stored only under a registered application name, and this new line has
    // none yet.
    acdbRegApp(L"PLAVEX-ARCH");
    resbuf* chain = acutBuildList(1002, L"{", 1000, L"WINF", 1002, L"}", RTNONE);
    EXPECT_EQ(pb_appand_eeds_to_objekt(ent_, &chain), RTNORM) << "an entity without data gets the application first";
    EXPECT_EQ(chain, nullptr);
    EXPECT_EQ(data(), "{ WINF }");
    // The new item goes in before the closing brace of WINF, so it becomes part of that entry.
    chain = acutBuildList(1000, L"C", RTNONE);
    EXPECT_EQ(pb_insert_eeds_in_list(ent_, &chain, L"WINF"), RTNORM);
    EXPECT_EQ(data(), "{ WINF C }");
    chain = acutBuildList(1000, L"x", 1000, L"y", RTNONE);
    EXPECT_EQ(pb_insert_eeds_in_list(ent_, &chain, L"NEU"), RTNORM) << "a missing entry is made";
    EXPECT_EQ(chain, nullptr);
    EXPECT_EQ(data(), "{ WINF C } { NEU x y }");
    // An empty chain is a success that leaves the data as it was.
    resbuf* none = nullptr;
    EXPECT_EQ(pb_appand_eeds_to_objekt(ent_, &none), RTNORM);
    EXPECT_EQ(data(), "{ WINF C } { NEU x y }");
    // A copy of the name, used after the line is erased, to show that the chain is consumed even
    // when there is nothing to write to.
    ads_name gone = {ent_[0], ent_[1]};
    erase(gone);
    chain = acutBuildList(1000, L"z", RTNONE);
    EXPECT_EQ(pb_appand_eeds_to_objekt(gone, &chain), RTERROR);
    EXPECT_EQ(chain, nullptr) << "released also on failure";
}

TEST_F(PbEedAppendTest, CuttingStaysInsideTheMatchedEntry) {
    // Only direct children of the named entry can be cut: N inside X is not found by name. By
    // value, a match anywhere inside a child removes that whole child, and only the first one: for
    // "1", X goes because of its nested N 1, while Y 1 stays.
    const struct {
        const char* before;
        bool byValue;
        const char* entry;
        const char* pattern;
        int result;
        const char* after;
    } cases[] = {
        {"{ A { X 1 } { Y 2 } } { B { X 3 } }", false, "A", "Y", RTNORM, "{ A { X 1 } } { B { X 3 } }"},
        {"{ A { Y 2 } } { B { X 3 } }", false, "A", "X", RTERROR, "{ A { Y 2 } } { B { X 3 } }"},
        {"{ A { X { N 1 } 5 } { Y 2 } }", false, "A", "X", RTNORM, "{ A { Y 2 } }"},
        {"{ A { X { N 1 } 5 } { Y 2 } }", false, "A", "N", RTERROR, "{ A { X { N 1 } 5 } { Y 2 } }"},
        {"{ A { X 1 } } { B { X 3 } }", true, "A", "3", RTERROR, "{ A { X 1 } } { B { X 3 } }"},
        {"{ A { X 1 } } { B { X 3 } }", true, "B", "3", RTNORM, "{ A { X 1 } } { B }"},
        {"{ A { X { N 1 } 5 } { Y 1 } }", true, "A", "1", RTNORM, "{ A { Y 1 } }"},
        {"{ A { X 1 } }", true, "C", "1", RTERROR, "{ A { X 1 } }"},
    };
    for (const auto& c : cases) {
        // Each case starts from its own data, whatever the case before it left.
        setData(c.before);
        const std::wstring entry(c.entry, c.entry + std::strlen(c.entry));
        const std::wstring pattern(c.pattern, c.pattern + std::strlen(c.pattern));
        const int result = c.byValue ? pb_remove_sub_entry_with_value(entry.c_str(), pattern.c_str(), ent_)
                                     : pb_remove_sub_entry(entry.c_str(), pattern.c_str(), ent_);
        EXPECT_EQ(result, c.result) << c.before << " / " << c.entry << " " << c.pattern;
        // Checked for failing cases too, where the data must come back unchanged.
        EXPECT_EQ(data(), c.after) << c.before << " / " << c.entry << " " << c.pattern;
    }
}
