// ZUB_CBlockRefInsert: one block reference of the working drawing to create or to edit.
//
// The file-based constructors bring a block definition in from a drawing file (read into a side
// database through the user-interface module's reader, then inserted as the definition named
// after the file). InsertBlockReference places a reference in model space with position,
// rotation, scale, layer, colour and the attribute values recorded with SetBlockAttrib. The
// constructor from a reference id reads an existing reference; attribute values changed with
// ChangeOneAttribut are written back by the destructor.
//
// Attribute tags are compared exactly; SetBlockAttrib stores them in upper case. The inserter
// owns its attribute records (deleted with it). Constructors never fail outright: a failure is
// reported and leaves m_iValid 0.
#pragma once

#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "CString.h"
#include "acadstrc.h"
#include "collList.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class DORVAN18_EXPORT ZUB_CBlockRefInsert {
public:
    // Makes the drawing file the block definition named after the file's name (without folder
    // and extension), redefining a definition of that name, and gives the working drawing's
    // layers of the same names (other than "0") the colours of the file's layers, creating
    // missing ones.
    explicit ZUB_CBlockRefInsert(const CString& dwgPath);
    // With `isPath` 0 `name` is a block name, else a drawing file path whose file name (without
    // folder and extension) is the block name. A definition of that name that the drawing holds
    // is used unchanged. Otherwise the file is inserted as the definition: for a block name it
    // is the name followed by ".dwg", found by the product's file lookup (a name that is no plain
    // file name is refused there); a file that is not found is shown to the user (message 16071).
    ZUB_CBlockRefInsert(const wchar_t* name, int isPath);
    // Reads the block name, layer, scale factors, rotation, insertion point, definition id and
    // attributes (tags upper-cased) of an existing reference, erased ones too.
    explicit ZUB_CBlockRefInsert(AcDbObjectId blockRefId);
    // Writes changed attribute values back into the reference, then deletes the records.
    virtual ~ZUB_CBlockRefInsert();

    ZUB_CBlockRefInsert(const ZUB_CBlockRefInsert&) = delete;
    ZUB_CBlockRefInsert& operator=(const ZUB_CBlockRefInsert&) = delete;

    // 0 for null, else the layer of the new reference and 1.
    int SetLayer(const wchar_t* layer);
    // The colour index of the new reference (256 by layer).
    void SetColor(int color);
    // Appends a record (tag upper-cased); 0, reported, when the tag or the value is null.
    int SetBlockAttrib(const wchar_t* tag, const wchar_t* value);
    // 1 when a reference with its attributes was made in model space (its id is then
    // GetObjectIdBlockRef). 0, reported, otherwise; when the attribute walk fails the
    // reference stays in model space with the attributes made so far.
    int InsertBlockReference();
    // Sets the value of the first record whose tag equals `tag` and marks the inserter changed.
    // eOk when done and when no record has the tag; eKeyNotFound (22), reported, for a missing
    // record or one with an empty tag.
    Acad::ErrorStatus ChangeOneAttribut(const wchar_t* tag, const wchar_t* value);
    // Applies every record of the list through ChangeOneAttribut: 0 when all went, 1 (reported)
    // when a record is missing or has an empty tag, which stops the work.
    int ChangeAttributListe(const CObList& list);
    // Reads the attribute records again from the reference: eKeyNotFound (22) when they cannot
    // be read, else the status of opening the reference.
    Acad::ErrorStatus ReadAttributes();
    AcDbObjectId GetObjectIdBlockRef() const { return m_idBlockRef; }
    // Appends a new copy (tag and value) of every record to the list, which owns them; 1.
    int GetAttributListe(CObList& list) const;

    // The state, in this order.
    int m_iValid = 0;                          // 1 once the definition (or reference) is there
    CString m_cStrBlockName;
    double m_dRotation = 0.0;                  // radians
    AcGePoint3d m_InsPoint;                    // the origin by default
    double m_dScaleX = 1.0;
    double m_dScaleY = 1.0;
    double m_dScaleZ = 1.0;
    AcDbObjectId m_idBlockDef;
    AcDbObjectId m_idBlockRef;
    CString m_cStrLayer = L"0";
    short m_iColor = 256;                      // by layer
    CObList m_AttribList;                      // of ZUB_CBlockAttrib, owned
    int m_iChanged = 0;                        // attribute values to write back

private:
    int insertDrawing(const CString& path, bool takeLayerColours);
    Acad::ErrorStatus readReference(bool withHeader);
    void writeBack();
};
