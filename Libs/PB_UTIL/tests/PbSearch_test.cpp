// Set algebra and 2D/3D references, attribute lists, prompts, handle lists and the element
// searches of the utility library, on small drawings with scripted input.
#include <string>
#include <vector>

#include "AcDbCircle.h"
#include "AcDbLine.h"
#include "MyEntityFixture.h"
#include "PbAllgem.h"
#include "PbAttribLists.h"
#include "PbElementSearch.h"
#include "PbHandLists.h"
#include "PbPrompts.h"
#include "PbSets.h"
#include "acedads.h"
#include "acedss.h"
#include "win/ui_driver.h"

namespace {

class PbSearchTest : public mytest::DrawingTest {
protected:
    // The input queue is shared by all tests. It is emptied before and after each one, so that
    // answers left over from a script cannot feed another test's prompts.
    void SetUp() override {
        DrawingTest::SetUp();
        win::ui::inputQueue().clear();
    }
    void TearDown() override {
        win::ui::inputQueue().clear();
        DrawingTest::TearDown();
    }
    static void script(const std::wstring& text) { win::ui::inputQueue().loadScript(text); }

    struct Name {
        ads_name n;
    };

    // Line number i lies at y = 10·i and is 1 long. The wide spacing means that a search near a
    // point meets one line at most.
    void lines(std::vector<Name>& out, int count) {
        for (int i = 0; i < count; ++i) {
            Name n;
            append(new AcDbLine(AcGePoint3d(0, 10.0 * i, 0), AcGePoint3d(1, 10.0 * i, 0)), n.n);
            out.push_back(n);
        }
    }
    // The indexes are added in the order given, which becomes the order of the set, so a test can
    // state the order it expects.
    static void fill(ads_name set, const std::vector<Name>& all, std::initializer_list<int> which) {
        acedSSAdd(nullptr, nullptr, set);
        for (int i : which) acedSSAdd(all[static_cast<std::size_t>(i)].n, set, set);
    }
    // The members as indexes into `all` ("?" for others).
    static std::wstring order(const ads_name set, const std::vector<Name>& all) {
        // The first line of the vector reads as "a", the second as "b" and so on, which lets a
        // whole set be compared as one string.
        std::wstring out;
        Adesk::Int32 n = 0;
        acedSSLength(set, &n);
        for (Adesk::Int32 i = 0; i < n; ++i) {
            ads_name m;
            acedSSName(set, i, m);
            wchar_t c = L'?';
            for (std::size_t k = 0; k < all.size(); ++k)
                if (all[k].n[0] == m[0] && all[k].n[1] == m[1]) c = static_cast<wchar_t>(L'a' + k);
            out += c;
        }
        return out;
    }

    // A block "B" with the attribute definitions, and a reference with attributes (tag, value).
    static void makeBlock() {
        // A block is made by a run of calls that must keep this order: BLOCK opens it, the
        // definitions follow and ENDBLK completes it. The second ATTDEF has neither a prompt (3)
        // nor flags (70), so that the reader has to supply values for them.
        const double origin[3] = {0, 0, 0};
        for (resbuf* rb : {acutBuildList(RTDXF0, L"BLOCK", 2, L"B", 70, 2, 10, origin, RTNONE),
                           acutBuildList(RTDXF0, L"ATTDEF", 10, origin, 40, 1.0, 1, L"d", 3, L"Room?", 2, L"ZIMMER",
                                         70, 0, RTNONE),
                           acutBuildList(RTDXF0, L"ATTDEF", 10, origin, 40, 1.0, 1, L"", 2, L"NR", RTNONE),
                           acutBuildList(RTDXF0, L"ENDBLK", RTNONE)}) {
            ASSERT_EQ(acdbEntMake(rb), RTNORM);
            acutRelRb(rb);
        }
    }
    static void reference(double x, std::initializer_list<std::pair<const ACHAR*, const ACHAR*>> attributes,
                          ads_name made) {
        // Group 66 announces that attributes follow, and a SEQEND must then end them. A reference
        // without attributes is a single INSERT and gets neither.
        const double at[3] = {x, 0, 0};
        const int follow = attributes.size() > 0 ? 1 : 0;
        std::vector<resbuf*> lists = {acutBuildList(RTDXF0, L"INSERT", 2, L"B", 10, at, 66, follow, RTNONE)};
        for (const auto& [tag, value] : attributes)
            lists.push_back(acutBuildList(RTDXF0, L"ATTRIB", 10, at, 40, 1.0, 1, value, 2, tag, 70, 0, RTNONE));
        if (follow) lists.push_back(acutBuildList(RTDXF0, L"SEQEND", RTNONE));
        for (resbuf* rb : lists) {
            ASSERT_EQ(acdbEntMake(rb), RTNORM);
            acutRelRb(rb);
        }
        // The last entity is the INSERT itself, as attributes and SEQEND are not counted as main
        // entities.
        acdbEntLast(made);
    }
};

}  // namespace

