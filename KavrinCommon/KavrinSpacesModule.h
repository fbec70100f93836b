// Binding of the outside spaces module (see KavrinCommon18.h). Internal to the module.
#pragma once

namespace kavrin {

// Reads the settings and loads the module of each slot that is not loaded yet.
void bindSpacesModules();
// True when both slots hold a loaded module.
bool allSpacesModulesLoaded();

}  // namespace kavrin
