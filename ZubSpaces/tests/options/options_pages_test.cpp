#include "optionspages.h"