TEST_F(PbSearchTest, SetAlgebraKeepsOrder) {
    std::vector<Name> e;
    lines(e, 5);  // a b c d x
    ads_name ab, bc, none1, none2, c;
    fill(ab, e, {0, 1});
    fill(bc, e, {1, 2});
    fill(none1, e, {});
    fill(none2, e, {});
    ads_name out = {0, 0};
    pb_o_set(out);
    // The line b is in both sets and appears once in the union, at its place in the first.
    ASSERT_EQ(pb_union_sets(ab, bc, out), RTNORM);
    EXPECT_EQ(order(out, e), L"abc");
    // Two empty sets are reported as RTNONE, and the "abc" of the call before is gone from the
    // result.
    EXPECT_EQ(pb_union_sets(none1, none2, out), RTNONE);
    EXPECT_EQ(order(out, e), L"");

    // Each operation starts from a fresh "abcd". Turning rotates the ring without reversing it, a
    // non-member leaves the set as it was, cutting removes the named member too, and a replacement
    // takes the old member's position.
    const struct Case {
        const char* desc;
        int (*op)(ads_name, const std::vector<Name>&);
        int status;
        const wchar_t* result;
    } cases[] = {
        {"turn to c", [](ads_name s, const std::vector<Name>& all) { return pb_turn_set_to_start(s, all[2].n); },
         RTNORM, L"cdab"},
        {"turn to a non-member",
         [](ads_name s, const std::vector<Name>& all) { return pb_turn_set_to_start(s, all[4].n); }, RTERROR, L"abcd"},
        {"reverse", [](ads_name s, const std::vector<Name>&) { return pb_turn_succession_of_set(s); }, RTNORM, L"dcba"},
        {"cut up to c", [](ads_name s, const std::vector<Name>& all) { return pb_del_set_up_to(s, all[2].n); },
         RTNORM, L"d"},
        {"replace b by x (the fifth line, e)",
         [](ads_name s, const std::vector<Name>& all) { return pb_replace_in_set(s, all[1].n, all[4].n); }, RTNORM,
         L"aecd"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.desc);
        ads_name s;
        fill(s, e, {0, 1, 2, 3});
        EXPECT_EQ(k.op(s, e), k.status);
        EXPECT_EQ(order(s, e), k.result);
        acedSSFree(s);
    }

    // No line at a point: an empty set.
    const ads_point nowhere = {50, 50, 0};
    ASSERT_EQ(pb_get_set_at_point(nowhere, 0.001, L"C", c), RTNORM);
    // Starting from -1 shows that the length was really read from a valid set, not left at 0 by
    // chance.
    Adesk::Int32 length = -1;
    ASSERT_EQ(acedSSLength(c, &length), RTNORM);
    EXPECT_EQ(length, 0);
    // The middle of line b, which runs from (0,10) to (1,10).
    const ads_point onB = {0.5, 10, 0};
    pb_get_set_at_point(onB, 0.001, L"C", c);
    EXPECT_EQ(order(c, e), L"b");
    for (auto* s : {&ab, &bc, &none1, &none2, &out, &c}) acedSSFree(*s);
}

