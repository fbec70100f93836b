// Internals of the environment values shared with the section cursor (not exported).
#pragma once

namespace zub::detail {

// Forgets the cached installation and project directories, so that a test can start afresh.
void forgetLookupDirectories();

}  // namespace zub::detail
