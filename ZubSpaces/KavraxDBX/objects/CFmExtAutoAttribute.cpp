#include "CFmExtData.h"

void CFmExtAutoAttribute::init() {
    if (m_pElement != nullptr) m_value = getDefault();
}
