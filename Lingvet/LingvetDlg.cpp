/*
 * Runs the converter's dialog. Choosing a file fills both name boxes and remembers the folder; OK
 * reads the boxes back, checks them, converts the input in memory and only then writes the output.
 * OnConvert depends on the folder left by OnChooseInputFile to complete names typed without one.
 * The helpers report failure by an empty optional or false, and OnConvert turns either into the
 * same message.
 */
#include "LingvetDlg.h"

#include <optional>

#include "TranslationCsv.h"
#include "commdlg.h"
#include "ddx.h"
#include "win/atomic_file.h"
#include "win/codepage.h"
#include "win/paths.h"

namespace {

// The about box: the program's icon, name and version.
class CAboutDlg : public CDialog {
public:
    CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
};

constexpr UINT kChunkBytes = 64 * 1024;

std::string textOf(const CEdit& edit) {
    CString text;
    edit.GetWindowText(text);
    return win::toCp1252(text.GetString());
}

CString shown(const std::string& name) { return CString(name.c_str()); }

// A colon counts too, so a name such as "C:x.txt" is not joined to the chosen folder.
bool hasFolder(const std::string& name) { return name.find_first_of("\\/:") != std::string::npos; }

void warn(LPCWSTR text) { AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION); }

// The CSV text of the input file; nothing when the file cannot be opened or read.
std::optional<std::string> convertFile(const std::string& inputName) {
    // Opened in binary mode because the input is UTF-16: line end translation would break the
    // pairs of bytes.
    CFile input;
    if (!input.Open(shown(inputName), CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) return std::nullopt;
    TranslationCsvConverter converter;
    try {
        std::string chunk(kChunkBytes, '\0');
        for (;;) {
            const UINT n = input.Read(chunk.data(), kChunkBytes);
            // Stops at the end of the file, or early once the converter has met an empty record,
            // after which it would ignore the rest anyway.
            if (n == 0 || !converter.feed(std::string_view(chunk.data(), n))) break;
        }
    } catch (CFileException* error) {
        // MFC throws a pointer, and whoever catches it has to release it with Delete.
        error->Delete();
        return std::nullopt;
    }
    // Without this call a last line that has no line feed would be lost.
    converter.finish();
    return converter.csv();
}

// Writes the file whole, or leaves what was there before.
bool writeWhole(const std::string& outputName, const std::string& bytes) {
    const auto native = win::paths::toNative(shown(outputName).GetString());
    // A path that cannot be mapped fails before any write; the writer's result tests true on an
    // error, hence the negation.
    return native && !win::writeFileAtomically(*native, bytes);
}

}  // namespace

// IDOK is routed to OnConvert instead of the base class, so a failed check can return and leave
// the dialog open.
BEGIN_MESSAGE_MAP(CLingvetDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDC_CHOOSE_INPUT_FILE, &CLingvetDlg::OnChooseInputFile)
ON_BN_CLICKED(IDOK, &CLingvetDlg::OnConvert)
END_MESSAGE_MAP()

CLingvetDlg::CLingvetDlg(CWnd* pParent) : CDialog(IDD, pParent), m_hIcon(AfxGetApp() ? AfxGetApp()->LoadIcon(IDR_MAINFRAME) : nullptr) {}

void CLingvetDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_INPUT_FILE, m_editInput);
    DDX_Control(pDX, IDC_OUTPUT_FILE, m_editOutput);
}

BOOL CLingvetDlg::OnInitDialog() {
    // The base call comes first: it runs DoDataExchange, which attaches the two edit members to
    // their boxes.
    CDialog::OnInitDialog();
    if (CMenu* sysMenu = GetSystemMenu(FALSE)) {
        CString aboutMenu;
        if (aboutMenu.LoadString(IDS_ABOUTBOX) && !aboutMenu.IsEmpty()) {
            sysMenu->AppendMenu(MF_SEPARATOR);
            sysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, aboutMenu);
        }
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    return TRUE;
}

void CLingvetDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    // Windows uses the low four bits of a system command itself, so they are masked off: 0x13 &
    // 0xFFF0 gives 0x10, the about item. The item's id must therefore have these bits zero.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
        return;
    }
    CDialog::OnSysCommand(nID, lParam);
}

void CLingvetDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    CRect rect;
    GetClientRect(&rect);
    // Centres the icon, rounding an odd remainder up: a width of 37 with an icon of 32 gives (37 -
    // 32 + 1) / 2 = 3.
    const int x = (rect.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (rect.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CLingvetDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

void CLingvetDlg::OnChooseInputFile() {
    // The buffer works both ways: it hands the dialog its starting text and receives the full
    // path.
    char file[MAX_PATH] = "*.txt";
    char fileTitle[MAX_PATH] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    ofn.hwndOwner = m_hWnd;
    // The list must end with two zeros; the second is the literal's own terminator.
    ofn.lpstrFilter = "Textdateien (*.txt)\0*.txt\0Alle Dateien (*.*)\0*.*\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrFileTitle = fileTitle;
    ofn.nMaxFileTitle = MAX_PATH;
    ofn.lpstrDefExt = "";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetOpenFileNameA(&ofn)) return;

    const std::string path = file;
    // nFileOffset is the index of the name in the path: for "C:\daten\texte.txt" it is 9, which
    // splits it into "C:\daten\" and "texte.txt".
    m_strInputName = path.substr(ofn.nFileOffset);
    m_editInput.SetWindowText(shown(m_strInputName));
    // Everything before the name: the folder with its closing separator.
    m_strFolder = path.substr(0, ofn.nFileOffset);
    // The last dot decides, so "a.b.txt" proposes "a.b.csv". A name without a dot leaves the
    // earlier output name in place.
    if (const auto dot = m_strInputName.rfind('.'); dot != std::string::npos)
        m_strOutputName = m_strInputName.substr(0, dot + 1) + "csv";
    m_editOutput.SetWindowText(shown(m_strOutputName));
}

void CLingvetDlg::OnConvert() {
    // The boxes are read again because the user may have typed over what the choice filled in.
    m_strInputName = textOf(m_editInput);
    m_strOutputName = textOf(m_editOutput);
    if (m_strInputName.empty()) return warn(L"Kein Eingabe-Dateiname gewählt");
    if (m_strOutputName.empty()) return warn(L"Kein Ausgabe-Dateiname gewählt");
    if (shown(m_strInputName).CompareNoCase(shown(m_strOutputName)) == 0)
        return warn(L"Eingabe und Ausgabedatei dürfen nicht identisch sein!");

    // A name the user gave with a folder of its own keeps it.
    const std::string inputName = hasFolder(m_strInputName) ? m_strInputName : m_strFolder + m_strInputName;
    const std::string outputName = hasFolder(m_strOutputName) ? m_strOutputName : m_strFolder + m_strOutputName;
    // The whole input is converted before the output is touched: a failure leaves no output
    // behind, and an output that names the input file does not empty it before it is read.
    const std::optional<std::string> csv = convertFile(inputName);
    // The order matters: *csv may be used only once csv is known to hold a value. An empty CSV
    // text is still a value and is written as an empty file.
    if (!csv || !writeWhole(outputName, *csv)) return warn(L"Datei konnte nicht geöffnet werden!");
    CDialog::OnOK();
}
