// How the content code reaches the engine's resources: the sprite, text and template look-ups
// of the running engine (eng::Engine::Current()).
#pragma once

#include <optional>
#include <string>

namespace eng {
class GameObject;
}

namespace tenfold::content {

// A sprite file (.svg or .png) exists under the path.
bool SpriteExists(const std::string& path);
// A sound file (.wav or .ogg) exists under the path.
bool SoundExists(const std::string& path);
std::optional<std::string> LoadText(const std::string& path);
bool TemplateExists(const std::string& path);
eng::GameObject* InstantiateTemplate(const std::string& path, eng::GameObject* parent);

}  // namespace tenfold::content