TEST_F(PbSearchTest, ThreeDElementsOfALine) {
    std::vector<Name> e;
    lines(e, 4);  // line, f1, f2, erased
    // The plan line lists the handles of its two elements behind a 1070 item, which the reader has
    // to step over. The list comes back in reverse order and the caller releases it.
    setElementData(e[0].n, acutBuildList(1002, L"{", 1000, L"3D", 1070, 1, 1005, handleOf(e[1].n).c_str(), 1005,
                                         handleOf(e[2].n).c_str(), 1002, L"}", RTNONE));
    // The fourth line points the other way, back to the first one.
    setElementData(e[3].n, acutBuildList(1002, L"{", 1000, L"3D_REF", 1005, handleOf(e[0].n).c_str(), 1002, L"}",
                                         RTNONE));
    LISTE_ENAME* list = nullptr;
    ASSERT_EQ(pb_read_3d_elements(e[0].n, &list), RTNORM);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->next, nullptr);
    EXPECT_EQ(handleOf(list->name), handleOf(e[2].n)) << "f2 before f1";
    EXPECT_EQ(handleOf(list->next->name), handleOf(e[1].n));
    pb_release_liste_ename(&list);
    ads_name found;
    ASSERT_EQ(pb_read_hand_2d_elem_aus_3d(e[3].n, found), RTNORM);
    EXPECT_EQ(handleOf(found), handleOf(e[0].n));
    // The handle still stands in the fourth line's record, but the entity it names is erased, so
    // the lookup has to fail.
    erase(e[0].n);
    EXPECT_EQ(pb_read_hand_2d_elem_aus_3d(e[3].n, found), RTERROR);
}

// The order of drawing matters: the reference without attributes is followed directly by one that
// has some. A reader that ran on past the bare INSERT would return "Hall".
TEST_F(PbSearchTest, AttributeRecordsInDrawingOrder) {
    makeBlock();
    ads_name two, bare, after;
    reference(0, {{L"ZIMMER", L"Kitchen"}, {L"NR", L"7"}}, two);
    reference(5, {}, bare);
    reference(9, {{L"zimmer", L"Hall"}}, after);
    struct_att* list = nullptr;
    ASSERT_EQ(pb_read_attribs_from_insert(two, &list), RTNORM);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->next, nullptr);
    EXPECT_EQ(std::wstring(list->tag), L"ZIMMER");
    EXPECT_EQ(std::wstring(list->next->value), L"7");
    EXPECT_EQ(list->next->next, nullptr);
    pb_free_struct_att(&list);
    ASSERT_EQ(pb_read_attribs_from_insert(bare, &list), RTNORM);
    EXPECT_EQ(list, nullptr) << "the next reference's attributes are not taken";
    // Freeing an empty list is allowed and counts as success, so callers need not test for null
    // first.
    EXPECT_EQ(pb_free_struct_att(&list), RTNORM);

    ASSERT_EQ(pb_read_attribs_from_block(L"B", &list), RTNORM);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::wstring(list->prompt), L"Room?");
    ASSERT_NE(list->next, nullptr);
    EXPECT_EQ(std::wstring(list->next->prompt), L"") << "no prompt group";
    EXPECT_EQ(list->next->flags, 0);
    pb_free_struct_att(&list);

    ACHAR room[100] = L"x";
    ASSERT_EQ(pb_get_room_attribute(after, room), RTNORM);
    EXPECT_EQ(std::wstring(room), L"Hall") << "the tag in any case";
    // The buffer still holds "Hall" from the call before, so the empty string shows that it is
    // overwritten. A reference without the attribute is not an error.
    ASSERT_EQ(pb_get_room_attribute(bare, room), RTNORM);
    EXPECT_EQ(std::wstring(room), L"");
}

