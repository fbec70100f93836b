// The host commands -AECPROFILEDEFINE, -AECMASSELEMENTADD and -AECCOLUMNADD run by archhost
// scripts: what they save, the outlines of what they made, and the inputs they refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AecDisplay.h"
#include "AecsDbMember.h"
#include "aec_dxf_groups.h"
#include "archhost_fixture.h"

namespace {

// The values of every group `code` of the object, in order.
std::vector<std::string> valuesOf(const aectest::Groups& object, int code) {
    // A code can occur many times in one object, as 10 and 20 do once per profile corner, so every
    // match is kept and an object without the code gives an empty list.
    std::vector<std::string> values;
    for (const auto& g : object)
        if (g.first == code) values.push_back(g.second);
    return values;
}

using arch::testing::ArchHostFixture;
using aectest::Groups;
using aectest::objectsOf;
using aectest::valueOf;

// Each test writes a script into the fixture's folder, runs the host on it and reads the saved DXF
// back, either as text groups or as a database whose outlines are measured.
class AecMassCommands : public ArchHostFixture {
protected:
    AecMassCommands() : ArchHostFixture("aec-mass-commands") {}

    // The x, y and z of the point or vector group `code` (10, 11, ... with 20 + , 30 +).
    static std::vector<std::string> pointOf(const Groups& object, int code) {
        // Code 10 reads groups 10, 20 and 30, and code 210 reads 210, 220 and 230. The values stay
        // text, so comparisons also pin how numbers are written, such as "40.0".
        return {valueOf(object, code), valueOf(object, code + 10), valueOf(object, code + 20)};
    }

    // The signed areas of the plan outlines of the drawing's mass elements and members, in
    // drawing order.
    std::vector<double> outlineAreas(const std::string& file) const {
        std::vector<double> areas;
        // The database starts without a default drawing because readDwgFile fills it.
        AcDbDatabase db(false, true);
        const std::wstring path = (dir_.path() / file).wstring();
        EXPECT_EQ(db.readDwgFile(path.c_str()), Acad::eOk);
        AcDbBlockTableRecord* space = nullptr;
        // An unreadable space gives an empty list, which then fails the count that each caller
        // checks.
        if (acdbOpenObject(space, db.currentSpaceId(), AcDb::kForRead) != Acad::eOk) return areas;
        AcDbBlockTableRecordIterator* it = nullptr;
        space->newIterator(it);
        for (; !it->done(); it->step()) {
            AcDbEntity* entity = nullptr;
            if (it->getEntity(entity) != Acad::eOk) continue;
            AecGeRing ring;
            // Entities of other kinds return an error status here and add no area, so the result
            // holds outlines only and its indexes don't count them.
            if (aecPlanOutline(entity, ring) == Acad::eOk) areas.push_back(ring.signedArea());
            // The entity is closed whether or not it had an outline, because the iterator opened
            // it in either case.
            entity->close();
        }
        // newIterator hands the iterator over to the caller, who has to delete it.
        delete it;
        space->close();
        return areas;
    }
};

TEST_F(AecMassCommands, DrawMassElementsProfilesAndColumns) {
    // The pick point 12,10 lies on the bottom edge of the L, which runs from 10,10 to 13,10.
    // <Enter> accepts a prompt's default, here the cylinder's rotation of 0, while the extrusion
    // is turned by 90 degrees.
    write("mass.scr",
          "PLINE 10,10 13,10 13,11 11,11 11,12 10,12 C\n"
          "-AECPROFILEDEFINE L\n12,10\n"
          "-AECMASSELEMENTADD B 4 2 3 40,0 0\n"
          "-AECMASSELEMENTADD C 0.5 2 10,0 <Enter>\n"
          "-AECMASSELEMENTADD E L\n3 2 1 20,0 90\n"
          "-AECCOLUMNADD Standard\n1,1 3\n");
    const HostRun r = run("--script mass.scr --save out.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    for (const char* prompt : {"\nShape [Box/Cylinder/Extrusion] <Box>: ", "\nProfile definition name: ",
                               "\nSelect a closed polyline: ", "\nMember style <Standard>: ", "\nRotation <0>: "})
        EXPECT_NE(r.out.find(prompt), std::string::npos) << prompt;
    const std::string dxf = read(dir_.path() / "out.dxf");

    // The objects come in the order the script made them: box, cylinder, extrusion. Group 70 tells
    // the shapes apart as 0, 5 and 12.
    const auto masses = objectsOf(dxf, "AEC_MASS_ELEM");
    ASSERT_EQ(masses.size(), 3u);
    EXPECT_EQ(valueOf(masses[0], 70), "0");
    EXPECT_EQ((std::vector<std::string>{valueOf(masses[0], 40), valueOf(masses[0], 41), valueOf(masses[0], 42)}),
              (std::vector<std::string>{"4.0", "2.0", "3.0"}));
    EXPECT_EQ(pointOf(masses[0], 10), (std::vector<std::string>{"40.0", "0.0", "0.0"}));
    EXPECT_EQ(pointOf(masses[0], 210), (std::vector<std::string>{"0.0", "0.0", "1.0"}));
    EXPECT_EQ(valueOf(masses[1], 70), "5");
    EXPECT_EQ(valueOf(masses[1], 43), "0.5");
    EXPECT_EQ(valueOf(masses[2], 70), "12");

