/*
 * Turns three text constants into key material and uses it to encrypt, decrypt and hash preference
 * entries through OpenSSL. The constructor does the derivation; after that the codec is not
 * modified, and each cipher call gets its own context. The text forms of Encrypt and Decrypt wrap
 * the byte forms in base64, and both directions end in RunCipher. Decoding and decryption report
 * bad input as an empty optional, so callers can tell it from a valid empty result.
 */
#include "data/SecureCodec.h"

#include <algorithm>
#include <memory>

#include <openssl/evp.h>

#include "engine/Log.h"

namespace tenfold {
namespace {

using Bytes = SecureCodec::Bytes;

Bytes Pbkdf2Sha1(std::string_view password, std::string_view salt, size_t length) {
    Bytes out(length);
    const int ok = PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                                     reinterpret_cast<const unsigned char*>(salt.data()),
                                     static_cast<int>(salt.size()), SecureCodec::ITERATIONS,
                                     EVP_sha1(), static_cast<int>(length), out.data());
    if (ok != 1) eng::log::Error("Secure preferences: key derivation failed");
    return out;
}

struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

// One whole-message AES-256-CBC pass with PKCS #7 padding. Empty on failure (bad length or
// padding when decrypting).
std::optional<Bytes> RunCipher(bool encrypt, const uint8_t* key, const uint8_t* iv, const Bytes& in) {
    // The owning pointer frees the context on each of the return paths below.
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    // One spare block is needed because PKCS #7 always adds 1 to 16 bytes: a 16-byte message
    // becomes 32 bytes.
    Bytes out(in.size() + static_cast<size_t>(SecureCodec::blockSize / 8));
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) != 1) {
        return std::nullopt;
    }
    int last = 0;
    // Final must write behind what Update produced. When encrypting it emits the padded last
    // block, when decrypting it checks and strips the padding. For 20 bytes of plain text Update
    // writes 16 and Final another 16.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(written + last));
    return out;
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

}  // namespace

SecureCodec::SecureCodec(std::string_view salt, std::string_view keyNamePassword,
                         std::string_view valuePassword) {
    // The 16 derived bytes become 24 base64 characters, a printable text that StoredKey can append
    // to a logical key.
    const Bytes saltBytes = Pbkdf2Sha1(keyNamePassword, salt, blockSize / 8);
    _saltForKey = Base64Encode(saltBytes);

    // One stream for both: the key is its first 32 bytes and the IV the 16 that follow.
    const Bytes stream = Pbkdf2Sha1(valuePassword, salt, (keySize + blockSize) / 8);
    // The stream is (256 + 128) / 8 = 48 bytes long, so the two copies fill _keys and _iv exactly.
    std::copy(stream.begin(), stream.begin() + keySize / 8, _keys.begin());
    std::copy(stream.begin() + keySize / 8, stream.end(), _iv.begin());
}

SecureCodec::SecureCodec(const BuildSettings::SecurePrefs& constants)
    : SecureCodec(constants.salt, constants.keyNamePassword, constants.valuePassword) {}

const SecureCodec& SecureCodec::Shared() {
    // Built once, on the first call; build settings changed after that do not reach this codec.
    static const SecureCodec codec(BuildSettings::Get().securePrefs);
    return codec;
}

std::string SecureCodec::MakeHash(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        eng::log::Error("Secure preferences: MD5 digest failed");
        return std::string(_hashLen, '0');
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so the byte 0x3f becomes "3f" and the 16 digest bytes become 32
        // characters.
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0f]);
    }
    return hex;
}

SecureCodec::Bytes SecureCodec::Encrypt(const Bytes& plain) const {
    // Padding makes even an empty message one full block, so an empty result can only mean
    // failure. The text form relies on this.
    auto out = RunCipher(true, _keys.data(), _iv.data(), plain);
    if (!out) {
        eng::log::Error("Secure preferences: encryption failed");
        return {};
    }
    return *out;
}

std::optional<SecureCodec::Bytes> SecureCodec::Decrypt(const Bytes& cipher) const {
    return RunCipher(false, _keys.data(), _iv.data(), cipher);
}

std::string SecureCodec::Encrypt(std::string_view plainText) const {
    const Bytes cipher = Encrypt(Bytes(plainText.begin(), plainText.end()));
    return cipher.empty() ? std::string() : Base64Encode(cipher);
}

std::optional<std::string> SecureCodec::Decrypt(std::string_view base64Text) const {
    auto cipher = Base64Decode(base64Text);
    if (!cipher) return std::nullopt;
    // The argument is a byte vector, so this picks the byte overload and does not recurse.
    auto plain = Decrypt(*cipher);
    if (!plain) return std::nullopt;
    return std::string(plain->begin(), plain->end());
}

std::string SecureCodec::Base64Encode(const Bytes& bytes) {
    // Four characters for each started group of three bytes, plus one for the terminating NUL that
    // EVP_EncodeBlock writes. 16 bytes need 24 + 1, and the resize below drops the NUL again.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(n));
    return text;
}

std::optional<SecureCodec::Bytes> SecureCodec::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') ++padding;
    if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
    // Checked here because EVP_DecodeBlock itself tolerates surrounding white space. A misplaced
    // "=" fails too: "ab=c" counts one padding character, so the loop still covers index 2 and
    // rejects it.
    for (size_t i = 0; i < text.size() - padding; ++i) {
        if (!IsBase64Char(text[i])) return std::nullopt;
    }
    if (text.empty()) return Bytes{};
    // Sized for full groups: 24 characters give 18 bytes, and with "==" at the end the resize
    // below leaves 16.
    Bytes out(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the bytes of the padding characters too.
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

}  // namespace tenfold
