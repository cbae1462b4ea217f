// The persistent key/value store of 32-bit integers and texts. Integers and texts live in
// separate namespaces per key, as on the platforms the game ships on: SetInt then GetString
// of the same key gives the default. Every write is durable when the call returns.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace eng {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const = 0;
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    // True when the key holds an integer or a text.
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    // Writes everything to durable storage (a no-op where every write already is).
    virtual void Save() {}
    // False when progress cannot be saved (read-only or damaged storage): writes then only
    // live in memory for this run.
    virtual bool IsPersistent() const { return true; }
    // A sentence for the player when saving has a problem (see IsPersistent), or when saved
    // progress had to be set aside; empty while all is well.
    virtual const std::string& statusMessage() const;

    // Raw reads, for tools and the automation driver.
    virtual std::optional<int32_t> FindInt(const std::string& key) const = 0;
    virtual std::optional<std::string> FindString(const std::string& key) const = 0;
};

// A store that lives in memory only: tests and the fallback when no file can be used.
class MemoryPreferenceStore : public PreferenceStore {
public:
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const override;
    void SetInt(const std::string& key, int32_t value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    bool IsPersistent() const override { return false; }
    std::optional<int32_t> FindInt(const std::string& key) const override;
    std::optional<std::string> FindString(const std::string& key) const override;

private:
    std::map<std::string, int32_t> ints_;
    std::map<std::string, std::string> strings_;
};

}  // namespace eng
