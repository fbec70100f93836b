// Where the room settings keep the multi-view block that tags new spaces.
#pragma once

#include "QuorvelSpacePrefs.h"

// The room settings' text that names the multi-view block used as space tag. The member the
// room-height prefix uses is left alone; this one is free in both editions.
inline constexpr QuorvelSpacePrefs::eCStringMember kTagBlockMember = QuorvelSpacePrefs::kStringStored9;
// The tag block of a new space when none is set.
inline constexpr const wchar_t* kDefaultTagBlock = L"SpaceMid";
