/*
 * Asks the host for a set's size and forces 0 on failure.
 */
#include "MySelSet.h"

#include "acedss.h"
#include "adscodes.h"

int My_sslength(const ads_name selection, Adesk::Int32* length) {
    *length = 0;
    const int status = acedSSLength(selection, length);
    if (status != RTNORM) *length = 0;
    return status;
}
