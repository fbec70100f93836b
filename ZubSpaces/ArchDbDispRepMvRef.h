// The display representations of room stamps, one base and one per plot scale (1:50, 1:100,
// 1:200), registered through the AEC framework; the frame registers the three scale variants
// as views. Placeholders until the stamp display representations are built: they draw stamps
// as the stamps draw themselves and file nothing of their own.
#pragma once

#include "AecDisplay.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class KAVRAXDBX_EXPORT ArchDbDispRepMvRef : public AecDbDispRep {
public:
    ACRX_DECLARE_MEMBERS(ArchDbDispRepMvRef);
};

class KAVRAXDBX_EXPORT ArchDbDispRepMvRef50 : public ArchDbDispRepMvRef {
public:
    ACRX_DECLARE_MEMBERS(ArchDbDispRepMvRef50);
};

class KAVRAXDBX_EXPORT ArchDbDispRepMvRef100 : public ArchDbDispRepMvRef {
public:
    ACRX_DECLARE_MEMBERS(ArchDbDispRepMvRef100);
};

class KAVRAXDBX_EXPORT ArchDbDispRepMvRef200 : public ArchDbDispRepMvRef {
public:
    ACRX_DECLARE_MEMBERS(ArchDbDispRepMvRef200);
};
