// The room-book protocol's model: rows, cells, pictures, the template and the options.
#include "MakeExlProt.h"

#include <cstddef>
#include <cwctype>
#include <vector>

#include "AecApp.h"
#include "CWnd.h"
#include "DorvanUI.h"
#include "PDB_Error.h"
#include "ZubEnv.h"
#include "ZubFileUtils.h"
#include "ZubSpacesUI.h"
#include "ZubSpacesUIDetail.h"
#include "ZubSpacesUtil.h"
#include "fileapi.h"
#include "rxmfcapi.h"

namespace {

// Last value given to any protocol's traceable switch.
int g_bNachvollziehbar = 1;

// Longest path the picture names may grow to while looking for a free one.
constexpr int kMaxPathLength = 259;

bool pathExists(const CString& path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

bool fileExists(const CString& path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool sameColumnIgnoringCase(const CString& a, const wchar_t* b) {
    if (b == nullptr) return false;
    return a.CompareNoCase(b) == 0;
}

// A folder of its own in the temporary folder: a unique temporary file's name, made a folder.
// Empty when none can be made.
CString newTempFolder() {
    wchar_t temp[MAX_PATH + 1] = {};
    wchar_t name[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH, temp);
    if (length == 0 || length > MAX_PATH || GetTempFileNameW(temp, L"Wfl", 0, name) == 0) return CString();
    DeleteFileW(name);
    return CreateDirectoryW(name, nullptr) ? CString(name) : CString();
}

// The folder of the pictures: PLVXTEMP when it names an existing path, else `own`, a folder of
// the protocol's own in the temporary folder (made on the first call); its sub-folder "Pictures"
// when that exists or can be made. The program folder is never written: it may be shared by
// several runs, or read-only.
CString pictureFolder(CString& own) {
    CString folder = CM_Getenv(L"PLVXTEMP", 1);
    if (folder.IsEmpty()) {
        if (own.IsEmpty()) own = newTempFolder();
        folder = own;
    }
    const CString pictures = folder + L"\\Pictures";
    if (ZUB_MakeDir(pictures, 1)) folder = pictures;
    return folder;
}

// A metafile path for picture `number` in `folder` that no file holds: an existing file of the
// name is deleted; one that cannot be deleted makes the name longer ("WflPic-3-3.Emf"), never
// reused.
CString freeMetafilePath(const CString& folder, int number) {
    CString suffix;
    suffix.Format(L"-%d", number);
    CString stem = folder + L"\\WflPic" + suffix;
    for (;;) {
        const CString candidate = stem + L".Emf";
        if (!pathExists(candidate) || ZUB_DeleteFile(candidate) != 0) return candidate;
        if (candidate.GetLength() + suffix.GetLength() > kMaxPathLength) {
            ZubInternalErrorText(0, __FILE__, __LINE__, candidate);
            return candidate;
        }
        stem += suffix;
    }
}

// The folder part of a path: before its last backslash.
CString folderOf(const CString& path) {
    const int slash = path.ReverseFind(L'\\');
    return slash > 0 ? path.Left(slash) : CString();
}

// Objects of one size carved from blocks of many. A protocol makes its rows and cells by the ten
// thousand and deletes them together; one by one, the general allocator spends more time on them
// than the room book on its rooms. Freed objects are reused; the blocks go back when the last
// object taken from them is deleted. Main thread only, as the protocol itself.
template <size_t kSize>
class BlockPool {
public:
    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    void* take() {
        void* object = m_free;
        if (object != nullptr) {
            m_free = *static_cast<void**>(object);
        } else {
            if (m_next == m_end) {
                m_blocks.reserve(m_blocks.size() + 1);
                auto* block = static_cast<std::byte*>(::operator new(kBlockBytes));
                m_blocks.push_back(block);
                m_next = block;
                m_end = block + kBlockBytes;
            }
            object = m_next;
            m_next += kStride;
        }
        ++m_live;
        return object;
    }
    void give(void* object) {
        *static_cast<void**>(object) = m_free;
        m_free = object;
        if (--m_live == 0) releaseBlocks();
    }

private:
    static constexpr size_t kAlign = alignof(std::max_align_t);
    static constexpr size_t kStride = (kSize + kAlign - 1) / kAlign * kAlign;
    static constexpr size_t kBlockBytes = kStride * 1024;

    void releaseBlocks() {
        for (std::byte* block : m_blocks) ::operator delete(block);
        m_blocks.clear();
        m_free = nullptr;
        m_next = m_end = nullptr;
    }

    std::vector<std::byte*> m_blocks;
    void* m_free = nullptr;
    std::byte* m_next = nullptr;
    std::byte* m_end = nullptr;
    size_t m_live = 0;
};

// Never destroyed: a protocol held until the end of the process still gives its rows back.
template <class T>
BlockPool<sizeof(T)>& poolOf() {
    static auto* pool = new BlockPool<sizeof(T)>();
    return *pool;
}

// Storage for a T from its pool; a derived class of another size goes to the general allocator.
template <class T>
void* takeFor(size_t size) {
    return size == sizeof(T) ? poolOf<T>().take() : ::operator new(size);
}

template <class T>
void giveFor(void* object, size_t size) {
    if (object == nullptr) return;
    if (size == sizeof(T)) poolOf<T>().give(object);
    else ::operator delete(object);
}

}  // namespace

int ZUB_getExlNachvollziehbar() { return g_bNachvollziehbar; }

void* ZUB_ExlZelle::operator new(size_t size) { return takeFor<ZUB_ExlZelle>(size); }
void ZUB_ExlZelle::operator delete(void* cell, size_t size) { giveFor<ZUB_ExlZelle>(cell, size); }
void* ZUB_ExlZeile::operator new(size_t size) { return takeFor<ZUB_ExlZeile>(size); }
void ZUB_ExlZeile::operator delete(void* row, size_t size) { giveFor<ZUB_ExlZeile>(row, size); }

// ---- cells, rows, groups, pictures ---------------------------------------------------------

ZUB_ExlZelle::ZUB_ExlZelle(const wchar_t* column, int row, const wchar_t* text, int size, int flags)
    : m_cStrSpalte(column), m_iZeile(row), m_cStrText(text), m_iFlags(flags), m_iSize(size) {}

CString ZUB_ExlZelle::getName() const {
    CString name;
    name.Format(L"%s%d", m_cStrSpalte.GetString(), m_iZeile);
    return name;
}

ZUB_ExlZeile::ZUB_ExlZeile(int row, int format) : m_iZeile(row), m_iFormat(format) {}

ZUB_ExlZeile::~ZUB_ExlZeile() {
    for (ZUB_ExlZelle* cell : m_aZellen) delete cell;
}

ZUB_ExlZelle* ZUB_ExlZeile::findZelle(const wchar_t* column) const {
    for (ZUB_ExlZelle* cell : m_aZellen)
        if (cell != nullptr && cell->m_cStrSpalte == column) return cell;
    return nullptr;
}

ZUB_CExlPicture::ZUB_CExlPicture(const CString& name, int anchorRow) : m_cStrName(name), m_iAnkerZeile(anchorRow) {
    m_cStrBereich.Format(L"B%d:B%d", anchorRow, anchorRow + 10);
}

// ---- the protocol --------------------------------------------------------------------------

ZUB_CExlProtokoll::ZUB_CExlProtokoll(const int& kind) : m_iReportKind(kind) {
    setExcelUebersichtsskizze(0);
    setExcelNachvollziehbareBerechnung(0);
    ladeVorlage(1);
}

ZUB_CExlProtokoll::~ZUB_CExlProtokoll() {
    entferneBilddateien();
    for (ZUB_ExlZeile* row : m_aZeilen) delete row;
    for (ZUB_CExlPicture* picture : m_aBilder) delete picture;
    for (ZUB_CExlGroup* group : m_aGruppen) delete group;
}

void ZUB_CExlProtokoll::setExcelNachvollziehbareBerechnung(int on) {
    m_bNachvollziehbareBerechnung = on;
    g_bNachvollziehbar = on;
}

void ZUB_CExlProtokoll::setExcelOptionsACA(bool noFactorRows, bool withNames, bool namesFromData,
                                           const CString& fmName, const CString& propertySetName,
                                           const CString& propertyName) {
    m_bNoFactorRows = noFactorRows ? 1 : 0;
    m_bWithNames = withNames ? 1 : 0;
    m_bNamesFromData = namesFromData ? 1 : 0;
    m_cStrFmName = fmName;
    m_cStrPropertySetName = propertySetName;
    m_cStrPropertyName = propertyName;
}

void ZUB_CExlProtokoll::ladeVorlage(int templateKind) {
    m_cStrVorlage = theSpacesAppUI.getExcelTemplate(templateKind);
    if (fileExists(m_cStrVorlage)) return;
    PDB_Error(0, L"%s\n'%s'", zubspaces::kavraxText(5403).GetString(), m_cStrVorlage.GetString());
    CString chosen = m_cStrVorlage;
    if (!theSpacesAppUI.selectExcelTemplate(CWnd::FromHandle(adsw_acadMainWnd()), chosen)) return;
    m_cStrVorlage = chosen;
    if (theSpacesAppUI.setExcelTemplate(chosen, templateKind))
        PDB_Error(1, L"%s\n'%s'", zubspaces::kavraxText(5402).GetString(), chosen.GetString());
}

ZUB_ExlZeile* ZUB_CExlProtokoll::findZeile(int row) const {
    if (row >= 0 && row < kDichteZeilen) return size_t(row) < m_ersteZeile.size() ? m_ersteZeile[size_t(row)] : nullptr;
    const auto found = m_ersteZeileSonst.find(row);
    return found != m_ersteZeileSonst.end() ? found->second : nullptr;
}

void ZUB_CExlProtokoll::merkeErsteZeile(ZUB_ExlZeile* row) {
    const int number = row->m_iZeile;
    if (number < 0 || number >= kDichteZeilen) {
        m_ersteZeileSonst.try_emplace(number, row);
        return;
    }
    if (size_t(number) >= m_ersteZeile.size()) m_ersteZeile.resize(size_t(number) + 1, nullptr);
    if (m_ersteZeile[size_t(number)] == nullptr) m_ersteZeile[size_t(number)] = row;
}

int ZUB_CExlProtokoll::setZeile(int row, int format) {
    ZUB_ExlZeile* line = nullptr;
    if (row == -1) {
        ++m_iAktZeile;
    } else {
        m_iAktZeile = row;
        line = findZeile(row);
    }
    if (line != nullptr) {
        line->m_iFormat = format;
    } else {
        auto* added = new ZUB_ExlZeile(m_iAktZeile, format);
        m_aZeilen.push_back(added);
        merkeErsteZeile(added);
        ++m_iZeilenSeitReset;
    }
    return m_iAktZeile;
}

int ZUB_CExlProtokoll::getAktZeile() const {
    const ZUB_ExlZeile* line = findZeile(m_iAktZeile);
    return line != nullptr ? line->m_iZeile : 0;
}

int ZUB_CExlProtokoll::setZelle(const wchar_t* column, const wchar_t* text, int size, int flags) {
    if (column == nullptr || *column == 0 || text == nullptr || m_iAktZeile < 1) return 0;
    ZUB_ExlZeile* line = findZeile(m_iAktZeile);
    if (line == nullptr) return 0;
    if (ZUB_ExlZelle* cell = line->findZelle(column)) {
        cell->m_cStrText = text;
        cell->m_iSize = size;
        cell->m_iFlags = flags;
    } else {
        // Rows hold a few cells: room for them at once rather than growing one by one.
        if (line->m_aZellen.empty()) line->m_aZellen.reserve(4);
        line->m_aZellen.push_back(new ZUB_ExlZelle(column, m_iAktZeile, text, size, flags));
    }
    return 1;
}

int ZUB_CExlProtokoll::setZelleDouble(const wchar_t* column, double value, int size, int flags) {
    return setZelle(column, ZubPrintlf(value, 8, 0), size, flags);
}

int ZUB_CExlProtokoll::setZelleInt(const wchar_t* column, int value, int size, int flags) {
    CString text;
    text.Format(L"%d", value);
    return setZelle(column, text, size, flags);
}

CString ZUB_CExlProtokoll::getZelle(const wchar_t* column) const {
    const ZUB_ExlZeile* line = findZeile(m_iAktZeile);
    const ZUB_ExlZelle* cell = line != nullptr && column != nullptr ? line->findZelle(column) : nullptr;
    return cell != nullptr ? cell->m_cStrText : CString();
}

int ZUB_CExlProtokoll::setZellenAusrichtung(const int& alignment, const wchar_t* column, const int& row) {
    ZUB_ExlZeile* line = findZeile(row == -1 ? m_iAktZeile : row);
    if (line == nullptr) return 0;
    for (ZUB_ExlZelle* cell : line->m_aZellen) {
        if (cell != nullptr && sameColumnIgnoringCase(cell->m_cStrSpalte, column)) {
            cell->m_iAusrichtung = alignment;
            break;
        }
    }
    return 1;
}

int ZUB_CExlProtokoll::schliesseGruppe(int startRow, const int& delta) {
    const int current = getAktZeile();
    if (current == 0) return 0;
    setZeile(current + delta, kZeilePlain);
    ZUB_ExlZeile* line = findZeile(m_iAktZeile);
    if (line == nullptr) return 0;
    line->m_iFormat = kZeileGruppenEnde;
    line->m_iGruppenStart = startRow;
    return 1;
}

void ZUB_CExlProtokoll::ueberspringeBild() {
    if (m_iBildAnkerZeile <= 0) return;
    while (m_iAktZeile < m_iBildAnkerZeile + 12) neueZeile(kZeilePlain);
}

void ZUB_CExlProtokoll::setStartZelle(int row, int column) {
    m_iStartRow = row;
    m_iStartColumn = column;
    m_bStartFromSelectedCell = 1;
}

CString ZUB_CExlProtokoll::addBild(const int& row) {
    m_iBildAnkerZeile = row;
    const int number = m_iBildZaehler++;
    if (m_cStrBildOrdner.IsEmpty()) m_cStrBildOrdner = pictureFolder(m_cStrEigenerOrdner);
    const CString path = freeMetafilePath(m_cStrBildOrdner, number);
    m_aBilder.push_back(new ZUB_CExlPicture(path, row));
    return path;
}

void ZUB_CExlProtokoll::entferneBilddateien() {
    if (m_cStrBildOrdner.IsEmpty()) return;
    for (const ZUB_CExlPicture* picture : m_aBilder)
        if (folderOf(picture->m_cStrName).CompareNoCase(m_cStrBildOrdner) == 0) DeleteFileW(picture->m_cStrName);
    // Folders that hold anything else stay.
    RemoveDirectoryW(m_cStrBildOrdner);
    if (!m_cStrEigenerOrdner.IsEmpty()) RemoveDirectoryW(m_cStrEigenerOrdner);
    m_cStrBildOrdner.Empty();
    m_cStrEigenerOrdner.Empty();
}

CString ZUB_CExlProtokoll::addBildBlock(const int& row, AcDbObjectId object, const int& pictureKind) {
    m_iBildAnkerZeile = row;
    ++m_iBildZaehler;
    const CString name = ZUB_GetcStrHandle(object) + (pictureKind == 1 ? L"-P" : L"-O");
    m_aBilder.push_back(new ZUB_CExlPicture(name, row));
    return name;
}
