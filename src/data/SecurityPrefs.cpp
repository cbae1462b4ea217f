/*
 * Stores integers as encrypted decimal text under hashed keys and checks them on the way back. A
 * setter formats the number, appends the digest of that text, encrypts both and writes the result;
 * a getter undoes these steps in reverse. Each failed check yields empty text, which ParseOr turns
 * into the caller's default.
 */
#include "data/SecurityPrefs.h"

#include <charconv>

#include "data/CurrentPrefs.h"

namespace tenfold {
namespace {

template <typename T>
T ParseOr(const std::string& text, T defaultValue) {
    if (text.empty()) return defaultValue;
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be a number that fits T: "12x" gives the default, and 3000000000 does so
    // for GetInt but not for GetLong.
    return ec == std::errc() && ptr == end ? value : defaultValue;
}

}  // namespace

// Only the addresses are kept, so the store and the codec must outlive this object.
SecurityPrefs::SecurityPrefs(eng::PreferenceStore& store, const SecureCodec& codec)
    : store_(&store), codec_(&codec) {}

SecurityPrefs SecurityPrefs::Current() { return SecurityPrefs(CurrentPrefs()); }

std::string SecurityPrefs::StoredKey(const std::string& key) const {
    return SecureCodec::MakeHash(key + codec_->saltForKey());
}

void SecurityPrefs::SetSecurityValue(const std::string& key, const std::string& value) {
    // "42" becomes 34 characters with its digest, 48 bytes encrypted and 64 characters of base64.
    const std::string stored = codec_->Encrypt(value + SecureCodec::MakeHash(value));
    if (stored.empty()) return;  // the cipher failed (logged); keep the old entry
    store_->SetString(StoredKey(key), stored);
}

std::string SecurityPrefs::GetSecurityValue(const std::string& key) const {
    const std::string entry = store_->GetString(StoredKey(key), "");
    if (entry.empty()) return {};
    const auto plain = codec_->Decrypt(entry);
    // The length check must come first, as the unsigned subtraction below would wrap for a shorter
    // text.
    if (!plain || plain->size() < static_cast<size_t>(SecureCodec::_hashLen)) return {};
    const size_t split = plain->size() - SecureCodec::_hashLen;
    std::string value = plain->substr(0, split);
    if (SecureCodec::MakeHash(value) != plain->substr(split)) return {};
    return value;
}

void SecurityPrefs::SetInt(const std::string& key, int32_t value) {
    SetSecurityValue(key, std::to_string(value));
}

void SecurityPrefs::SetLong(const std::string& key, int64_t value) {
    SetSecurityValue(key, std::to_string(value));
}

int32_t SecurityPrefs::GetInt(const std::string& key, int32_t defaultValue) const {
    return ParseOr<int32_t>(GetSecurityValue(key), defaultValue);
}

int64_t SecurityPrefs::GetLong(const std::string& key, int64_t defaultValue) const {
    return ParseOr<int64_t>(GetSecurityValue(key), defaultValue);
}

}  // namespace tenfold
