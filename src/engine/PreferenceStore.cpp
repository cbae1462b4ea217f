#include "engine/PreferenceStore.h"

namespace eng {

const std::string& PreferenceStore::statusMessage() const {
    static const std::string none;
    return none;
}

int32_t MemoryPreferenceStore::GetInt(const std::string& key, int32_t defaultValue) const {
    auto it = ints_.find(key);
    return it == ints_.end() ? defaultValue : it->second;
}

void MemoryPreferenceStore::SetInt(const std::string& key, int32_t value) { ints_[key] = value; }

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = strings_.find(key);
    return it == strings_.end() ? defaultValue : it->second;
}

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) { strings_[key] = value; }

bool MemoryPreferenceStore::HasKey(const std::string& key) const {
    return ints_.count(key) > 0 || strings_.count(key) > 0;
}

void MemoryPreferenceStore::DeleteKey(const std::string& key) {
    ints_.erase(key);
    strings_.erase(key);
}

std::optional<int32_t> MemoryPreferenceStore::FindInt(const std::string& key) const {
    auto it = ints_.find(key);
    if (it == ints_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> MemoryPreferenceStore::FindString(const std::string& key) const {
    auto it = strings_.find(key);
    if (it == strings_.end()) return std::nullopt;
    return it->second;
}

}  // namespace eng
