#include "PbIntegLists.h"

int integ_in_lists(ads_name, ads_name) { return RTERROR; }
