#include <gtest/gtest.h>

#include "data/SecureCodec.h"

namespace tenfold {
namespace {

// Constants of the known-answer vectors below (not the game's build settings).
const std::string kSalt = "\x0a\x1b\x2c\x3d\x4e\x5f\x60\x71";
constexpr const char* kKeyNamePassword = "abcdefghijklmnopqrstuvw";
constexpr const char* kValuePassword = "0123456789abcdefghijklmn";

std::string Hex(const uint8_t* data, size_t size) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        out.push_back(kHex[data[i] >> 4]);
        out.push_back(kHex[data[i] & 15]);
    }
    return out;
}

// Computed independently with Python 3:
//   stream = hashlib.pbkdf2_hmac("sha1", value_pw, salt, 1000, 48); key, iv = stream[:32], stream[32:]
//   salt_for_key = base64(hashlib.pbkdf2_hmac("sha1", key_name_pw, salt, 1000, 16))
// and the cipher text with the "cryptography" package (AES-256-CBC, PKCS7), cross-checked with
//   printf '%s' PLAIN | openssl enc -aes-256-cbc -K <key hex> -iv <iv hex> -base64 -A
TEST(SecureCodec, DerivesKeyMaterialAndEncryptsAsTheReferenceTools) {
    const SecureCodec codec(kSalt, kKeyNamePassword, kValuePassword);
    EXPECT_EQ(codec.saltForKey(), "wQ+8Ugt/zSJlD0AEEv61Mg==");
    EXPECT_EQ(Hex(codec.keys().data(), codec.keys().size()),
              "a552bab1f4b6aabcceefe58f3880225f27c81a5e17e371965030842a933d7b7d");
    EXPECT_EQ(Hex(codec.iv().data(), codec.iv().size()), "6e7c9cb732a5cd5233586776b2ffc66a");

    const std::string plain = "637965216000000000d8d2bf84690e70702ab32afb1a9a3090";
    const std::string cipher =
        "50SfLdHnnEgzGxEnbKeilg9l7IzoKzhhudywehfbQ9P5GzlEWQDc+1seePFim2+Pf0rxX7s6GCyniPof+XR/fw==";
    EXPECT_EQ(codec.Encrypt(plain), cipher);
    EXPECT_EQ(codec.Decrypt(std::string_view(cipher)), plain);
}

TEST(SecureCodec, MakeHashIsLowerCaseHexMd5) {
    struct Case {
        const char* text;
        const char* digest;
    };
    // Digests of RFC 1321's test suite.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    };
    for (const auto& c : cases) EXPECT_EQ(SecureCodec::MakeHash(c.text), c.digest) << c.text;
}

TEST(SecureCodec, Base64RoundTripsEveryTailLength) {
    for (size_t n = 0; n <= 7; ++n) {
        SecureCodec::Bytes bytes;
        for (size_t i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(0xf0 + i));
        const std::string text = SecureCodec::Base64Encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(SecureCodec::Base64Decode(text), bytes) << n;
    }
    EXPECT_EQ(SecureCodec::Base64Encode({'M', 'a', 'n'}), "TWFu");
    EXPECT_EQ(SecureCodec::Base64Encode({'M', 'a'}), "TWE=");
}

TEST(SecureCodec, Base64RejectsWhatIsNotStrictBase64) {
    const char* bad[] = {"TWF", "TW=u", "====", "A===", "TWFu\n", " TWFu", "TWE*", "TWFu====", "-_-_"};
    for (const char* text : bad) EXPECT_FALSE(SecureCodec::Base64Decode(text).has_value()) << text;
}

TEST(SecureCodec, DecryptRefusesBadLengthAndBadPadding) {
    const SecureCodec codec(kSalt, kKeyNamePassword, kValuePassword);
    EXPECT_FALSE(codec.Decrypt(SecureCodec::Bytes{}).has_value());
    EXPECT_FALSE(codec.Decrypt(SecureCodec::Bytes(15, 7)).has_value());
    // Changing the last byte of a one-block message scrambles the whole decrypted block, so
    // its padding is almost never valid; when it happens to be, the text is still not ours.
    SecureCodec::Bytes cipher = codec.Encrypt(SecureCodec::Bytes{'4', '2'});
    ASSERT_EQ(cipher.size(), 16u);
    int refused = 0;
    for (int flip = 1; flip < 256; ++flip) {
        SecureCodec::Bytes tampered = cipher;
        tampered.back() ^= static_cast<uint8_t>(flip);
        const auto plain = codec.Decrypt(tampered);
        refused += plain ? 0 : 1;
        if (plain) {
            EXPECT_NE(*plain, (SecureCodec::Bytes{'4', '2'}));
        }
    }
    EXPECT_GT(refused, 200);
}

}  // namespace
}  // namespace tenfold
