// Puts a string-table text into the UI text element of its object when it starts.
#pragma once

#include <string>

#include "engine/Component.h"

namespace tenfold {

class UILocalize : public eng::Component {
public:
    UILocalize() = default;
    explicit UILocalize(std::string id) : stringId(std::move(id)) {}

    std::string stringId;

protected:
    void Start() override;
};

}  // namespace tenfold
