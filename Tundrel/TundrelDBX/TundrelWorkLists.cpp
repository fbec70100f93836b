/*
 * Tells whether any of the four id lists holds work and empties them together, leaving the command
 * name as it is.
 */
#include "TundrelWorkLists.h"

bool TundrelWorkLists::anyWork() const {
    return !newOpenings.isEmpty() || !modifiedOpenings.isEmpty() || !erasedOpenings.isEmpty() || !labels.isEmpty();
}

void TundrelWorkLists::clear() {
    newOpenings.removeAll();
    modifiedOpenings.removeAll();
    erasedOpenings.removeAll();
    labels.removeAll();
}

TundrelWorkLists& tundrelWorkLists() {
    static TundrelWorkLists lists;
    return lists;
}
