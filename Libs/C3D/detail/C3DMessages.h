// The texts of the library's messages, from the language resources of the core library.
#pragma once

namespace c3d::detail {

// Message `number` (kFirstMessage to kLastMessage); an empty text when it is missing. The pointer
// is valid until the next text is loaded.
const wchar_t* MessageText(int number);

}  // namespace c3d::detail
