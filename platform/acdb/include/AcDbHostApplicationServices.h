// AcDbHostApplicationServices: what the database asks of the program that hosts it: the
// working database and the search for support files.
//
// The host program may install its own services (acdbSetHostApplicationServices); the default
// ones keep the working database and search files in $ARCH_SUPPORT_DIR.
#pragma once

#include "acadstrc.h"
#include "adesk.h"

class AcDbDatabase;
class AcDbLayoutManager;

class AcDbHostApplicationServices {
public:
    enum FindFileHint { kDefault = 0, kFontFile, kCompiledShapeFile, kTrueTypeFontFile,
                        kEmbeddedImageFile, kXRefDrawing, kPatternFile, kARXApplication,
                        kFontMapFile, kLinetypeFile };

    virtual ~AcDbHostApplicationServices() = default;

    // Null when there is none.
    AcDbDatabase* workingDatabase() const { return m_working; }
    void setWorkingDatabase(AcDbDatabase* pDatabase) { m_working = pDatabase; }

    // Looks fileName up: as given when it has a folder and exists, else in the support folder
    // ($ARCH_SUPPORT_DIR, without regard to case). The result is the file's Linux path.
    // eFileNotFound when none; eBufferTooSmall when nBufferLength characters are too few.
    virtual Acad::ErrorStatus findFile(ACHAR* pcFullPathOut, int nBufferLength,
                                       const ACHAR* pcFilename, AcDbDatabase* pDb = nullptr,
                                       FindFileHint hint = kDefault);

    // The language the host product runs in, as a Windows language id: English (0x409) unless
    // the host program or a test sets another.
    unsigned long getProductLCID() const { return m_productLcid; }
    void setProductLCID(unsigned long lcid) { m_productLcid = lcid; }

    // The layouts of the drawings by name (AcDbLayoutManager.h).
    AcDbLayoutManager* layoutManager() const;

private:
    AcDbDatabase* m_working = nullptr;   // not owned
    unsigned long m_productLcid = 0x409;
};

AcDbHostApplicationServices* acdbHostApplicationServices();
// Installs the host's own services (not owned; null restores the default ones).
Acad::ErrorStatus acdbSetHostApplicationServices(AcDbHostApplicationServices* pServices);

// The working database.
inline AcDbDatabase* acdbCurDwg() { return acdbHostApplicationServices()->workingDatabase(); }
