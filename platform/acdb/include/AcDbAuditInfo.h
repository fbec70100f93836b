// AcDbAuditInfo: what an audit hands to each object's audit(): whether errors are to be fixed,
// the counts of errors found and fixed, and the audit lines objects print. The host's AUDIT
// command makes one, runs every object's audit with it and reports the counts.
#pragma once

#include <string>

#include "acadstrc.h"
#include "adsdef.h"

class AcDbAuditInfo {
public:
    enum AuditPass { PASS1 = 1, PASS2 = 2 };

    AcDbAuditInfo() = default;
    explicit AcDbAuditInfo(bool fixErrors) : m_fix(fixErrors) {}
    virtual ~AcDbAuditInfo() = default;

    // Whether the audit is to fix what it finds.
    bool fixErrors() const { return m_fix; }
    void setFixErrors(bool fix) { m_fix = fix; }

    void errorsFound(int count) { m_found += count; }
    void errorsFixed(int count) { m_fixed += count; }
    int numErrors() const { return m_found; }
    int numFixes() const { return m_fixed; }

    AuditPass auditPass() const { return m_pass; }
    void setAuditPass(AuditPass pass) { m_pass = pass; }

    // One audit line: the object's name, the value found, what it was checked against and the
    // fix ("" when nothing was fixed). Kept for the command that runs the audit to print.
    virtual void printError(const ACHAR* name, const ACHAR* value, const ACHAR* validation, const ACHAR* defaultValue);
    // The lines printed so far, each ending with a new line.
    const std::wstring& lines() const { return m_lines; }

    void requestRegen() { m_regen = true; }
    bool regenRequested() const { return m_regen; }

private:
    bool m_fix = false;
    int m_found = 0;
    int m_fixed = 0;
    AuditPass m_pass = PASS1;
    bool m_regen = false;
    std::wstring m_lines;
};
