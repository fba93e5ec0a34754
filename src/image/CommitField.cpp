#include "image/CommitField.h"

namespace zok {

// Nothing can be typed into a field yet, so there is nothing to commit.
bool commitField(State& state, Console&) {
    state.fieldDirty = 0;
    return true;
}

} // namespace zok
