// Line type definition files (.lin): parsing, and the built-in content of "acad.lin" used when
// the support folder has no such file.
//
// A definition is a header line "*NAME,description" and a pattern line "A,dash,dash,..." with
// dashes as numbers (positive dash, negative gap, 0 dot) and complex elements in brackets
// (["text",STYLE,S=scale,R=rotation,X=x,Y=y] or [SHAPE,file.shx,...]) that belong to the dash
// before them. Lines starting with ";" are comments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace acdbcore {

struct LinDash {
    double length = 0.0;
    bool hasText = false;
    bool hasShape = false;
    std::wstring text;        // text of a text element, name of a shape element
    std::wstring styleName;   // text style, or the shape file
    double scale = 1.0;
    double rotation = 0.0;    // degrees as written
    bool absoluteRotation = false;
    double x = 0.0, y = 0.0;
};

struct LinDefinition {
    std::wstring name;
    std::wstring description;
    std::vector<LinDash> dashes;
};

std::vector<LinDefinition> parseLin(std::wstring_view text);

extern const wchar_t* const kBuiltinAcadLin;

}  // namespace acdbcore
