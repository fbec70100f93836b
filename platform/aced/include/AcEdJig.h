// AcEdJig: the host's drag loop, headless. drag() shows the display prompt with the keyword list
// and calls sampler(), which acquires input from the run's input queue (acedinput.h) as the
// prompts do; then update() and the entity (the preview, never drawn headless).
//
// drag() answers: kNormal for a point (or value) taken, kKW1 + i for the i-th keyword of the
// keyword list (0-based, blanks separate keywords; "_" and the global names after it are not
// counted), kNull for Enter, kCancel for Esc; kNoChange when the sampler saw nothing new.
#pragma once

#include <string>

#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "rxobject.h"

class AcDbEntity;

class AcEdJig : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcEdJig);
    enum DragStatus {
        kNoChange = -6,
        kNull = -5,
        kCancel = -4,
        kOther = -3,
        kNormal = 0,
        kKW1 = 1, kKW2, kKW3, kKW4, kKW5, kKW6, kKW7, kKW8, kKW9,
    };
    enum UserInputControls {
        kAcceptNone = 0,
        kAccept3dCoordinates = 0x2,
        kNullResponseAccepted = 0x8,
        kNoZeroResponseAccepted = 0x10,
        kAcceptOtherInputString = 0x800,
    };

    AcEdJig();
    ~AcEdJig() override;

    DragStatus drag();
    virtual DragStatus sampler();
    virtual Adesk::Boolean update();
    virtual AcDbEntity* entity() const;

    // Prompts for a point (relative input from `basePoint`); the status of the input.
    DragStatus acquirePoint(AcGePoint3d& point);
    DragStatus acquirePoint(AcGePoint3d& point, const AcGePoint3d& basePoint);
    DragStatus acquireDist(double& distance);

    const ACHAR* dispPrompt() const { return m_prompt.c_str(); }
    void setDispPrompt(const ACHAR* prompt) { m_prompt = prompt != nullptr ? prompt : L""; }
    const ACHAR* keywordList() const { return m_keywords.c_str(); }
    void setKeywordList(const ACHAR* keywords) { m_keywords = keywords != nullptr ? keywords : L""; }
    UserInputControls userInputControls() const { return m_controls; }
    void setUserInputControls(UserInputControls controls) { m_controls = controls; }
    // The keyword of the last keyword answer (its global name when the list has them).
    const ACHAR* lastKeyword() const { return m_keyword.c_str(); }

    // Appends entity() to the working drawing's current space (it is then the drawing's).
    AcDbObjectId append();

private:
    DragStatus keywordStatus(const ACHAR* keyword);

    std::wstring m_prompt, m_keywords, m_keyword;
    UserInputControls m_controls = kAcceptNone;
};
