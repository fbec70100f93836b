// Constants of the host's runtime: the application messages that the dynamic linker sends to a
// module's acrxEntryPoint, the answers the entry point gives, and the iteration orders of
// runtime dictionaries.
#pragma once

namespace AcRx {

// Messages to a module's acrxEntryPoint(message, appId). The values are the host's.
enum AppMsgCode {
    kNullMsg = 0,
    kInitAppMsg = 1,        // the module was loaded; appId is its module handle
    kUnloadAppMsg = 2,      // the module is about to be unloaded
    kLoadDwgMsg = 3,        // a drawing was opened (also once per open drawing after kInitAppMsg)
    kUnloadDwgMsg = 4,      // a drawing is about to be closed
    kInvkSubrMsg = 5,
    kCfgMsg = 6,
    kEndMsg = 7,
    kQuitMsg = 8,           // the host is ending, after its drawings were closed
    kSaveMsg = 9,
    kDependencyMsg = 10,
    kNoDependencyMsg = 11,
    kOleUnloadAppMsg = 12,
    kPreQuitMsg = 13,       // the host is about to end, before its drawings are closed
    kInitDialogMsg = 14,
    kEndDialogMsg = 15,
    kSuspendMsg = 16,
};

// Answers of acrxEntryPoint. kRetError on kInitAppMsg makes the load fail; on kUnloadAppMsg it
// keeps the module loaded (except when the host ends).
enum AppRetCode {
    kRetOK = 0,
    kRetError = 3,
};

// Iteration order of a runtime dictionary: kDictSorted in the order the entries were added (their
// ids), kDictCollated in the order of their keys.
enum DictIterType {
    kDictSorted = 0,
    kDictCollated = 1,
};

}  // namespace AcRx

// The exported entry point of every runtime module, found by its plain name "acrxEntryPoint".
using AcRxEntryPointProc = AcRx::AppRetCode (*)(AcRx::AppMsgCode message, void* appId);
