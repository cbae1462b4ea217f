// Shows the game's version and build number ("1.1.4_1") in the text on its object. Both come
// from the build (the project version and build number in CMakeLists.txt).
#pragma once

#include <string>

#include "engine/Component.h"

namespace tenfold {

class UIVersionText : public eng::Component {
public:
    static constexpr const char* VERSION = TENFOLD_VERSION;
    static constexpr int BUILD_NUMBER = TENFOLD_BUILD_NUMBER;

    static std::string VersionText();

protected:
    void Start() override;
};

}  // namespace tenfold
