/*
 * Keeps integers and texts in two maps and makes writes undoable through a stack of lists, one per
 * open transaction. SetInt, SetString and DeleteKey call Remember before they touch a map, so the
 * innermost list holds what a key had before its first write there. Commit folds that list into
 * the one around it; rollback writes it back.
 */
#include "engine/PreferenceStore.h"

#include <algorithm>

namespace eng {

const std::string& PreferenceStore::statusMessage() const {
    // Static because the caller gets a reference, which must outlive the call.
    static const std::string none;
    return none;
}

int32_t MemoryPreferenceStore::GetInt(const std::string& key, int32_t defaultValue) const {
    auto it = ints_.find(key);
    return it == ints_.end() ? defaultValue : it->second;
}

void MemoryPreferenceStore::SetInt(const std::string& key, int32_t value) {
    Remember(key);
    ints_[key] = value;
}

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = strings_.find(key);
    return it == strings_.end() ? defaultValue : it->second;
}

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) {
    Remember(key);
    strings_[key] = value;
}

bool MemoryPreferenceStore::HasKey(const std::string& key) const {
    return ints_.count(key) > 0 || strings_.count(key) > 0;
}

void MemoryPreferenceStore::DeleteKey(const std::string& key) {
    Remember(key);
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

void MemoryPreferenceStore::Remember(const std::string& key) {
    if (undo_.empty()) return;
    auto& earlier = undo_.back();
    for (const Earlier& e : earlier) {
        if (e.key == key) return;  // the value before the transaction is already kept
    }
    // A kind the key lacks is kept as nullopt, which tells rollback to erase it.
    earlier.push_back({key, FindInt(key), FindString(key)});
}

void MemoryPreferenceStore::BeginTransaction() { undo_.emplace_back(); }

void MemoryPreferenceStore::CommitTransaction() {
    if (undo_.empty()) return;
    std::vector<Earlier> inner = std::move(undo_.back());
    undo_.pop_back();
    if (undo_.empty()) return;
    // The transaction around it can still undo these writes: it keeps the earliest values.
    auto& outer = undo_.back();
    for (Earlier& e : inner) {
        // With a key at 1, an outer write of 2 and an inner write of 3, the outer list holds 1 and
        // the inner 2. The 2 is dropped here, so rolling back the outer transaction restores 1.
        const bool known = std::any_of(outer.begin(), outer.end(), [&](const Earlier& o) { return o.key == e.key; });
        if (!known) outer.push_back(std::move(e));
    }
}

void MemoryPreferenceStore::RollbackTransaction() {
    if (undo_.empty()) return;
    const std::vector<Earlier> earlier = std::move(undo_.back());
    undo_.pop_back();
    for (const Earlier& e : earlier) {
        // Both kinds are put back, even if only one was written.
        if (e.number) ints_[e.key] = *e.number;
        else ints_.erase(e.key);
        if (e.text) strings_[e.key] = *e.text;
        else strings_.erase(e.key);
    }
}

}  // namespace eng
