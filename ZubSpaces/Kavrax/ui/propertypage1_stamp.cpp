// The Space description page's stamp values, block list and stamp preview. They are not built
// yet: until then the calls do nothing and the block list never has an open in-cell combo box.
#include "propertypage1.h"

void CMyPropertyPage1::setNewObjectValues() {}
void CMyPropertyPage1::updateAttributePreview(int) {}
void CMyPropertyPage1::initPreviewType() {}
void CMyPropertyPage1::savePreviewType() {}
void CMyPropertyPage1::updateBlockPreview() {}
void CMyPropertyPage1::fillBlockList() {}
int CMyPropertyPage1::isBlockListComboOpen() const { return 0; }
void CMyPropertyPage1::sendKeyToBlockList(int) {}
