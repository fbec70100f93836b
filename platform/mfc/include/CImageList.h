// Image lists of icons (16x16, 14x14, ...). Icons are not drawn headless: an icon handle names
// the icon's id and module (LoadIconW), and the list keeps those in order.
#pragma once

#include <vector>

#include "CObject.h"
#include "wintypes.h"

#define ILC_MASK 0x0001
#define ILC_COLOR 0x0000
#define ILC_COLOR4 0x0004
#define ILC_COLOR8 0x0008
#define ILC_COLOR16 0x0010
#define ILC_COLOR24 0x0018
#define ILC_COLOR32 0x0020

// An icon handle for resource `lpIconName` (MAKEINTRESOURCE id) of the module. The same id of the
// same module gives the same handle.
HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName);
#define LoadIcon LoadIconW
// The id an icon handle names; 0 for a handle that is no icon.
UINT IconResourceId(HICON hIcon);
BOOL DestroyIcon(HICON hIcon);

struct HIMAGELIST__;
using HIMAGELIST = HIMAGELIST__*;

class CImageList : public CObject {
public:
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    BOOL DeleteImageList();
    // The index of the added icon; -1 without a list or icon.
    int Add(HICON hIcon);
    int GetImageCount() const { return created_ ? static_cast<int>(icons_.size()) : 0; }
    HICON ExtractIcon(int nImage) const;
    BOOL GetImageSize(int& cx, int& cy) const;
    HIMAGELIST GetSafeHandle() const { return created_ ? reinterpret_cast<HIMAGELIST>(const_cast<CImageList*>(this)) : nullptr; }

private:
    bool created_ = false;
    int cx_ = 0, cy_ = 0;
    std::vector<HICON> icons_;
};
