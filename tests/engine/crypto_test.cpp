// DES, password check values, record check values and the record cipher.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "engine/frame/crypto.h"

namespace {

using Block = std::array<uint8_t, 8>;

Block FromHex(const char* hex) {
    Block block{};
    for (size_t i = 0; i < 8; ++i)
        block[i] = static_cast<uint8_t>(std::stoul(std::string(hex + 2 * i, 2), nullptr, 16));
    return block;
}

struct DesCase {
    const char* key;
    const char* plain;
    const char* cipher;
};

const DesCase kDesCases[] = {
    {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
    {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
    {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
    {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},
};

TEST(Des, KnownAnswersBothWays) {
    for (const auto& c : kDesCases) {
        DesKeySchedule schedule;
        DesSetKey(schedule, FromHex(c.key).data());
        Block out;
        DesProcessBlock(schedule, out.data(), FromHex(c.plain).data(), 1);
        EXPECT_EQ(out, FromHex(c.cipher)) << c.key << " enciphering " << c.plain;
        DesProcessBlock(schedule, out.data(), FromHex(c.cipher).data(), 0);
        EXPECT_EQ(out, FromHex(c.plain)) << c.key << " deciphering " << c.cipher;
    }
}

Block Check(const char* password) {
    Block out;
    MakePasswordCheck(out.data(), password);
    return out;
}

// The key is the four key words, little-endian, each byte shifted left by
// one (DES ignores the low bit of every key byte); the password is padded
// with zeros to one block.
struct PasswordCase {
    const char* name;
    uint16_t keyWords[4];
    const char* password;
    const char* check;
};

const PasswordCase kPasswordCases[] = {
    // The classic "Now is t" vector under key 0123456789ABCDEF, whose bytes
    // without their parity bits are 00 22 44 66 88 AA CC EE.
    {"ClassicVector", {0x1100, 0x3322, 0x5544, 0x7766}, "Now is t", "3FA40E8A984D4815"},
    // The first variable-plaintext vector of the known-answer tests (key
    // 0101010101010101): a one-character password padded with zeros.
    {"PaddedPassword", {0, 0, 0, 0}, "\x80", "95F8A5E5DD31D900"},
};

TEST(PasswordCheck, IsOneDesBlockOfThePaddedPasswordUnderTheEngineKey) {
    EngineSettings& settings = DbSettings();
    const EngineSettings saved = settings;
    for (const PasswordCase& c : kPasswordCases) {
        std::copy(std::begin(c.keyWords), std::end(c.keyWords), settings.passwordKeyWords);
        EXPECT_EQ(Check(c.password), FromHex(c.check)) << c.name;
    }
    settings = saved;
    // The default key words 5A3C 1E96 C3A5 7B4D give key 78B42C3C4A869AF6;
    // the value was computed with an independent DES implementation.
    EXPECT_EQ(Check("secret"), FromHex("5E4EE271B964BB1E")) << "the default key words";
}

TEST(PasswordCheck, OnlyTheFirstEightCharactersCount) {
    EXPECT_EQ(Check(nullptr), Check(""));
    EXPECT_EQ(Check("abcdefgh"), Check("abcdefghXYZ"));
    EXPECT_NE(Check("abcdefg"), Check("abcdefgh"));
    EXPECT_NE(Check("Secret"), Check("secret"));
    EXPECT_NE(Check(""), Check("a"));
}

TEST(PasswordCheck, FollowsTheKeySettingButNotItsDroppedTopBits) {
    EngineSettings& settings = DbSettings();
    const EngineSettings saved = settings;
    const Block original = Check("pw");
    settings.passwordKeyWords[2] ^= 0x8080;  // the top bit of each byte is shifted out
    EXPECT_EQ(Check("pw"), original);
    settings.passwordKeyWords[2] ^= 0x0101;
    EXPECT_NE(Check("pw"), original);
    settings = saved;
}

struct CrcCase {
    const char* text;
    uint16_t expected;
};

const CrcCase kCrcCases[] = {{"123456789", 0x31C3}, {"abc", 0x9DD6}, {"", 0x0000}, {"A", 0x58E5}};

TEST(RecordCheckValue, IsCrc16Xmodem) {
    for (const auto& c : kCrcCases) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.text);
        EXPECT_EQ(RecordCheckValue(bytes, std::strlen(c.text), 0), c.expected) << c.text;
    }
}

TEST(RecordCheckValue, ContinuesFromAGivenValue) {
    const auto* bytes = reinterpret_cast<const uint8_t*>("123456789");
    EXPECT_EQ(RecordCheckValue(bytes + 4, 5, RecordCheckValue(bytes, 4, 0)), 0x31C3);
    EXPECT_EQ(RecordCheckValue(nullptr, 5, 0x1234), 0x1234);
}

// A slot position whose low byte minus the cipher constant is `chain`.
uint32_t PositionWithChain(uint8_t chain, uint32_t high = 0x1200) {
    return high | static_cast<uint8_t>(chain + DbSettings().cipherConstant);
}

TEST(RecordCipher, ChainsEachByteIntoTheNext) {
    const uint8_t plain[] = {'a', 'b', 'c'};
    uint8_t out[3];
    ASSERT_EQ(RecordCipher(out, plain, 3, PositionWithChain(0), 1), kDbOk);
    EXPECT_EQ(out[0], 0x61);
    EXPECT_EQ(out[1], 0x61 ^ 0x62);
    EXPECT_EQ(out[2], 0x61 ^ 0x62 ^ 0x63);
    ASSERT_EQ(RecordCipher(out, plain, 3, PositionWithChain(0xF0), 1), kDbOk);
    EXPECT_EQ(out[0], 0xF0 ^ 0x61);
}

TEST(RecordCipher, DeciphersBackInPlaceAndDependsOnThePositionsLowByte) {
    std::array<uint8_t, 130> record;
    for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(i * 37 + 11);
    const auto original = record;
    const uint32_t position = 0x0003A41C;

    ASSERT_EQ(RecordCipher(record.data(), record.data(), record.size(), position, 1), kDbOk);
    EXPECT_NE(record, original);
    auto elsewhere = original;
    ASSERT_EQ(RecordCipher(elsewhere.data(), elsewhere.data(), elsewhere.size(), position + 130, 1), kDbOk);
    EXPECT_NE(elsewhere, record);
    auto sameLowByte = original;
    ASSERT_EQ(RecordCipher(sameLowByte.data(), sameLowByte.data(), sameLowByte.size(), position + 0x100, 1),
              kDbOk);
    EXPECT_EQ(sameLowByte, record);

    ASSERT_EQ(RecordCipher(record.data(), record.data(), record.size(), position, 0), kDbOk);
    EXPECT_EQ(record, original);
}

TEST(RecordCipher, UnknownDirectionIsRejectedWithoutWriting) {
    const uint8_t source[2] = {1, 2};
    for (int direction : {-1, 2, 99}) {
        uint8_t target[2] = {7, 7};
        EXPECT_EQ(RecordCipher(target, source, 2, 0, direction), kDbRejected) << direction;
        EXPECT_EQ(target[0], 7);
        EXPECT_EQ(target[1], 7);
    }
}

TEST(RecordCipher, MissingBufferIsAnIllegalParameter) {
    uint8_t buffer[2] = {};
    EXPECT_EQ(RecordCipher(nullptr, buffer, 2, 0, 1), kDbIllegalParameter);
    EXPECT_EQ(RecordCipher(buffer, nullptr, 2, 0, 0), kDbIllegalParameter);
    EXPECT_EQ(RecordCipher(buffer, buffer, 0, 0, 1), kDbOk);
}

}  // namespace
