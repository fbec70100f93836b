#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ole2.h"
#include "xl/Workbook.h"

namespace xl {

// One running instance of the spreadsheet program: its open workbooks and the active one.
struct Instance {
    CLSID clsid;
    std::vector<std::shared_ptr<Workbook>> books;
    int active = -1;
    bool visible = false;
    std::map<std::wstring, int> numbers;  // the last number given to new workbooks of a stem
    DWORD runningCookie = 0;
};

namespace automation {
// A new Application object on the instance (one reference).
IDispatch* newApplicationObject(Instance* app);
}

}  // namespace xl
