/*
 * Silences change and move signals while a disable is open; enable sends both without knowing
 * whether anything changed, and ignores an unmatched call.
 */
#include "store/BoundControls.h"

namespace store {

void BoundControls::enable() {
    if (m_disabled == 0)
        return;
    if (--m_disabled == 0) {
        emit viewChanged();
        emit currentChanged();
    }
}

void BoundControls::tellViewChanged() {
    if (!disabled())
        emit viewChanged();
}

void BoundControls::tellMoved() {
    if (!disabled())
        emit currentChanged();
}

} // namespace store
