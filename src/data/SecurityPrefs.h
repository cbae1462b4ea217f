// Integers stored so that neither the key nor the value can be read or edited by hand:
// the stored key is a digest, the stored value is encrypted and carries its own digest.
// Used for the reward timing entries ("reward.d.count", "reward.d.time", "reward.d.{0}",
// "reward.w.d{0}"); every other entry of the game is stored plainly by its owner.
//
// Reading never fails: a missing entry, an entry that is not base64, does not decrypt,
// carries the wrong digest or does not hold a number of the getter's width gives the
// caller's default, and the entry is left as it is (the next write replaces it).
#pragma once

#include <cstdint>
#include <string>

#include "data/SecureCodec.h"
#include "engine/PreferenceStore.h"

namespace tenfold {

class SecurityPrefs {
public:
    explicit SecurityPrefs(eng::PreferenceStore& store, const SecureCodec& codec = SecureCodec::Shared());

    // Over the running engine's store with the game's constants.
    static SecurityPrefs Current();

    void SetInt(const std::string& key, int32_t value);
    void SetLong(const std::string& key, int64_t value);
    int32_t GetInt(const std::string& key, int32_t defaultValue) const;
    int64_t GetLong(const std::string& key, int64_t defaultValue) const;

    // The key the entry of a logical key is stored under (32 hexadecimal characters).
    std::string StoredKey(const std::string& key) const;

    static std::string MakeHash(std::string_view text) { return SecureCodec::MakeHash(text); }

private:
    void SetSecurityValue(const std::string& key, const std::string& value);
    // The checked value text, or empty text.
    std::string GetSecurityValue(const std::string& key) const;

    eng::PreferenceStore* store_;
    const SecureCodec* codec_;
};

}  // namespace tenfold
