// The key material and the primitives behind the secure preferences: the stored key of an
// entry is the MD5 digest of the logical key joined with a derived salt text, the stored
// value is AES-256-CBC (PKCS #7) of the value followed by its digest, as base64 text.
//
// Derivation from the three build-settings constants (salt, key-name password, value
// password), once per codec:
//   _saltForKey = base64(PBKDF2-HMAC-SHA1(key-name password, salt, 1000)[0..15])
//   _keys       = PBKDF2-HMAC-SHA1(value password, salt, 1000)[0..31]
//   _iv         = the same stream's bytes 32..47
// Every encryption starts again from _iv, so equal values give equal stored texts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/BuildSettings.h"

namespace tenfold {

class SecureCodec {
public:
    using Bytes = std::vector<uint8_t>;

    static constexpr int32_t keySize = 256;    // cipher key size in bits
    static constexpr int32_t blockSize = 128;  // cipher block size in bits
    static constexpr int32_t _hashLen = 32;    // characters of a digest text
    static constexpr int32_t ITERATIONS = 1000;

    SecureCodec(std::string_view salt, std::string_view keyNamePassword, std::string_view valuePassword);
    explicit SecureCodec(const BuildSettings::SecurePrefs& constants);

    // The game's codec: the constants of BuildSettings::Get(), derived on first use.
    static const SecureCodec& Shared();

    // MD5 of the bytes of `text` as 32 lower-case hexadecimal characters.
    static std::string MakeHash(std::string_view text);

    // AES-256-CBC with PKCS #7 padding, one whole-message pass from _iv.
    Bytes Encrypt(const Bytes& plain) const;
    // Empty when the input is not a whole number of blocks or the padding is wrong.
    std::optional<Bytes> Decrypt(const Bytes& cipher) const;

    // Text forms: base64 of the cipher output of the UTF-8 bytes, and back.
    std::string Encrypt(std::string_view plainText) const;
    // Empty when `base64Text` is not base64 or does not decrypt.
    std::optional<std::string> Decrypt(std::string_view base64Text) const;

    // Standard base64 with padding, no line breaks. Decoding is strict: only the standard
    // alphabet, length a multiple of four, "=" only as the last one or two characters.
    static std::string Base64Encode(const Bytes& bytes);
    static std::optional<Bytes> Base64Decode(std::string_view text);

    const std::string& saltForKey() const { return _saltForKey; }
    const std::array<uint8_t, keySize / 8>& keys() const { return _keys; }
    const std::array<uint8_t, blockSize / 8>& iv() const { return _iv; }

private:
    std::string _saltForKey;
    std::array<uint8_t, keySize / 8> _keys{};
    std::array<uint8_t, blockSize / 8> _iv{};
};

}  // namespace tenfold
