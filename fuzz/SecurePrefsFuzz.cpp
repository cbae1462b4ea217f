// The secure-preference decoder: any stored entry text reads as a value or as the caller's
// default, never anything else, and the entry is left as it was.
#include "FuzzSupport.h"
#include "data/SecureCodec.h"
#include "data/SecurityPrefs.h"
#include "engine/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tenfold;
    fuzz::QuietOnce();
    static const SecureCodec codec("fuzz-salt", "fuzz-key-password", "fuzz-value-password");
    const std::string text = fuzz::Text(data, size);

    if (const auto bytes = SecureCodec::Base64Decode(text)) {
        // Decoding accepts unused low bits in the last character; the bytes still round-trip.
        fuzz::Require(SecureCodec::Base64Decode(SecureCodec::Base64Encode(*bytes)) == bytes);
        if (const auto plain = codec.Decrypt(*bytes)) fuzz::Require(codec.Decrypt(codec.Encrypt(*plain)) == plain);
    }
    (void)codec.Decrypt(std::string_view(text));

    eng::MemoryPreferenceStore store;
    SecurityPrefs prefs(store, codec);
    const std::string key = "reward.d.time";
    store.SetString(prefs.StoredKey(key), text);
    (void)prefs.GetInt(key, -7);
    (void)prefs.GetLong(key, -7);
    fuzz::Require(store.GetString(prefs.StoredKey(key)) == text);

    // An entry written by the game always reads back.
    const int64_t value = static_cast<int64_t>(size) * 7919 - 3;
    prefs.SetLong(key, value);
    fuzz::Require(prefs.GetLong(key, -7) == value);
    return 0;
}
