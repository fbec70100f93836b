// Vector images in an image tile: the scale into the tile, the element kinds, images without
// elements and the elements that cannot be drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PDB_Dialog.h"
#include "toolkit_session.h"
#include "aced/output.h"
#include "dcl/dialogs.h"

namespace {

using namespace pdb_test;
using Op = dcl::ImageOp;

int16_t g_channel = -1;
// The toolkit is given the plain function runDuring; through this variable show() can pass it a
// lambda with captures.
std::function<void()> g_during;
void runDuring() {
    if (g_during) g_during();
}

struct Shown {
    // Stays -1 if the action never ran, which fails a check for 1 as well as one for 0.
    int result = -1;
    std::vector<Op> ops;
    bool enabled = true;
};

// Shows `image` in a tile of the given size from an action of the open dialog "bild".
Shown show(PDB_VEKT_BILD* image, int width, int height, int frameFlag = 0) {
    Shown s;
    int status = -1;
    // The work is done in an action because the tile can only be drawn and looked at while the
    // dialog is open.
    g_during = [&] {
        PDB_WIDGET* w = PDB_Typ_Widg(g_channel, 9, L"vek");
        // Replaces the tile size in the widget, so that the expected pixels depend on the test's
        // numbers and not on the size in the dialog file.
        w->width = static_cast<uint16_t>(width);
        w->height = static_cast<uint16_t>(height);
        s.result = PDB_Chn_Vektor(g_channel, L"vek", image);
        if (const dcl::TileView* tile = dcl::topTile(L"vek")) {
            // Only the latest painting counts, the one made by the call above.
            if (!tile->paintings.empty()) s.ops = tile->paintings.back();
            s.enabled = tile->enabled;
        }
    };
    EXPECT_EQ(PDB_New_Begin(L"bild", 1, &g_channel, nullptr), 1);
    EXPECT_EQ(PDB_Vektor_Img(g_channel, nullptr, frameFlag, 7, L"vek", nullptr, 0, 0), 1);
    EXPECT_EQ(PDB_Button_Edt(g_channel, runDuring, L"", L"go", 3, nullptr, 0), 1);
    // Typing into "go" and leaving it triggers runDuring; Cancel then closes the dialog so that
    // PDB_New_Start returns.
    events({L"dcl go type \"x\" leave", L"dcl cn_but action"});
    PDB_New_Start(g_channel, &status);
    PDB_New_End(g_channel);
    // The lambda refers to locals of this call and must not outlive it.
    g_during = nullptr;
    return s;
}

// Drops fills and other operations, leaving each line as x1, y1, x2, y2 in drawing order.
std::vector<std::vector<int>> vectors(const std::vector<Op>& ops) {
    std::vector<std::vector<int>> out;
    for (const Op& o : ops)
        if (o.kind == Op::Kind::Vector) out.push_back({o.x1, o.y1, o.x2, o.y2});
    return out;
}

PDB_VEKT_BILD* image(std::initializer_list<std::tuple<int, std::vector<float>, std::vector<float>>> elements) {
    // Starting from null makes the first element begin a new list, which also resets the extents.
    // Each y list must be as long as its x list, since only the length of x is passed. The caller
    // deletes the returned image.
    PDB_VEKT_EL* head = nullptr;
    for (const auto& [kind, x, y] : elements)
        EXPECT_EQ(PDB_Cr_Vekt_El(&head, kind, 5, static_cast<int>(x.size()), x.data(), y.data()), 1);
    return PDB_Vc_Creat_Bld(head, L"bild", 2);
}

class VectorImage : public ::testing::Test {
protected:
    void SetUp() override {
        win::ui::inputQueue().clear();
        win::ui::clearTranscript();
        win::ui::setStrict(false);
        aced::output::setEcho(false);
        ASSERT_EQ(PDB_Init(L"t"), 1);
    }
    void TearDown() override {
        if (PDB_IsPDBStart()) PDB_Ende();
        win::ui::inputQueue().clear();
    }
};

TEST_F(VectorImage, ScalesTheImageIntoTheTileAndDrawsEachKind) {
    struct Case {
        const char* desc;
        int width, height;
        std::tuple<int, std::vector<float>, std::vector<float>> element;
        std::vector<std::vector<int>> lines;
    };
    // In the square tile, 10 units across become 91 pixels, 9.1 a unit, and 5 units up become
    // 45.5. Centred, x runs from 4.5 to 95.5 and y from 27.25 to 72.75, which cut to whole pixels
    // gives 4, 27, 95, 72. The wide tile expects 91 pixels both ways, so its factors for x and y
    // differ. A single point has no extent to scale by and lands in the middle.
    const Case cases[] = {
        {"square tile", 100, 100, {2, {0, 10}, {0, 5}}, {{4, 27, 95, 72}}},
        {"wide tile", 200, 100, {2, {0, 10}, {0, 5}}, {{54, 4, 145, 95}}},
        {"closed polygon", 100, 100, {1, {0, 10}, {0, 5}}, {{4, 27, 95, 72}, {95, 72, 4, 27}}},
        {"arc with ends on one x: one line", 100, 100, {3, {0, 5, 0}, {0, 5, 10}}, {{27, 4, 27, 95}}},
        {"arc through collinear points: one line", 100, 100, {3, {0, 5, 10}, {0, 5, 10}}, {{4, 4, 95, 95}}},
        {"short dashed segment: a dot", 100, 100, {4, {0, 0.2f, 10}, {0, 0.2f, 10}},
         {{4, 4, 4, 4}, {4, 4, 4, 4}, {4, 4, 4, 4}, {4, 4, 4, 4}, {4, 4, 4, 4}, {4, 4, 4, 4}, {4, 4, 4, 4},
          {4, 4, 4, 4}, {4, 4, 4, 4}, {4, 4, 4, 4},
          // the long segment: ten dashes of 8 pixels' steps from pixel 6
          {6, 6, 10, 10}, {14, 14, 18, 18}, {22, 22, 26, 26}, {30, 30, 34, 34}, {38, 38, 42, 42}, {46, 46, 50, 50},
          {54, 54, 58, 58}, {62, 62, 66, 66}, {70, 70, 74, 74}, {78, 78, 82, 82}}},
        {"one point: in the middle", 100, 100, {2, {3, 3}, {3, 3}}, {{50, 50, 50, 50}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        PDB_VEKT_BILD* img = image({c.element});
        Shown s = show(img, c.width, c.height);
        EXPECT_EQ(s.result, 1);
        // Stops here if nothing was painted, since the next lines read the first operation.
        ASSERT_FALSE(s.ops.empty());
        // The background is filled before any line; colour 2 is the one image() gives to
        // PDB_Vc_Creat_Bld.
        EXPECT_EQ(s.ops[0].kind, Op::Kind::Fill);
        EXPECT_EQ(s.ops[0].colour, 2);
        EXPECT_EQ(vectors(s.ops), c.lines);
        EXPECT_TRUE(s.enabled);
        PDB_Vc_Delet_Bld(img);
    }
}

TEST_F(VectorImage, EmptyImagesAndElementsThatCannotBeDrawn) {
    PDB_VEKT_BILD* empty = PDB_Vc_Creat_Bld(nullptr, L"leer", 3);
    // An image without elements still counts as shown, but the tile ends up disabled. With the
    // frame flag 1 the four lines are its border.
    Shown s = show(empty, 10, 10, 1);
    EXPECT_EQ(s.result, 1);
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(vectors(s.ops).size(), 4u);  // the frame
    PDB_Vc_Delet_Bld(empty);

    // A null image is accepted too: one operation in colour -15 and a disabled tile.
    s = show(nullptr, 10, 10);
    EXPECT_EQ(s.result, 1);
    ASSERT_EQ(s.ops.size(), 1u);
    EXPECT_EQ(s.ops[0].colour, -15);
    EXPECT_FALSE(s.enabled);

    // An arc with four points instead of three, and kind 5, which the table above does not have.
    // Both elements can be created; only drawing them returns 0.
    for (auto bad : {std::tuple<int, std::vector<float>, std::vector<float>>{3, {0, 1, 2, 3}, {0, 1, 0, 1}},
                     std::tuple<int, std::vector<float>, std::vector<float>>{5, {0, 1, 2}, {0, 1, 2}}}) {
        PDB_VEKT_BILD* img = image({bad});
        EXPECT_EQ(show(img, 100, 100).result, 0);
        PDB_Vc_Delet_Bld(img);
    }
    EXPECT_EQ(PDB_Vc_Delet_Bld(nullptr), 1);
}

// The extents are gathered across calls, not per list. Without the reset, the second list would
// widen -50 to 50 instead of starting at 1 to 2 and 3 to 4. No PDB_Init is needed for these calls.
TEST(VectorElements, TheFirstElementOfAListResetsTheExtents) {
    PDB_VEKT_EL* first = nullptr;
    const float x1[] = {-50, 50}, y1[] = {-50, 50};
    PDB_Cr_Vekt_El(&first, 2, 1, 2, x1, y1);
    PDB_VEKT_EL* second = nullptr;
    const float x2[] = {1, 2}, y2[] = {3, 4};
    PDB_Cr_Vekt_El(&second, 2, 1, 2, x2, y2);
    PDB_VEKT_BILD* img = PDB_Vc_Creat_Bld(second, L"b", 0);
    EXPECT_FLOAT_EQ(img->xMin, 1);
    EXPECT_FLOAT_EQ(img->xMax, 2);
    EXPECT_FLOAT_EQ(img->yMin, 3);
    EXPECT_FLOAT_EQ(img->yMax, 4);
    PDB_Vc_Delet_Bld(img);
    // The first list was never put into an image, so it is freed by itself; the call also sets the
    // pointer to null.
    PDB_Dl_Vekt_El(&first);
    EXPECT_EQ(first, nullptr);
}

}  // namespace
