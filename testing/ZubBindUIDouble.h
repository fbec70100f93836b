// Control over the test double of the run-time binding of DorvanUI (ZubBindUIDouble.cpp).
#pragma once

#include <functional>

#include "AcDbObjectId.h"

namespace zubtest {

// Called by ArchSetOwnerId in place of setting the owner, when set.
std::function<void(AcDbObjectId, AcDbObjectId)>& ownerIdSetter();

}  // namespace zubtest
