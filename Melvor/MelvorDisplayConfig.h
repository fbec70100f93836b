// The check and repair of the display configurations used for spaces.
#pragma once

void cleanupDisplayConfigurations();
