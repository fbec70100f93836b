/*
 * Keeps two lists beside the items of the base filer, matched by index: whether an item has two
 * coordinates, and the precision asked for it. For reading, setFileItems fills them and
 * lastItemWasTwoD follows the read position. For writing, startWriting empties them, and each
 * write method overridden here lets the base class store the item and then marks it.
 */
#include "dxf/FileDxfFiler.h"

namespace acdbdxf {

FileDxfFiler::FileDxfFiler(AcDbDatabase* db, int precision)
    : AcDbDxfItemFiler(AcDb::kFileFiler, db, false) {
    setPrecision(precision);
}

void FileDxfFiler::setFileItems(AcDbDxfItemList items, TwoDFlags twoD) {
    // Sized while items still holds its elements, as they are moved away below. Missing flags
    // count as not two-dimensional.
    twoD.resize(items.size(), 0);
    m_twoD = std::move(twoD);
    m_precision.assign(items.size(), 0);
    setItems(std::move(items));
}

void FileDxfFiler::takeFileItems(AcDbDxfItemList& items, TwoDFlags& twoD) {
    items = takeItems();
    twoD = std::move(m_twoD);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    m_twoD.clear();
    m_precision.clear();
}

bool FileDxfFiler::lastItemWasTwoD() const {
    std::size_t pos = position();
    return pos > 0 && pos - 1 < m_twoD.size() && m_twoD[pos - 1] != 0;
}

void FileDxfFiler::startWriting() {
    clear();
    resetFilerStatus();
    m_twoD.clear();
    m_precision.clear();
}

// The list may be shorter than the items when the last ones written were never marked; such items
// count as not two-dimensional.
bool FileDxfFiler::isTwoD(std::size_t index) const {
    return index < m_twoD.size() && m_twoD[index] != 0;
}

int FileDxfFiler::precisionOf(std::size_t index) const {
    return index < m_precision.size() ? m_precision[index] : 0;
}

// Items written by methods not overridden here get no mark, so gaps are filled with zeros first.
// With three unmarked items and a point as the fourth, n is 4: the list grows to 3 entries and the
// point's mark is appended at index 3.
void FileDxfFiler::mark(bool twoD, int prec) {
    const std::size_t n = items().size();
    if (n == 0) return;
    // The marks follow the items one by one: the item just written is the next to mark.
    if (m_twoD.size() + 1 < n) m_twoD.resize(n - 1, 0);
    if (m_twoD.size() + 1 == n) m_twoD.push_back(twoD);
    else m_twoD[n - 1] = twoD;
    if (m_precision.size() + 1 < n) m_precision.resize(n - 1, 0);
    if (m_precision.size() + 1 == n) m_precision.push_back(prec > 0 ? prec : 0);
    else m_precision[n - 1] = prec > 0 ? prec : 0;
}

Acad::ErrorStatus FileDxfFiler::writeDouble(AcDb::DxfCode code, double val, int prec) {
    Acad::ErrorStatus es = AcDbDxfItemFiler::writeDouble(code, val, prec);
    // mark works on the last item in the list, so it runs only after a successful write; otherwise
    // it could change the entry of an earlier item.
    if (es == Acad::eOk) mark(false, prec);
    return es;
}

Acad::ErrorStatus FileDxfFiler::writePoint2d(AcDb::DxfCode code, const AcGePoint2d& val, int prec) {
    Acad::ErrorStatus es = AcDbDxfItemFiler::writePoint2d(code, val, prec);
    if (es == Acad::eOk) mark(true, prec);
    return es;
}

Acad::ErrorStatus FileDxfFiler::writePoint3d(AcDb::DxfCode code, const AcGePoint3d& val, int prec) {
    Acad::ErrorStatus es = AcDbDxfItemFiler::writePoint3d(code, val, prec);
    if (es == Acad::eOk) mark(false, prec);
    return es;
}

Acad::ErrorStatus FileDxfFiler::writeVector2d(AcDb::DxfCode code, const AcGeVector2d& val,
                                              int prec) {
    Acad::ErrorStatus es = AcDbDxfItemFiler::writeVector2d(code, val, prec);
    if (es == Acad::eOk) mark(true, prec);
    return es;
}

Acad::ErrorStatus FileDxfFiler::writeVector3d(AcDb::DxfCode code, const AcGeVector3d& val,
                                              int prec) {
    Acad::ErrorStatus es = AcDbDxfItemFiler::writeVector3d(code, val, prec);
    if (es == Acad::eOk) mark(false, prec);
    return es;
}

Acad::ErrorStatus FileDxfFiler::writeScale3d(AcDb::DxfCode code, const AcGeScale3d& val, int prec) {
    Acad::ErrorStatus es = AcDbDxfItemFiler::writeScale3d(code, val, prec);
    if (es == Acad::eOk) mark(false, prec);
    return es;
}

}  // namespace acdbdxf
