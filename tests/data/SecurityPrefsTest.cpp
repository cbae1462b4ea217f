/*
 * Checks that SecurityPrefs keeps integers in a preference store as a digest key with an encrypted
 * text, and that it gives a value back only from an intact entry. The fixture tests write through
 * prefs, then look up or overwrite the same entry directly in store, using StoredKey to find it.
 * They share one codec with fixed constants, so the stored texts can be compared with literals.
 * The last test works without the fixture and takes the codec that SecurityPrefs uses when none is
 * passed.
 */
#include <gtest/gtest.h>

#include <limits>

#include "data/SecurityPrefs.h"

namespace tenfold {
namespace {

// The constants of the known-answer vector (not the game's build settings).
const SecureCodec& TestCodec() {
    // Built on the first call and then shared, so the returned reference stays valid for the whole
    // test run. The salt goes through the C-string constructor, which stops at a zero byte; none
    // of these eight bytes is zero, so all of them arrive.
    static const SecureCodec codec(std::string("\x0a\x1b\x2c\x3d\x4e\x5f\x60\x71"),
                                   "abcdefghijklmnopqrstuvw", "0123456789abcdefghijklmn");
    return codec;
}

class SecurityPrefsTest : public ::testing::Test {
protected:
    // Must stay declared before prefs: members are constructed in declaration order, and prefs is
    // initialised from it.
    eng::MemoryPreferenceStore store;
    SecurityPrefs prefs{store, TestCodec()};
};

// Computed independently with Python 3 (hashlib for PBKDF2-HMAC-SHA1 and MD5, the
// "cryptography" package for AES-256-CBC with PKCS7) and checked with `openssl enc
// -aes-256-cbc -K <key> -iv <iv> -base64 -A`, for salt 0a1b2c3d4e5f6071, key-name password
// "abcdefghijklmnopqrstuvw" and value password "0123456789abcdefghijklmn".
TEST_F(SecurityPrefsTest, StoredFormMatchesTheIndependentlyComputedEntries) {
    struct Case {
        const char* key;
        int64_t value;
        const char* storedKey;
        const char* storedValue;
    };
    // The text encrypted is the decimal number followed by its 32-digit digest. For the first
    // entry that is 18 + 32 = 50 bytes, padded to 64 and so 88 base64 characters; for "-42" it is
    // 3 + 32 = 35 bytes, padded to 48 and so 64 characters.
    const Case cases[] = {
        {"reward.d.time", 637965216000000000, "d106e2a36536b1266f4dc2d6ca8e2df3",
         "50SfLdHnnEgzGxEnbKeilg9l7IzoKzhhudywehfbQ9P5GzlEWQDc+1seePFim2+Pf0rxX7s6GCyniPof+XR/fw=="},
        {"reward.d.count", -42, "1536d379755fcd5182107e1a0ea82e2a",
         "/Ic34FHj7KjiScx0aeYnt11tZMs8rZHz5PdqGZ+8UOydyumo8rbPgcYnnLfHU4Tt"},
    };
    for (const auto& c : cases) {
        prefs.SetLong(c.key, c.value);
        EXPECT_EQ(prefs.StoredKey(c.key), c.storedKey);
        EXPECT_EQ(store.FindString(c.storedKey), c.storedValue) << c.key;
        EXPECT_EQ(prefs.GetLong(c.key, 0), c.value);
    }

    // An entry written by another implementation with the same constants reads back.
    eng::MemoryPreferenceStore other;
    // Nothing is written through SecurityPrefs here, so the read path is checked apart from the
    // write path. The default of 7 differs from -42 and would show a refused entry.
    other.SetString(cases[1].storedKey, cases[1].storedValue);
    EXPECT_EQ(SecurityPrefs(other, TestCodec()).GetInt("reward.d.count", 7), -42);
}

TEST_F(SecurityPrefsTest, IntegersRoundTrip) {
    const int32_t ints[] = {0, 1, -1, 42, -42, std::numeric_limits<int32_t>::max(),
                            std::numeric_limits<int32_t>::min()};
    // All values go to one key, so each write must replace the one before. The default of 5 is not
    // among the values, so a failed read cannot pass for a good one.
    for (int32_t v : ints) {
        prefs.SetInt("reward.d.count", v);
        EXPECT_EQ(prefs.GetInt("reward.d.count", 5), v);
    }
    // 4294967296 is 2^32: cut to 32 bits anywhere on the way it would come back as 0.
    const int64_t longs[] = {0, -1, 4294967296LL, 638000000000000000LL, -638000000000000000LL,
                             std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};
    for (int64_t v : longs) {
        prefs.SetLong("reward.w.d3", v);
        EXPECT_EQ(prefs.GetLong("reward.w.d3", 5), v);
    }
}

TEST_F(SecurityPrefsTest, MissingEntryGivesTheDefaultAndStoredZeroIsAValue) {
    EXPECT_EQ(prefs.GetInt("reward.d.1", 5), 5);
    EXPECT_EQ(prefs.GetLong("reward.d.time", -9), -9);
    prefs.SetInt("reward.d.1", 0);
    EXPECT_EQ(prefs.GetInt("reward.d.1", 5), 0);
}

TEST_F(SecurityPrefsTest, StoredKeyIsTheDigestNeverTheLogicalKey) {
    prefs.SetInt("reward.d.count", 3);
    // Decoys under the plain name. If prefs used that name in the store, it would either read 99
    // or overwrite it; instead 3 and 99 must both survive.
    store.SetInt("reward.d.count", 99);
    store.SetString("reward.d.count", "99");

    const std::string storedKey = prefs.StoredKey("reward.d.count");
    EXPECT_EQ(storedKey.size(), 32u);
    EXPECT_EQ(storedKey.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(storedKey, "reward.d.count");
    EXPECT_EQ(prefs.GetInt("reward.d.count", 0), 3);
    EXPECT_EQ(store.GetInt("reward.d.count", 0), 99);
}

TEST_F(SecurityPrefsTest, IdenticalWritesGiveIdenticalTexts) {
    prefs.SetLong("reward.w.d1", 637965216000000000);
    const auto first = store.FindString(prefs.StoredKey("reward.w.d1"));
    // A write to another key in between shows that the text depends on the value alone and not on
    // what was encrypted before it.
    prefs.SetLong("reward.w.d2", 1);
    prefs.SetLong("reward.w.d1", 637965216000000000);
    EXPECT_EQ(store.FindString(prefs.StoredKey("reward.w.d1")), first);
    // Equal values under different keys are equal texts too (only the key is salted).
    prefs.SetLong("reward.w.d2", 637965216000000000);
    EXPECT_EQ(store.FindString(prefs.StoredKey("reward.w.d2")), first);
}

TEST_F(SecurityPrefsTest, DamagedEntriesGiveTheDefaultAndStayAsTheyAre) {
    prefs.SetInt("reward.d.count", 4);
    const std::string key = prefs.StoredKey("reward.d.count");
    // The optional is dereferenced unchecked, which relies on the SetInt above having stored under
    // this key.
    const std::string good = *store.FindString(key);

    std::string oneCharChanged = good;
    // The replacement is a different letter whatever stood there, and still base64, so the damage
    // gets past decoding and reaches the cipher. The entry is "4" plus 32 digits, padded to 48
    // bytes and 64 characters: index 3 lies in the first 16-byte block, index 60 (size - 4) in the
    // last.
    oneCharChanged[3] = oneCharChanged[3] == 'A' ? 'B' : 'A';
    std::string lastBlockChanged = good;
    lastBlockChanged[good.size() - 4] = lastBlockChanged[good.size() - 4] == 'A' ? 'B' : 'A';

    struct Case {
        const char* what;
        std::string entry;
    };
    // Each entry fails at a different point: base64 decoding, block length ("AAAA" is three
    // bytes), padding, text length, digest comparison or number parsing. "4x" carries a correct
    // digest, so there the number parser alone must refuse it. The upper-case digest is the right
    // one for "4", so the comparison has to respect case.
    const Case cases[] = {
        {"one character of the first block changed", oneCharChanged},
        {"one character of the last block changed", lastBlockChanged},
        {"digest of another value", TestCodec().Encrypt("5" + SecureCodec::MakeHash("4"))},
        {"digest in upper case", TestCodec().Encrypt("4" + std::string("A87FF679A2F3E71D9181A67B7542122C"))},
        {"shorter than a digest", TestCodec().Encrypt("4")},
        {"digest without a value", TestCodec().Encrypt(SecureCodec::MakeHash(""))},
        {"checked text that is no number", TestCodec().Encrypt("4x" + SecureCodec::MakeHash("4x"))},
        {"not base64", "this is not base64!"},
        {"base64 of a partial block", "AAAA"},
        {"base64 of a block with bad padding", SecureCodec::Base64Encode(SecureCodec::Bytes(16, 0))},
        {"plain number", "4"},
        {"written with other constants",
         SecureCodec(std::string("12345678"), "zzzzzzzzzzzzzzzzzzzzzzz", "yyyyyyyyyyyyyyyyyyyyyyyy")
             .Encrypt("4" + SecureCodec::MakeHash("4"))},
    };
    for (const auto& c : cases) {
        store.SetString(key, c.entry);
        EXPECT_EQ(prefs.GetInt("reward.d.count", -7), -7) << c.what;
        EXPECT_EQ(prefs.GetLong("reward.d.count", -7), -7) << c.what;
        // Reading must not delete or repair a bad entry; only a write changes the store.
        EXPECT_EQ(store.FindString(key), c.entry) << c.what;
    }

    // The next write replaces the damaged entry.
    prefs.SetInt("reward.d.count", 4);
    EXPECT_EQ(store.FindString(key), good);
}

TEST_F(SecurityPrefsTest, NumberOutsideTheGettersWidthGivesTheDefault) {
    // The low 32 bits of 2^32 are all zero, so a plain narrowing cast would return 0 instead of
    // the default 11. GetLong then reads the same entry, which shows that the refused narrow read
    // left it alone.
    prefs.SetLong("reward.d.time", 4294967296LL);
    EXPECT_EQ(prefs.GetInt("reward.d.time", 11), 11);
    EXPECT_EQ(prefs.GetLong("reward.d.time", 11), 4294967296LL);
}

TEST(SecurityPrefsBuild, GameConstantsRoundTripThroughTheSharedCodec) {
    eng::MemoryPreferenceStore store;
    SecurityPrefs prefs(store);
    prefs.SetLong("reward.d.time", 638000000000000000LL);
    EXPECT_EQ(prefs.GetLong("reward.d.time", 0), 638000000000000000LL);
    EXPECT_EQ(SecureCodec::Shared().saltForKey().size(), 24u);
    // Comparing addresses, not contents, proves that both calls return the same instance.
    EXPECT_EQ(&SecureCodec::Shared(), &SecureCodec::Shared());
}

}  // namespace
}  // namespace tenfold
