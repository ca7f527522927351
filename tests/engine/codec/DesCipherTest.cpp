/*
 * Pins DES in CBC mode to a known ciphertext under a fixed key and IV, then covers padding,
 * refusals and hex IV parsing. The last test hands our output to the openssl command, so a mistake
 * made alike in encryption and decryption would still show.
 */
#include "engine/codec/DesCipher.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/codec/Base64.h"

namespace engine {
namespace {

const DesKey kKey{0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
const DesIv kIv{0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10};
const char* kText = "Hello, w\xc3\xb6rld \xe2\x80\x94 \xe4\xbd\xa0\xe5\xa5\xbd";
const char* kCipherBase64 = "zDW1AR3xmVWvAs4Uvr11jH+xH+XJBQ8gCFXFZNIaE8E=";

TEST(DesCipherTest, MatchesTheCheckVector) {
    ASSERT_TRUE(DesCipherAvailable());
    auto enc = DesCbcEncrypt(kText, kKey, kIv);
    ASSERT_TRUE(enc);
    EXPECT_EQ(Base64Encode(*enc), kCipherBase64);
    auto dec = DesCbcDecrypt(*Base64Decode(kCipherBase64), kKey, kIv);
    ASSERT_TRUE(dec);
    EXPECT_EQ(*dec, kText);
}

TEST(DesCipherTest, PadsEveryLengthToWholeBlocks) {
    for (size_t n : {0u, 1u, 7u, 8u, 9u, 64u}) {
        std::string plain(n, 'x');
        auto enc = DesCbcEncrypt(plain, kKey, kIv);
        ASSERT_TRUE(enc);
        // Padding is added even to whole blocks: 7 bytes grow to 8, 8 bytes to 16, and empty input
        // to 8.
        EXPECT_EQ(enc->size(), (n / 8 + 1) * 8) << n;
        EXPECT_EQ(DesCbcDecrypt(*enc, kKey, kIv), plain) << n;
    }
}

TEST(DesCipherTest, RejectsWrongKeyDamageAndOddLengths) {
    auto enc = *DesCbcEncrypt(std::string(40, 'a'), kKey, kIv);
    DesKey other = kKey;
    other[0] ^= 0x10;  // DES ignores the lowest bit of each key byte
    EXPECT_FALSE(DesCbcDecrypt(enc, other, kIv));
    std::string damaged = enc;
    // Changing the last ciphertext byte garbles the whole final block, so its padding no longer
    // checks out. Key, IV and text are fixed, which makes the outcome the same on every run.
    damaged.back() ^= 0x5a;
    EXPECT_FALSE(DesCbcDecrypt(damaged, kKey, kIv));
    // Forty bytes encrypt to 48; cutting three leaves 45, not a multiple of the 8-byte block.
    EXPECT_FALSE(DesCbcDecrypt(enc.substr(0, enc.size() - 3), kKey, kIv));
    EXPECT_FALSE(DesCbcDecrypt("", kKey, kIv));
}

TEST(DesCipherTest, ParsesHexIv) {
    EXPECT_EQ(ParseHex8("fedcba9876543210"), kIv);
    EXPECT_EQ(ParseHex8("FEDCBA9876543210"), kIv);
    EXPECT_FALSE(ParseHex8("fedcba987654321"));
    EXPECT_FALSE(ParseHex8("fedcba987654321g"));
}

// The command-line tool is the independent reference for the file layers.
TEST(DesCipherTest, OpensslCommandDecryptsOurOutput) {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl binary not installed";
    // The process id keeps test runs going on at the same time out of each other's files.
    auto dir = std::filesystem::temp_directory_path() / ("qr_des_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string plain = std::string("{\"CurrentLevel\":\"3\", \"k\":\"") + kText + "\"}";
    {
        // The enclosing braces close the stream, so the text is on disk before openssl reads it.
        std::ofstream f(dir / "in.b64", std::ios::binary);
        f << Base64Encode(*DesCbcEncrypt(plain, kKey, kIv));
    }
    // OpenSSL 3 keeps single DES in its legacy provider, and naming one provider stops the default
    // from loading by itself, so both are listed. The hex key and IV repeat kKey and kIv and must
    // change with them.
    std::string cmd = "openssl enc -d -des-cbc -provider legacy -provider default -K 0123456789abcdef"
                      " -iv fedcba9876543210 -base64 -A -in '" + (dir / "in.b64").string() + "' -out '" +
                      (dir / "out.txt").string() + "' 2>&1";
    int rc = std::system(cmd.c_str());
    ASSERT_EQ(rc, 0) << cmd;
    std::ifstream out(dir / "out.txt", std::ios::binary);
    std::string got((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, plain);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
