// The reader of dialog-definition files, for the subset the project's dialogs use:
//
//   name : dialog { label = "Caption"; : row { : button { key = "ok_but"; label = "OK"; } } }
//
// Tile types: dialog, text, button, toggle, radio_button, edit_box, list_box, image,
// image_button, slider, row, column, boxed_row, boxed_column, radio_row, radio_column, and the
// bare reference "spacer;". Attributes are `name = value;` with a quoted text, a number or a
// word (true, false, ...); every attribute is kept, the dialogs read key, label, value, width,
// height, is_default and is_cancel. Comments: "//" to the end of the line and "/* ... */".
// Top-level definitions that are no dialog are kept as well but cannot be shown.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dcl {

struct TileDefinition {
    std::wstring type;
    std::map<std::wstring, std::wstring> attributes;  // values without their quotes
    std::vector<TileDefinition> children;
    int line = 0;

    const std::wstring* attribute(std::wstring_view name) const;
};

struct DialogDefinition {
    std::wstring name;
    TileDefinition root;  // type "dialog" for dialogs
};

// The definitions of a file's text; nothing, with "line N: ..." in `error`, for text outside the
// subset.
std::optional<std::vector<DialogDefinition>> readDefinitions(std::wstring_view text, std::wstring& error);

}  // namespace dcl
