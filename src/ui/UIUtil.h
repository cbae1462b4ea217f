// Small helpers for UI widgets.
#pragma once

namespace eng {
class ScrollRect;
}

namespace tenfold {

class UIUtil {
public:
    // Stops the list and puts its content back at the start: the content's anchored position
    // becomes (its x, -half its height).
    static void ResetScrollPos(eng::ScrollRect& scroll);
};

}  // namespace tenfold
