// Acad::ErrorStatus: the status every database call of the host returns.
//
// The numbers are the host's and are compared by callers and stored in logs ("es=%X"), so they
// must not change. Where two names share a number, the second is the spelling some callers use.
#pragma once

namespace Acad {

enum ErrorStatus {
    eOk = 0,
    eNotImplementedYet = 1,        // also: DXF output to a DXF file that a class refuses
    eNotApplicable = 2,
    eInvalidInput = 3,
    eOutOfMemory = 6,
    eBufferTooSmall = 7,
    eInvalidOpenState = 8,
    eHandleExists = 10,
    eNullHandle = 11,
    eUnknownHandle = 13,
    eNullObjectPointer = 15,
    eNullObjectId = 16,
    eContainerNotEmpty = 18,
    eNullEntityPointer = 20,
    eKeyNotFound = 22,             // dictionary or symbol table lookup found no entry
    eInvalidIndex = 24,
    eAlreadyInDb = 26,
    eInvalidExtents = 30,
    eInvalidAdsName = 31,
    eInvalidSymbolTableName = 32,
    eInvalidKey = 33,              // a dictionary refuses the key (empty or not a valid name)
    eDuplicateKey = 33,            // the same refusal as callers spell it: see AcDbDictionary::setAt
    eInvalidOwnerObject = 34,      // the object's own store or owner is not in a usable state
    eWrongDatabase = 35,
    eObjectToBeDeleted = 36,
    eEndOfObject = 40,
    eEndOfFile = 41,               // a DXF item stream has no further item for this object
    eNotOpenForRead = 44,
    eNotOpenForWrite = 45,
    eNotThatKindOfClass = 46,
    eMissingDxfField = 48,
    eInvalidDxfCode = 50,          // "\nError: expected group code %d"
    eInvalidResBuf = 51,
    eBadDxfSequence = 52,          // DXF input refused (for example into a new object)
    eFilerError = 53,
    eNotInDatabase = 70,
    eNoDatabase = 71,
    eWasErased = 80,               // opening an erased object without openErased
    ePermanentlyErased = 81,       // the object is gone for good (its creation was undone)
    eWasOpenForRead = 82,          // a write open refused: the object is open for read elsewhere
    eWasOpenForWrite = 83,
    eWasOpenForUndo = 84,
    eWasNotifying = 85,            // a write open refused: the object is sending notifications
    eWasOpenForNotify = 86,
    eOnLockedLayer = 87,
    eAtMaxReaders = 90,
    eHadMultipleReaders = 94,      // upgradeOpen refused: other readers hold the object
    eDuplicateRecordName = 95,
    eWasNotErased = 96,
    eAlreadyErased = 97,
    eRegappIdNotFound = 100,       // setXData for an application that is not registered
    eNotAnEntity = 101,
    eAuditErrorsFound = 120,
    eAuditFixed = 122,
    eInvalidOffset = 157,          // a grip or stretch move of zero length
    eNotOpenForNotify = 160,
    eDegenerateGeometry = 162,     // a curve or surface without extent (zero length, zero radius)
    eCannotScaleNonUniformly = 163, // arcs, circles and bulges cannot take a non-uniform scaling
    eNoActiveTransactions = 170,
    eFileNotFound = 180,
    eFileAccessErr = 181,
    eDwgNeedsRecovery = 190,
    eCopyIsPrimary = 221,          // a class refuses to be deep-cloned as a primary object
    eUndoNotAvailable = 230,
    eUndoOperationNotValid = 231,
    eMakeMeProxy = 301,            // data of a newer version: the host keeps the object as a proxy
};

}  // namespace Acad