TEST_F(PbSearchTest, PromptsAskUntilTheAnswerFits) {
    int i = 0;
    script(L"<Enter>\n");
    // Behind the pointer come the upper bound, the lower bound and the default. The default is not
    // checked against the bounds: Enter gives 99 although 10 is the limit.
    ASSERT_EQ(pb_get_int_wert(L"\nNumber <%d>: ", &i, 10, 1, 99), RTNORM);
    EXPECT_EQ(i, 99) << "Enter gives the default outside the bounds";
    // 11 lies above the bound and is asked again, and the second answer, 10, is taken.
    script(L"11\n10\n");
    ASSERT_EQ(pb_get_int_wert(L"\nNumber <%d>: ", &i, 10, 1, 5), RTNORM);
    EXPECT_EQ(i, 10) << "a bound is accepted";
    script(L"<Esc>\n");
    EXPECT_EQ(pb_get_int_wert(L"\nNumber <%d>: ", &i, 10, 1, 5), -5002);
    double r = 0;
    script(L"<Esc>\n");
    // The two prompts report Esc with different codes, so a caller cannot use one comparison for
    // both.
    EXPECT_EQ(pb_get_real_wert(L"\nValue <%f>: ", &r, 10, 1, 5), RTERROR);

    std::vector<Name> e;
    lines(e, 1);
    ads_name circle, got;
    append(new AcDbCircle(AcGePoint3d(50, 50, 0), AcGeVector3d::kZAxis, 1), circle);
    ads_point at;
    // A "#" with a handle picks that entity. The circle is turned down and the prompt comes again,
    // this time for the line.
    script(L"#" + handleOf(circle) + L"\n#" + handleOf(e[0].n) + L"\n");
    ASSERT_EQ(pb_input_line(L"\nLine: ", got, at), RTNORM);
    EXPECT_EQ(handleOf(got), handleOf(e[0].n));
    // Enter does not count as a point, so the prompt repeats until the coordinates arrive.
    script(L"<Enter>\n3,4\n");
    ads_point p;
    ASSERT_EQ(pb_input_point(L"\nPoint: ", p, nullptr), RTNORM);
    EXPECT_DOUBLE_EQ(p[0], 3);
}

TEST_F(PbSearchTest, HandleListsAndXdataChains) {
    std::vector<Name> e;
    lines(e, 3);
    setElementData(e[0].n, acutBuildList(1002, L"{", 1000, L"EINF", 1005, L"0", 1002, L"}", RTNONE));
    // The name is the second string of this record, so the search must look beyond the item right
    // behind the brace.
    setElementData(e[1].n, acutBuildList(1002, L"{", 1000, L"X", 1000, L"EINF", 1005, handleOf(e[2].n).c_str(),
                                         1002, L"}", RTNONE));
    ads_name found;
    EXPECT_EQ(pb_read_hand_list(L"EINF", e[0].n, found), RTERROR) << "the end marker names no entity";
    ASSERT_EQ(pb_read_hand_list(L"EINF", e[1].n, found), RTNORM);
    EXPECT_EQ(handleOf(found), handleOf(e[2].n));
    ASSERT_EQ(pb_search_wall_from_block(e[1].n, found), RTNORM);

    // The arguments are pairs of group code and value, and a code of 0 ends them. Without that 0
    // the function would read past its arguments.
    resbuf* chain = pb_build_xdata_list(1070, 5, 0);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->restype, 1070);
    EXPECT_EQ(chain->resval.rint, 5);
    EXPECT_EQ(chain->rbnext, nullptr);
    acutRelRb(chain);
    const double point[3] = {1, 2, 3};
    // The code decides how a value is passed and where it is stored: 1010 takes a pointer to three
    // doubles, 1040 a double.
    chain = pb_build_xdata_list(1000, L"a", 1010, point, 1040, 2.5, 0);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->rbnext->resval.rpoint[2], 3);
    EXPECT_EQ(chain->rbnext->rbnext->resval.rreal, 2.5);
    acutRelRb(chain);
    // No pairs at all gives null, and so does a group code such as 7 that is not accepted.
    EXPECT_EQ(pb_build_xdata_list(0), nullptr);
    EXPECT_EQ(pb_build_xdata_list(7, 1, 0), nullptr);

    // The "3D" record cut from a chain leaves the "EINF" one.
    resbuf* data = acutBuildList(1001, L"PLAVEX-ARCH", 1002, L"{", 1000, L"3D", 1005, L"1F", 1002, L"}", 1002, L"{",
                                 1000, L"EINF", 1005, L"2A", 1002, L"}", RTNONE);
    // The application name stays at the head of the chain, so the pointer held here remains its
    // start and can be walked and released after the cut.
    ASSERT_EQ(pb_del_3d_list_from_chain(data), RTNORM);
    std::wstring left;
    // The strings are joined in order, so a surviving first record would show as "3DEINF".
    for (const resbuf* rb = data; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == 1000) left += rb->resval.rstring;
    EXPECT_EQ(left, L"EINF");
    acutRelRb(data);
}

