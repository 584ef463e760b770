#include "text/cp1251.h"

#include <gtest/gtest.h>

#include <optional>

#ifdef _WIN32
#include <windows.h>
#else
#include <QByteArray>
#include <QStringDecoder>
#endif

#include <type_traits>

namespace pelicon::text {
namespace {

// An independent converter of code page 1251: the system's own on Windows, the toolkit's elsewhere.
// One byte decoded into one UTF-16 unit; nothing when it cannot.
#ifdef _WIN32
class ReferenceDecoder {
 public:
  bool valid() const { return IsValidCodePage(1251) != 0; }
  std::optional<char16_t> Decode(char byte) const {
    wchar_t unit[2] = {};
    if (MultiByteToWideChar(1251, 0, &byte, 1, unit, 2) != 1) return std::nullopt;
    return static_cast<char16_t>(unit[0]);
  }
};
#else
class ReferenceDecoder {
 public:
  bool valid() const { return decoder_.isValid(); }
  std::optional<char16_t> Decode(char byte) const {
    const QString text = decoder_.decode(QByteArray(&byte, 1));
    if (text.size() != 1) return std::nullopt;
    return text.front().unicode();
  }

 private:
  mutable QStringDecoder decoder_{"windows-1251"};
};
#endif

// The conversion table agrees with an independent code page 1251 converter for every byte.
TEST(Cp1251Test, EveryByteDecodesLikeAnIndependentConverter) {
  const ReferenceDecoder reference;
  ASSERT_TRUE(reference.valid());
  for (int byte = 0; byte < 256; ++byte) {
    const std::optional<char16_t> expected = reference.Decode(static_cast<char>(byte));
    ASSERT_TRUE(expected.has_value()) << byte;
    const char32_t ours = DecodeByte(static_cast<unsigned char>(byte));
    if (byte == 0x98) {
      // The code page has no character here; the converters name it in their own ways.
      EXPECT_TRUE(ours == 0xFFFD) << byte;
      continue;
    }
    EXPECT_EQ(static_cast<char32_t>(*expected), ours) << "byte " << byte;
  }
}

TEST(Cp1251Test, EveryCharacterEncodesBackToItsByte) {
  for (int byte = 0; byte < 256; ++byte) {
    if (byte == 0x98) continue;
    const auto cp = DecodeByte(static_cast<unsigned char>(byte));
    const auto back = EncodeChar(cp);
    ASSERT_TRUE(back.has_value()) << byte;
    EXPECT_EQ(*back, byte);
  }
}

TEST(Cp1251Test, RoundTripOfRussianText) {
  const std::string utf8 = "Установка параметров GSM 1.6 ёЁ№";
  const EncodeResult encoded = Utf8ToCp1251(utf8);
  EXPECT_FALSE(encoded.unencodable.has_value());
  EXPECT_EQ(encoded.bytes.size(), 32u);
  EXPECT_EQ(static_cast<unsigned char>(encoded.bytes.bytes()[0]), 0xD3);  // У
  EXPECT_EQ(Cp1251ToUtf8(encoded.bytes), utf8);
}

TEST(Cp1251Test, ReportsTheFirstCharacterWithoutAByte) {
  const EncodeResult encoded = Utf8ToCp1251("ab\xE4\xB8\xAD" "c\xF0\x9F\x98\x80");  // ab中c😀
  ASSERT_TRUE(encoded.unencodable.has_value());
  EXPECT_EQ(*encoded.unencodable, U'中');
  EXPECT_EQ(encoded.unencodable_at, 2u);
  EXPECT_EQ(encoded.bytes, Cp1251String("abc"));
}

TEST(Cp1251Test, MalformedUtf8IsUnencodable) {
  const EncodeResult encoded = Utf8ToCp1251("a\xC3");
  ASSERT_TRUE(encoded.unencodable.has_value());
  EXPECT_EQ(*encoded.unencodable, 0xFFFDu);
}

TEST(Cp1251Test, NulAndHighBytesSurviveBothWays) {
  const Cp1251String bytes(std::string("\x00\xFF\x80", 3));
  EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(bytes)).bytes, bytes);
}

// UTF-8 and code page 1251 texts are not interchangeable: the compiler tells them apart.
static_assert(!std::is_convertible_v<std::string, Cp1251String>);
static_assert(!std::is_convertible_v<const char*, Cp1251String>);
static_assert(!std::is_convertible_v<Cp1251String, std::string>);
static_assert(!std::is_convertible_v<Cp1251String, std::string_view>);
static_assert(!std::is_invocable_v<decltype(&Cp1251ToUtf8), std::string>);

TEST(Cp1251Test, TextsJoinAndCompareByTheirBytes) {
  Cp1251String text = Cp1251("Файл ") + Cp1251String("a.qvt");
  text += Cp1251(" открыт");
  EXPECT_EQ(Cp1251ToUtf8(text), "Файл a.qvt открыт");
  EXPECT_LT(Cp1251String("A"), Cp1251String("\xC0"));  // А sorts after every ASCII letter
  text.resize(4, ' ');
  EXPECT_EQ(text, Cp1251("Файл"));
}

}  // namespace
}  // namespace pelicon::text
