// Opening, saving and closing drawings as documents, for the host program and tests (the
// document manager's application-context calls use the same). Drawings are DXF files
// (AcDbDxfFile.h); file names may be given in the host's Windows form or as Linux paths.
#pragma once

#include <string>

#include "AcApDocument.h"
#include "acadstrc.h"

namespace aced::documents {

// Opens the drawing file into a new document, which becomes the current and active one. The
// editor reactors are told databaseConstructed, beginDwgOpen, beginDxfIn, dxfInComplete (or
// abortDxfIn), endDwgOpen, dwgFileOpened and initialDwgFileOpenComplete, the document reactors
// documentCreateStarted, documentCreated (or documentCreateCanceled) and the activation.
// eFileNotFound when there is no such file; the reader's status when it cannot be read (message
// says why). doc is set on success only.
Acad::ErrorStatus openDrawing(const std::wstring& fileName, AcApDocument*& doc,
                              std::wstring* message = nullptr);

// A new untitled document ("Drawing1.dwg", ...) of the default drawing, or of the template
// drawing when one is named (read as openDrawing reads; the document stays untitled).
Acad::ErrorStatus newDrawing(AcApDocument*& doc, const std::wstring& templateName = {},
                             std::wstring* message = nullptr);

// Saves the document's database as a DXF file. The editor reactors are told beginSave,
// beginDxfOut, dxfOutComplete (or abortDxfOut), then saveComplete (or abortSave). On success the
// document takes the file's name and is no longer untitled, and DBMOD becomes 0.
Acad::ErrorStatus saveDrawing(AcApDocument* doc, const std::wstring& fileName,
                              std::wstring* message = nullptr);

// Closes every document. With tellReactors false nothing is told: the end of the session, when
// the applications that added reactors may be gone.
void closeAll(bool tellReactors);

// The number of locks the document holds now (the automatic lock of each running command
// included); 0 for a document that is not open.
int lockCount(const AcApDocument* doc);

}  // namespace aced::documents