TEST_F(PbSearchTest, ConsoleHelpersAndTheCoverCount) {
    ACHAR text[32] = {};
    const struct Case {
        double seconds;
        const wchar_t* expected;
    } cases[] = {{90, L" 1 min 30 sec"}, {45, L" 0 min 45 sec"}};
    // 90 seconds are 1 · 60 + 30. Below a minute the zero minutes are still written, and the text
    // begins with a blank.
    for (const Case& c : cases) {
        ASSERT_EQ(pb_format_min_sec(c.seconds, text), RTNORM);
        EXPECT_EQ(std::wstring(text), c.expected);
    }

    // An "O" line with one parallel wall line at each end, and one crossing at a right angle.
    addLayer(L"OW2A");
    addLayer(L"MW2A");
    // The name parameter is an array and so passed as a pointer, which is how the new line's name
    // reaches the caller's variable.
    const auto lineOn = [&](const ACHAR* layer, double x1, double y1, double x2, double y2, ads_name n) {
        auto* l = new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0));
        l->setLayer(layer);
        append(l, n);
    };
    ads_name element, atStart, atEnd, across;
    lineOn(L"OW2A", 0, 0, 4, 0, element);
    lineOn(L"MW2A", -2, 0, 0, 0, atStart);
    lineOn(L"MW2A", 4, 0, 6, 0, atEnd);
    lineOn(L"MW2A", 4, -1, 4, 1, across);
    const ads_point first = {0, 0, 0}, second = {4, 0, 0};
    // The count is added to what the caller passes in: 100 becomes 111, a rise of 11. Starting
    // from a value other than 0 tells adding from overwriting.
    int counter = 100;
    ASSERT_EQ(sichtbarkeit_elem(element, first, second, &counter), RTNORM);
    EXPECT_EQ(counter, 111);
}

TEST_F(PbSearchTest, WallBlocksArePickedUntilAnEmptyPick) {
    makeBlock();
    ads_name wallBlock, line;
    reference(0, {}, wallBlock);
    // The end marker in place of a wall's handle is enough for the reference to be picked.
    setElementData(wallBlock, acutBuildList(1002, L"{", 1000, L"EINF", 1005, L"0", 1002, L"}", RTNONE));
    append(new AcDbLine(AcGePoint3d(20, 20, 0), AcGePoint3d(30, 20, 0)), line);
    // A plain line and a miss ask again; Enter ends.
    script(L"#" + handleOf(line) + L"\n500,500\n#" + handleOf(wallBlock) + L"\n<Enter>\n");
    ads_name set = {0, 0};
    pb_o_set(set);
    ASSERT_EQ(pb_select_wall_blocks(L"\nBlock: ", set), RTNORM);
    Adesk::Int32 length = 0;
    acedSSLength(set, &length);
    EXPECT_EQ(length, 1);
    acedSSFree(set);

    // Two references of one block: no entity is handed out.
    ads_name other, found = {7, 7};
    reference(5, {}, other);
    EXPECT_EQ(pb_find_or_insert_block(L"B", found), RTERROR);
    EXPECT_EQ(found[0], 0);
}
