// Helpers shared by the spaces application's sources in this folder: Kavrax's application
// object, its registry profile and texts, the scoped switch to its resources, selection filters
// and the run of the room update engine.
#pragma once

#include <functional>
#include <initializer_list>

#include "AcDbArrays.h"
#include "CString.h"
#include "wintypes.h"

class AcDbDatabase;
class AcDbEntity;
class AecAppDbx;
class AecAppProfile;
struct resbuf;

namespace zubspaces {

// The application object of Kavrax; null while it is not loaded.
AecAppDbx* kavraxApp();
// Its registry profile; null without one.
AecAppProfile* kavraxProfile();
// Text `number` of Kavrax's language library; empty when missing.
CString kavraxText(unsigned int number);

// Makes Kavrax's language library the current resources for the scope.
class KavraxResources {
public:
    KavraxResources();
    ~KavraxResources();
    KavraxResources(const KavraxResources&) = delete;
    KavraxResources& operator=(const KavraxResources&) = delete;

private:
    HINSTANCE m_previous;
};

// A filter of entity types: one type alone, several as an OR of single-type ANDs. The caller
// releases it with acutRelRb.
resbuf* typeFilter(std::initializer_list<const wchar_t*> types);
// The filter of the room selection of the room command (false) or the space-group command
// (true); the caller releases it with acutRelRb.
resbuf* roomSelectionFilter(bool groupMode);

// The model-space entities of the drawing for which `keep` holds, in drawing order (each is open
// for read while asked); none when model space cannot be opened.
AcDbObjectIdArray modelSpaceEntities(AcDbDatabase* db, const std::function<bool(const AcDbEntity&)>& keep);

// Runs the room update engine on the drawing (null: the working drawing).
void runUpdateEngine(AcDbDatabase* pDb);

}  // namespace zubspaces
