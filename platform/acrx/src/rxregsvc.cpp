/*
 * Returns one fixed product key path, a literal callers must not free.
 */
#include "rxregsvc.h"

const ACHAR* acrxProductKey() { return L"Software\\Autodesk\\AutoCAD\\R18.0\\ACAD-8001:409"; }
