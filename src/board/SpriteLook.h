// What one sprite of a cell or a block shows: image, colour and draw order.
#pragma once

#include <string>

#include "engine/Math.h"

namespace eng {
class GameObject;
}

namespace tenfold {

struct SpriteLook {
    eng::GameObject* object = nullptr;  // the object that carries the sprite
    std::string sprite;                 // resource path; empty draws nothing
    eng::Color color = eng::Color::White();
    bool visible = true;
    int sortingOrder = 0;
};

}  // namespace tenfold
