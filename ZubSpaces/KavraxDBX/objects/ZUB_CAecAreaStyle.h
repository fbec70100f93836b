// ZUB_CAecAreaStyle: one AEC area style by id, with lookups over the area styles of a drawing
// (its dictionary of area styles, in dictionary order) and the filling of a list or combo box.
#pragma once

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "CString.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class AcDbDatabase;
class CStringArray;
class CWnd;

class KAVRAXDBX_EXPORT ZUB_CAecAreaStyle {
public:
    // Reads the style's name; bInitIsOk only when the object is an area style.
    explicit ZUB_CAecAreaStyle(const AcDbObjectId& styleId);
    virtual ~ZUB_CAecAreaStyle() = default;

    CString getcStrName() const { return name; }
    int getbInitIsOk() const { return bInitIsOk; }

    // The style "Standard (Area Style)" of the drawing (null: the working drawing), else the
    // drawing's standard area style; null without a drawing.
    static AcDbObjectId getIdStandard(AcDbDatabase* pDb);
    // Appends the name and id of every area style in dictionary order. 1; 0 (reported) without a
    // drawing or its dictionary of area styles.
    static int getcStrArrayStyles(CStringArray& names, AcDbObjectIdArray& ids, AcDbDatabase* pDb);
    // The area style of that name; null when there is none.
    static AcDbObjectId getIdFromName(const CString& styleName, AcDbDatabase* pDb);
    // Empties the list box (`kind` 0) or combo box and lists the styles with their ids as item
    // data. 1 when the styles could be listed; 0 without a window.
    static int fillListBox(CWnd* window, int kind, AcDbDatabase* pDb);

private:
    AcDbObjectId id;
    int bInitIsOk = 0;
    CString name;
};
