// Makes any button play the click sound when it is clicked.
#pragma once

#include "engine/Component.h"

namespace tenfold {

class UIButtonClickSE : public eng::Component {
protected:
    void Start() override;
};

}  // namespace tenfold
