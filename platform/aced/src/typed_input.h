// Text typed at the command line as the host cuts it into answers: input sent to a document
// (sendStringToExecute) and the lines of a script file (SCRIPT).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aced::detail {

// Cuts typed text into answers: each blank, tab or line end ends one (so two in a row give an
// empty answer, Enter); the Escape character throws away what is typed so far and cancels; text
// after the last separator is one more answer. An answer in double quotes keeps its blanks (a
// file name with blanks); the quotes are not part of it. A "(" that starts an answer starts a
// LISP expression, read to its closing ")" (see lispCommandAnswers); what it gives are answers in
// their own right, and a blank or line end right behind it only ends it. An expression that cannot be run is reported on the command line
// ("; error: ...") and gives nothing.
std::vector<std::wstring> typedAnswers(std::wstring_view text);

// The one LISP form the host runs here: (command ITEM ...) with texts in double quotes (escapes
// \\, \", \n, \r, \t and \e) and numbers as items; each item is one answer as typed ("" is Enter),
// so (command "_SCRIPT" "C:\\Temp\\plot.scr") starts SCRIPT with the file C:\Temp\plot.scr. pos is
// at the "(" and is left behind the closing ")" (or at the end of an unfinished expression).
// Nothing, with the reason in error, for any other form.
std::optional<std::vector<std::wstring>> lispCommandAnswers(std::wstring_view text, std::size_t& pos,
                                                            std::wstring& error);

}  // namespace aced::detail
