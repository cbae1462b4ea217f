/*
 * Keeps a table from badge kind to factory, so a screen can attach a badge without knowing its
 * class.
 */
#include "ui/IButtonBadge.h"

#include <map>
#include <utility>

#include "engine/GameObject.h"

namespace tenfold {

namespace {
// Built on first use, so it is ready whenever a registration comes. std::less<> allows lookups by
// string_view without making a std::string.
std::map<std::string, IButtonBadge::Factory, std::less<>>& factories() {
    static std::map<std::string, IButtonBadge::Factory, std::less<>> map;
    return map;
}
}  // namespace

void IButtonBadge::RegisterFactory(const std::string& kind, Factory factory) {
    factories()[kind] = std::move(factory);
}

void IButtonBadge::UnregisterFactory(std::string_view kind) {
    auto& map = factories();
    if (auto it = map.find(kind); it != map.end()) map.erase(it);
}

IButtonBadge* IButtonBadge::Attach(std::string_view kind, eng::GameObject& badge) {
    auto& map = factories();
    auto it = map.find(kind);
    // An empty factory counts as a missing one; calling it would throw std::bad_function_call.
    if (it == map.end() || !it->second) return nullptr;
    return it->second(badge);
}

IButtonBadge* IButtonBadge::Find(const eng::GameObject* badge) {
    if (!badge) return nullptr;
    for (const auto& component : badge->components()) {
        if (auto* found = dynamic_cast<IButtonBadge*>(component.get())) return found;
    }
    return nullptr;
}

}  // namespace tenfold
