// Tests of the save cipher: known cipher text, round trips, and clear faults.
#include "state/save_cipher.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace {

// Checks the cipher against a known text made by openssl, then by enciphering and deciphering its
// own output. Encrypt pads the text to whole 8-byte blocks and returns Base64; Decrypt reverses
// that and reports failure through a flag and a message. The fault cases depend on which step
// notices the damage: Base64, block length, padding or UTF-8.
TEST(SaveCipher, MatchesTheOpensslCommandLine) {
    // printf '{"PlayerGold": 7}' | openssl enc -des-ede -K $(md5 of the passphrase) -nosalt -base64 -A
    const SaveCipher cipher(SaveCipher::kDefaultPassphrase);
    const SaveCipherResult encrypted = cipher.Encrypt(R"({"PlayerGold": 7})");
    ASSERT_TRUE(encrypted.ok) << encrypted.error;
    EXPECT_EQ(encrypted.text, "rGnVYzob3igsttANL+GXyIzt8FOX4sbc");
}

TEST(SaveCipher, RoundTripsTextOfEveryLength) {
    const SaveCipher cipher("another18charsxyz1");
    std::string text;
    // Starts with the empty text and grows by two bytes on each third round, otherwise by one: 0,
    // 2, 3, 4, 6 and so on.
    for (int n = 0; n < 40; ++n) {
        const SaveCipherResult encrypted = cipher.Encrypt(text);
        ASSERT_TRUE(encrypted.ok);
        // The output is a single line of whole four-letter Base64 groups.
        EXPECT_EQ(encrypted.text.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(encrypted.text.size() % 4, 0u);
        const SaveCipherResult decrypted = cipher.Decrypt(encrypted.text);
        ASSERT_TRUE(decrypted.ok) << decrypted.error;
        EXPECT_EQ(decrypted.text, text);
        text += (n % 3 == 0) ? "\xc3\xa6" : "x";  // includes multi-byte UTF-8
    }
}

TEST(SaveCipher, LongTextsAreEncipheredBlockByBlockInPlace) {
    // ECB: every group of three 8-byte blocks (32 Base64 letters) enciphers as it would alone,
    // however a long text is split for the work.
    const SaveCipher cipher(SaveCipher::kDefaultPassphrase);
    const size_t groups = 300000;  // 7.2 MB
    // Writes the group number as 24 digits, so no two groups are equal and a swapped or repeated
    // one is noticed. The 25th byte holds the terminator and is not returned.
    auto group = [](size_t g) {
        char text[25];
        std::snprintf(text, sizeof text, "%024zu", g);
        return std::string(text, 24);
    };
    std::string text;
    text.reserve(24 * groups + 3);
    for (size_t g = 0; g < groups; ++g) text += group(g);
    // Three extra bytes end the text inside a block, so the last block is part text, part padding.
    text += "end";
    const SaveCipherResult encrypted = cipher.Encrypt(text);
    ASSERT_TRUE(encrypted.ok) << encrypted.error;
    // The 7,200,003 bytes are padded to 7,200,008, which Base64 turns into 9,600,012 letters.
    ASSERT_EQ(encrypted.text.size(), 4 * ((24 * groups + 8 + 2) / 3));
    for (size_t g = 0; g < groups; g += 97) {
        // A 24-byte text gets a whole block of padding, so the cut to 32 letters drops it.
        const std::string alone = cipher.Encrypt(group(g)).text.substr(0, 32);
        ASSERT_EQ(encrypted.text.compare(32 * g, 32, alone), 0) << "group " << g;
    }
    const SaveCipherResult decrypted = cipher.Decrypt(encrypted.text);
    ASSERT_TRUE(decrypted.ok) << decrypted.error;
    // Compared as a bool so that a failure does not print megabytes of text.
    EXPECT_TRUE(decrypted.text == text);
}

TEST(SaveCipher, ToleratesLineBreaksInTheBase64Text) {
    const SaveCipher cipher(SaveCipher::kDefaultPassphrase);
    const SaveCipherResult decrypted = cipher.Decrypt("rGnVYzob3igs\r\nttANL+GXyIzt8FOX4sbc\n");
    ASSERT_TRUE(decrypted.ok) << decrypted.error;
    EXPECT_EQ(decrypted.text, R"({"PlayerGold": 7})");
}

TEST(SaveCipher, BadInputFailsWithAClearMessage) {
    const SaveCipher cipher(SaveCipher::kDefaultPassphrase);
    const std::string good = cipher.Encrypt(std::string(100, 'a')).text;
    const std::string otherPassphrase = SaveCipher("not-the-right-one1").Encrypt(std::string(100, 'a')).text;
    // A fixed seed gives the same bytes on each run.
    std::mt19937 rng(7);
    std::string randomBytes;
    for (int i = 0; i < 64; ++i) randomBytes.push_back(static_cast<char>(rng()));
    // Encrypt takes invalid UTF-8; the refusal comes from Decrypt.
    const std::string notUtf8 = cipher.Encrypt("\xff\xfe{}").text;

    struct Case {
        std::string name;
        std::string input;
        std::string expect;
    };
    // The 100 letters are padded to 104 bytes, or 140 Base64 letters. Cutting to 32 letters leaves
    // three whole blocks, so the padding has to reveal the loss. Cutting four letters leaves 102
    // bytes, which the block length reveals.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"whitespace only", " \n", "empty"},
        {"not base64", "this is not base64!", "not Base64"},
        {"padding in the middle", "ab==abcd", "not Base64"},
        {"random bytes", randomBytes, "not Base64"},
        {"truncated at a block end", good.substr(0, 32), "another passphrase or is damaged"},
        {"truncated mid-block", good.substr(0, good.size() - 4), "not whole 8-byte blocks"},
        {"partial block", "QUJD", "not whole 8-byte blocks"},
        {"other passphrase", otherPassphrase, "another passphrase"},
        {"not utf-8", notUtf8, "not UTF-8"},
    };
    for (const Case& c : cases) {
        const SaveCipherResult result = cipher.Decrypt(c.input);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_NE(result.error.find(c.expect), std::string::npos) << c.name << ": " << result.error;
        // A failed result must not carry partly deciphered text.
        EXPECT_TRUE(result.text.empty()) << c.name;
    }
}

}  // namespace
