// What a field asks of and tells its definition list: the list-wide unique flag, the room or
// hierarchy whose values the list holds, and that the list was changed.
#include "CFmExtensionElement.h"
#include "CFmExtensionList.h"

int CFmExtensionElement::getbUnicValue() const {
    if (m_pList == nullptr || m_pList->getbUnicValue()) return 1;
    return m_bUnicValue;
}

void CFmExtensionElement::setModified(int flag) {
    if (m_pList != nullptr) m_pList->setModified(flag);
}

QuorvelSpaceBase* CFmExtensionElement::getCurSpace() const {
    return m_pList != nullptr ? m_pList->getCurSpace() : nullptr;
}
