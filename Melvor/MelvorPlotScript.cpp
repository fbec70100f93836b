// The plot-script command: a template script for the file type the user names is filled with the
// output path and file name, written as "plot.scr" into the product's temporary folder and run
// by the host's SCRIPT command once this command has ended.
#include <optional>
#include <string>
#include <vector>

#include "AcApDocManager.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayoutManager.h"
#include "CStdioFile.h"
#include "MelvorCommands.h"
#include "MelvorExportFiles.h"
#include "MelvorPlotScript.h"
#include "MelvorTexts.h"
#include "ZubEnv.h"
#include "acedfindfile.h"
#include "acedinput.h"
#include "acedprint.h"
#include "adscodes.h"
#include "afxmsgbox.h"
#include "win/atomic_file.h"
#include "win/codepage.h"
#include "win/paths.h"

namespace {

constexpr int kFindBuffer = 511;
constexpr int kExtensionBuffer = 133;
// Templates are a few lines; a larger file is no template.
constexpr ULONGLONG kMaxTemplateBytes = 1u << 20;

void showText(const wchar_t* text) { AfxMessageBox(text, MB_OK); }

// A file type names a template file and folders: it must be a plain name.
bool isPlainExtension(const CString& extension) {
    return !extension.IsEmpty() && extension.FindOneOf(L"\\/:*?\"<>|.") < 0;
}

// The lines of the template up to its first empty line or its end; false when it cannot be read.
bool readTemplate(const wchar_t* path, std::vector<CString>& lines) {
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText)) return false;
    if (file.GetLength() > kMaxTemplateBytes) {
        acutPrintf(L"\n%s: the template is larger than %d KB.\n", path, static_cast<int>(kMaxTemplateBytes / 1024));
        file.Close();
        return false;
    }
    CString line;
    try {
        while (file.ReadString(line)) {
            line.TrimRight(L"\r");
            if (line.IsEmpty()) break;
            lines.push_back(line);
        }
    } catch (CFileException* e) {
        e->Delete();
        file.Close();
        return false;
    }
    file.Close();
    return true;
}

}  // namespace

CString fillPlotTemplateLine(const CString& line, const CString& outputPath, const CString& outputName) {
    CString filled;
    for (int i = 0; i < line.GetLength(); ++i) {
        if (line[i] == L'%' && i + 1 < line.GetLength() && (line[i + 1] == L'p' || line[i + 1] == L'f')) {
            filled += line[i + 1] == L'p' ? outputPath : outputName;
            ++i;
        } else {
            filled += line[i];
        }
    }
    return filled;
}

CString lispQuoted(const CString& text) {
    CString quoted;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        switch (c) {
        case L'\\': quoted += L"\\\\"; break;
        case L'"': quoted += L"\\\""; break;
        case L'\n': quoted += L"\\n"; break;
        case L'\r': quoted += L"\\r"; break;
        case L'\t': quoted += L"\\t"; break;
        case 27: quoted += L"\\e"; break;
        default: quoted += c; break;
        }
    }
    return quoted;
}

void makePlotCommand() {
    wchar_t typed[kExtensionBuffer] = {};
    if (acedGetString(1, L"File-Extension: ", typed, kExtensionBuffer) != RTNORM) return;
    const CString extension(typed);

    CString templateName;
    templateName.Format(L"%s.scr", extension.GetString());
    wchar_t templatePath[kFindBuffer + 1] = {};
    if (!isPlainExtension(extension) || acedFindFile(templateName, templatePath, kFindBuffer) != RTNORM) {
        showText(L"The template script for this plotfile-type could not be found");
        return;
    }
    CString layout;
    layout.Format(L"MAKE_%s", extension.GetString());
    if (!acdbHostApplicationServices()->layoutManager()->layoutExists(layout)) {
        CString message;
        message.Format(melvorText(68), layout.GetString());
        showText(message);
        return;
    }

    CString prefix, drawingName;
    readTextVariable(L"DWGPREFIX", prefix);
    readTextVariable(L"DWGNAME", drawingName);
    CString exportFolder;
    exportFolder.Format(L"%sexport_%s", prefix.GetString(), extension.GetString());
    const CString outputName = withExportExtension(drawingName, extension);
    CString outputPath;
    outputPath.Format(L"%s\\%s", exportFolder.GetString(), outputName.GetString());
    if (!prepareExportFile(exportFolder, outputPath, 69, 70)) return;

    std::vector<CString> lines;
    if (!readTemplate(templatePath, lines)) {
        showText(L"The template script could not be opened!");
        return;
    }
    const CString tempFolder(CM_Getenv(L"PLVXTEMP", 1));
    if (tempFolder.IsEmpty()) {
        showText(L"The directory for user files could not be found!");
        return;
    }
    CString scriptPath;
    scriptPath.Format(L"%s\\%s", tempFolder.GetString(), L"plot.scr");
    std::wstring script;
    for (const CString& line : lines) script += std::wstring(fillPlotTemplateLine(line, outputPath, outputName).GetString()) + L"\r\n";
    const std::optional<std::string> native = win::paths::toNative(scriptPath.GetString());
    if (!native || win::writeFileAtomically(*native, win::toCp1252(script))) {
        showText(L"plot script could not be created");
        return;
    }

    // The path goes into a LISP text: every backslash and quote is escaped, so that no path can
    // end the text and add to the command.
    CString command;
    command.Format(L"(command \"_SCRIPT\" \"%s\")\n", lispQuoted(scriptPath).GetString());
    acDocManager->sendStringToExecute(acDocManager->curDocument(), command, true, false, true);
}
