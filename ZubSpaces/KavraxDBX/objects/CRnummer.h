// Room numbers as texts: CRnummer splits one number into prefix, numeric value and suffix and
// advances it; CRnumManager reasons about the numbers of the direct children of one hierarchy
// node (which are unique, the next free one, renumbering duplicates).
//
// Numbers compare as exact, case-sensitive texts: "1a" and "1A" are different numbers.
#pragma once

#include <vector>

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "CObject.h"
#include "CString.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class AcDbEntity;

class KAVRAXDBX_EXPORT CRnummer : public CObject {
public:
    // 0 not read; 1 digits only; 2 no digit at all; 3 digits and other characters.
    enum eNumTyp : int { kNichtGelesen = 0, kZiffern = 1, kKeineZiffer = 2, kGemischt = 3 };

    CRnummer() = default;
    explicit CRnummer(const CString& text) { read(text); }
    ~CRnummer() override = default;
    CRnummer(const CRnummer& other) : CObject() { *this = other; }
    // Copies all six fields.
    CRnummer& operator=(const CRnummer& other);

    // Splits the text; an empty text reads as "1". 1.
    int read(const CString& text);
    // Clears every field, then reads the text.
    void setRaumnummer(const CString& text);
    // Advances to the next number of the same kind and answers its value: digits count up
    // ("007" becomes "8"); a letter A-Y or a-y becomes the next letter (only the first character
    // changes); any other first character starts over at "1"; a mixed number counts its first
    // digit run up ("EG01" becomes "EG2"). 0 (reported) for a number never read.
    int increment();

    int readOk() const { return m_readOk; }
    const CString& raumnummer() const { return m_raumnummer; }
    int nummer() const { return m_nummer; }
    const CString& prefix() const { return m_prefix; }
    const CString& suffix() const { return m_suffix; }
    eNumTyp numType() const { return m_numType; }

    void printRbNummer() const;

private:
    void clear();

    int m_readOk = 0;
    CString m_raumnummer;
    int m_nummer = 0;
    CString m_prefix;
    CString m_suffix;
    eNumTyp m_numType = kNichtGelesen;
};

class KAVRAXDBX_EXPORT CRnumManager : public CObject {
public:
    enum eBlockTyp : int { kNichtGesetzt = 0, kRaum = 1, kHierarchie = 2 };

    // Reads the room or hierarchy node `id` (opened for read and closed again); readOk stays 0
    // for anything else.
    explicit CRnumManager(const AcDbObjectId& id);
    // Reads an entity that the caller holds open.
    explicit CRnumManager(AcDbEntity* entity);
    ~CRnumManager() override = default;

    int readOk() const { return m_readOk; }
    eBlockTyp blockTyp() const { return m_blockTyp; }
    CString raumnummer() const { return m_own.raumnummer(); }
    std::vector<int> getArrayModifiedNumbers() const { return m_modified; }
    // Child i's number; "" outside the children.
    CString getRaumnummerChildAt(int i) const;
    // Per child in child order: 1 when its number occurs once among the children, else 0.
    std::vector<int> getArrayNumberInfo() const;
    // The next free number among the children; "" (reported) when none can be found.
    CString findNextAvailableNumber() const;
    // Gives every duplicate child a free number, writes the changed numbers to the children and
    // resolves the child nodes the same way. 1; 0 when no free number was found.
    int kollisionsBehandlung();
    // The digits-only child number with the greatest value above 0 (the first on ties).
    const CRnummer* getMaxDigit() const;
    // getMaxDigit, else the child number of any kind with the greatest value above 0.
    const CRnummer* getRnumMax() const;

    void printRbNummer() const;

protected:
    int isUnicNumber(const CString& text) const;
    // The values of all children when every number is digits only (an empty text counts 0).
    bool allDigit(std::vector<int>& values) const;
    int allNonDigit() const;
    // The first duplicate (or unread) child, as its index; false when there is none.
    bool checkChildsForNonUnicNumbers(int& index) const;
    void writeNumbersToRooms() const;
    int read(AcDbEntity* entity);
    void init();

private:
    // The resolution of this node, then of each child node not met before on this walk.
    int kollisionsBehandlung(AcDbObjectIdArray& visited);

    int m_readOk = 0;
    eBlockTyp m_blockTyp = kNichtGesetzt;
    CRnummer m_own;
    int m_count = 0;
    std::vector<CRnummer> m_children;
    AcDbObjectId m_ownId;
    AcDbObjectIdArray m_childIds;
    std::vector<int> m_modified;
};
