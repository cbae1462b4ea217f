/*
 * Maps view names to builder functions in one shared list that every method reaches through
 * entries(). Registering a known name swaps its builder in place, so names stay unique and keep
 * their position.
 */
#include "ui/ViewRegistry.h"

#include <algorithm>

#include "engine/Log.h"

namespace tenfold {

// Created on first use, so registering during static initialisation finds a ready list.
std::vector<ViewRegistry::Entry>& ViewRegistry::entries() {
    static std::vector<Entry> list;
    return list;
}

void ViewRegistry::Register(const std::string& name, Builder builder) {
    auto& list = entries();
    auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.name == name; });
    if (it != list.end()) {
        it->builder = std::move(builder);
    } else {
        list.push_back({name, std::move(builder)});
    }
}

void ViewRegistry::Unregister(std::string_view name) {
    std::erase_if(entries(), [&](const Entry& e) { return e.name == name; });
}

bool ViewRegistry::Has(std::string_view name) {
    const auto& list = entries();
    return std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.name == name; });
}

std::vector<std::string> ViewRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& e : entries()) names.push_back(e.name);
    return names;
}

ViewController* ViewRegistry::Build(std::string_view name, eng::Scene& scene, eng::GameObject* parent) {
    // Register can grow the list and move its entries, which would invalidate a reference held
    // during the call.
    Builder builder;
    for (const auto& e : entries()) {
        if (e.name == name) builder = e.builder;
    }
    // Also catches an empty builder, whose call would throw std::bad_function_call.
    if (!builder) return nullptr;
    // A copy: the builder may register further views while it runs.
    ViewController* view = builder(scene, parent);
    if (!view) eng::log::Warning("View builder '" + std::string(name) + "' made no view");
    return view;
}

void ViewRegistry::Clear() { entries().clear(); }

}  // namespace tenfold