    // The profile starts at the origin, and the extrusion names it.
    const auto profiles = objectsOf(dxf, "AEC_PROFILE_DEF");
    ASSERT_EQ(profiles.size(), 1u);
    // Group 340 of the extrusion must hold the very handle that the profile definition carries in
    // group 5.
    EXPECT_EQ(valueOf(masses[2], 340), valueOf(profiles[0], 5));
    EXPECT_EQ(valueOf(profiles[0], 91), "6");
    // The corners are stored relative to the lower left of the polyline's extents at (10,10), so
    // 13,11 becomes 3,1. Both lists follow the order in which the corners were drawn.
    EXPECT_EQ(valuesOf(profiles[0], 10), (std::vector<std::string>{"0.0", "3.0", "3.0", "1.0", "1.0", "0.0"}));
    EXPECT_EQ(valuesOf(profiles[0], 20), (std::vector<std::string>{"0.0", "0.0", "1.0", "1.0", "2.0", "2.0"}));

    const auto members = objectsOf(dxf, "AECS_MEMBER");
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(valueOf(members[0], 70), "1");
    // A column's own x axis runs along its length and so points up. Its y and z axes are then the
    // world x and y axes, which puts its section in the plan.
    EXPECT_EQ(pointOf(members[0], 11), (std::vector<std::string>{"0.0", "0.0", "1.0"}));
    EXPECT_EQ(pointOf(members[0], 12), (std::vector<std::string>{"1.0", "0.0", "0.0"}));
    EXPECT_EQ(pointOf(members[0], 13), (std::vector<std::string>{"0.0", "1.0", "0.0"}));
    EXPECT_EQ(valueOf(members[0], 40), "3.0");

    // Box 8, cylinder pi/4, the L of area 4 turned by 90 degrees, the standard column 0.3 x 0.3.
    const std::vector<double> areas = outlineAreas("out.dxf");
    // The count is asserted first because the loop below indexes four entries.
    ASSERT_EQ(areas.size(), 4u);
    const double expected[] = {8.0, M_PI / 4, 4.0, 0.09};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(areas[i], expected[i], 1e-9) << i;
}

TEST_F(AecMassCommands, ColumnOnADrawingWithoutMemberStyles) {
    {
        // The older drawing is made by creating the standard content and then erasing the two
        // member dictionaries from it.
        AcDbDatabase db(true, true);
        ASSERT_EQ(aecEnsureStandardContent(&db), Acad::eOk);
        AcDbDictionary* nod = nullptr;
        ASSERT_EQ(db.getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
        for (const ACHAR* key : {L"AEC_MEMBER_STYLES", L"AEC_MEMBER_SHAPE_DEFS"}) {
            AcDbObject* dictionary = nullptr;
            ASSERT_EQ(nod->getAt(key, dictionary, AcDb::kForWrite), Acad::eOk) << key;
            // An erased object is still open and has to be closed like any other.
            dictionary->erase();
            dictionary->close();
        }
        // The dictionary was open for write, so it is closed before the database is saved.
        nod->close();
        ASSERT_EQ(db.saveAs((dir_.path() / "older.dxf").wstring().c_str()), Acad::eOk);
    }
    // This guards the premise: if the styles were still in the file, the run below would prove
    // nothing.
    ASSERT_TRUE(objectsOf(read(dir_.path() / "older.dxf"), "AECS_MEMBER_STYLE").empty());
    // <Enter> takes the default style Standard, which this drawing lacks, so the command has to
    // supply it.
    write("column.scr", "-AECCOLUMNADD <Enter>\n1,1 3\n");
    const HostRun r = run("older.dxf --script column.scr --save out.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // A column's outline comes from its style and shape definition, so getting one shows that both
    // exist in the saved drawing.
    EXPECT_EQ(outlineAreas("out.dxf").size(), 1u);
}

TEST_F(AecMassCommands, RefusedInputFailsTheCommandAndAddsNothing) {
    // The script to run, the text expected on standard output, and the command that standard error
    // must name as failed.
    struct Case {
        const char* script;
        const char* message;
        const char* command;
    };
    // In the last case the first definition succeeds and the second is refused, because names that
    // differ only in case, Sq and sq, count as the same.
    const Case cases[] = {
        {"-AECMASSELEMENTADD E Nowhere\n", "\nNo profile definition named \"Nowhere\".", "-AECMASSELEMENTADD"},
        {"-AECCOLUMNADD Steel\n1,1 3\n", "\nNo member style named \"Steel\".", "-AECCOLUMNADD"},
        {"PLINE 0,0 4,0 4,4 <Enter>\n-AECPROFILEDEFINE Open\n2,0\n", "\nThe polyline is not closed.", "-AECPROFILEDEFINE"},
        {"RECTANG 0,0 4,4\n-AECPROFILEDEFINE Sq\n2,0\n-AECPROFILEDEFINE sq\n", "\nA profile definition named \"sq\" exists already.",
         "-AECPROFILEDEFINE"},
    };
    for (const Case& c : cases) {
        write("bad.scr", c.script);
        // With --save-on-error the drawing is written although the command failed, so the checks
        // below can look at what the failure left behind.
        const HostRun r = run("--script bad.scr --save-on-error --save out.dxf");
        EXPECT_EQ(r.exitCode, 1) << c.script << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(std::string(c.command) + " failed"), std::string::npos) << r.err;
        const std::string dxf = read(dir_.path() / "out.dxf");
        EXPECT_TRUE(objectsOf(dxf, "AEC_MASS_ELEM").empty() && objectsOf(dxf, "AECS_MEMBER").empty()) << c.script;
        // One definition is allowed because the duplicate-name case keeps the Sq it made before
        // the refusal.
        EXPECT_LE(objectsOf(dxf, "AEC_PROFILE_DEF").size(), 1u) << c.script;
    }
}

}  // namespace
