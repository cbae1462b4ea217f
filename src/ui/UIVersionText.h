// Shows the game's version and build number ("1.1.4_1") in the text on its object.
#pragma once

#include <string>

#include "engine/Component.h"

namespace tenfold {

class UIVersionText : public eng::Component {
public:
    static constexpr const char* VERSION = "1.1.4";
    static constexpr int BUILD_NUMBER = 1;

    static std::string VersionText();

protected:
    void Start() override;
};

}  // namespace tenfold
