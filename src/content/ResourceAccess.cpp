/*
 * Forwards each look-up to the resources of the current engine, and without an engine gives false,
 * nullopt or null, as for something not found.
 */
#include "content/ResourceAccess.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace tenfold::content {

namespace {
// Asks for the engine on every call instead of keeping a pointer, so a replaced engine is picked
// up at once.
eng::Resources* Res() {
    eng::Engine* engine = eng::Engine::Current();
    return engine ? &engine->resources() : nullptr;
}
}  // namespace

bool SpriteExists(const std::string& path) {
    auto* res = Res();
    return res && res->ResolveSprite(path).has_value();
}

bool SoundExists(const std::string& path) {
    auto* res = Res();
    return res && res->ResolveSound(path).has_value();
}

std::optional<std::string> LoadText(const std::string& path) {
    auto* res = Res();
    if (!res) return std::nullopt;
    return res->LoadText(path);
}

bool TemplateExists(const std::string& path) {
    auto* res = Res();
    return res && res->HasTemplate(path);
}

eng::GameObject* InstantiateTemplate(const std::string& path, eng::GameObject* parent) {
    auto* res = Res();
    return res ? res->Instantiate(path, parent) : nullptr;
}

}  // namespace tenfold::content
