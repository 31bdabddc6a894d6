/*
 * Tests the text helpers: decoding UTF-8 and UTF-16 one code point at a time, converting between
 * UTF-8, UTF-16 and the ANSI code page, and cutting UTF-8 only between characters. It also covers
 * the display and escaped forms of names that may not be valid text. DecodeAll drives a decoder
 * over a whole string, so each test compares a full list of code points, with -1 for each rejected
 * unit.
 */
#include "common/text_encoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace lumaveil::text {
namespace {

// What NextFromUtf8 or NextFromUtf16 makes of a whole text: each code point, or -1 for a unit
// it rejects.
template <typename Char>
std::vector<long> DecodeAll(std::basic_string_view<Char> text) {
  std::vector<long> out;
  // The loop never advances pos itself. It relies on every decoder call moving pos forward, by a
  // single unit when it rejects one.
  for (std::size_t pos = 0; pos < text.size();) {
    std::optional<char32_t> cp;
    if constexpr (sizeof(Char) == 1) {
      cp = NextFromUtf8(text, pos);
    } else {
      cp = NextFromUtf16(text, pos);
    }
    out.push_back(cp ? static_cast<long>(*cp) : -1);
  }
  return out;
}
std::vector<long> DecodeAll(std::string_view text) { return DecodeAll<char>(text); }
std::vector<long> DecodeAll(const std::wstring& text) { return DecodeAll<wchar_t>(text); }

// Lets a test give raw code units as plain numbers, lone surrogates included.
std::wstring Units(std::initializer_list<unsigned> units) {
  std::wstring text;
  for (unsigned unit : units) text += static_cast<wchar_t>(unit);
  return text;
}

using Points = std::vector<long>;

TEST(TextEncoding, Utf8DecodingRejectsEveryMalformedByteOnItsOwn) {
  // Valid sequences of one to four bytes each decode to a single code point.
  EXPECT_EQ(DecodeAll("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
            (Points{'a', 0xE9, 0x20AC, 0x1F600}));
  EXPECT_EQ(DecodeAll("\x80x"), (Points{-1, 'x'}));                    // stray continuation
  EXPECT_EQ(DecodeAll("\xC3x"), (Points{-1, 'x'}));                    // continuation missing
  EXPECT_EQ(DecodeAll("\xE2\x82"), (Points{-1, -1}));                  // cut off at the end
  EXPECT_EQ(DecodeAll("\xC0\xAF"), (Points{-1, -1}));                  // overlong "/"
  EXPECT_EQ(DecodeAll("\xE0\x80\xAF"), (Points{-1, -1, -1}));          // overlong, three bytes
  EXPECT_EQ(DecodeAll("\xED\xA0\x80"), (Points{-1, -1, -1}));          // a surrogate
  EXPECT_EQ(DecodeAll("\xF4\x90\x80\x80"), (Points{-1, -1, -1, -1}));  // past U+10FFFF
  // A five-byte lead, which UTF-8 has no place for, and its four continuations are each rejected
  // on their own.
  EXPECT_EQ(DecodeAll("\xF8\x88\x80\x80\x80"), (Points{-1, -1, -1, -1, -1}));
  // An embedded NUL decodes as code point 0 rather than ending the text.
  EXPECT_EQ(DecodeAll(std::string_view("\0", 1)), (Points{0}));
  EXPECT_TRUE(IsValidUtf8("caf\xC3\xA9"));
  EXPECT_FALSE(IsValidUtf8("caf\xE9"));
}

TEST(TextEncoding, Utf16DecodingPairsSurrogatesAndRejectsLoneOnes) {
  EXPECT_EQ(DecodeAll(Units({'a', 0xD83D, 0xDE00, 0xFFFD})), (Points{'a', 0x1F600, 0xFFFD}));
  EXPECT_EQ(DecodeAll(Units({0xD83D, 'x'})), (Points{-1, 'x'}));
  // A low surrogate before a high one pairs with nothing, so both are rejected.
  EXPECT_EQ(DecodeAll(Units({0xDE00, 0xD83D})), (Points{-1, -1}));
  EXPECT_EQ(DecodeAll(Units({'x', 0xD800})), (Points{'x', -1}));
  EXPECT_TRUE(IsValidUtf16(Units({0xDBFF, 0xDFFF})));
  EXPECT_FALSE(IsValidUtf16(Units({'a', 0xDC00, 'b'})));
}

TEST(TextEncoding, EveryCodePointSurvivesBothEncodings) {
  // The list holds each boundary where the UTF-8 length changes (0x7F/0x80, 0x7FF/0x800,
  // 0xFFFF/0x10000), the code points just outside the surrogate range, and the last code point.
  for (char32_t cp : {0x0u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xD7FFu, 0xE000u, 0xFFFFu, 0x10000u,
                      0x10FFFFu}) {
    SCOPED_TRACE(static_cast<std::uint32_t>(cp));
    std::string utf8;
    AppendUtf8(utf8, cp);
    std::size_t pos = 0;
    EXPECT_EQ(NextFromUtf8(utf8, pos), cp);
    // The decoder must consume exactly the bytes AppendUtf8 wrote for one code point.
    EXPECT_EQ(pos, utf8.size());

    std::wstring utf16;
    AppendUtf16(utf16, cp);
    // Code points from 0x10000 up need a surrogate pair.
    EXPECT_EQ(utf16.size(), cp < 0x10000 ? 1u : 2u);
    pos = 0;
    EXPECT_EQ(NextFromUtf16(utf16, pos), cp);
    EXPECT_EQ(Utf8ToUtf16(utf8), utf16);
  }
}

TEST(TextEncoding, Utf8ToUtf16RefusesInvalidText) {
  EXPECT_EQ(Utf8ToUtf16(""), std::wstring());
  EXPECT_EQ(Utf8ToUtf16("C:\\\xD0\x96"), Units({'C', ':', '\\', 0x416}));
  EXPECT_EQ(Utf8ToUtf16("C:\\caf\xE9"), std::nullopt);
  EXPECT_EQ(Utf8ToUtf16("\xED\xB0\x80"), std::nullopt);
}

TEST(TextEncoding, Utf8ToUtf16OrEmptyGivesNothingRatherThanHalfALine) {
  EXPECT_EQ(Utf8ToUtf16OrEmpty("C:\\\xD0\x96"), Units({'C', ':', '\\', 0x416}));
  EXPECT_EQ(Utf8ToUtf16OrEmpty("C:\\caf\xE9 and more"), std::wstring());
}

// "a", "é" (2 bytes), "日" (3 bytes), "😀" (4 bytes): cuts at every byte position.
TEST(TextEncoding, CutsFallBetweenCharactersWhereverTheyAreAsked) {
  const std::string text = "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80";
  // before[pos] is where Utf8CutBefore moves pos back to, and after[pos] is where Utf8CutAfter
  // moves it on to. For pos 4, inside the three-byte character at 3..5, they give 3 and 6. Pos 11,
  // past the end, comes back unchanged from both.
  const std::size_t before[] = {0, 1, 1, 3, 3, 3, 6, 6, 6, 6, 10, 11};
  const std::size_t after[] = {0, 1, 3, 3, 6, 6, 6, 10, 10, 10, 10, 11};
  for (std::size_t pos = 0; pos <= text.size() + 1; ++pos) {
    EXPECT_EQ(Utf8CutBefore(text, pos), before[pos]) << pos;
    EXPECT_EQ(Utf8CutAfter(text, pos), after[pos]) << pos;
  }
  EXPECT_EQ(Utf8CharacterCount(text), 4u);
}

TEST(TextEncoding, CutsStopAtTheEndsOfBrokenText) {
  // Nothing but continuation bytes: back to the start, on to the end, no character.
  const std::string stray = "\x80\xBF\x80";
  // With no lead byte anywhere, cutting before goes back to 0 and cutting after goes on to the
  // end, 3.
  EXPECT_EQ(Utf8CutBefore(stray, 2), 0u);
  EXPECT_EQ(Utf8CutAfter(stray, 1), 3u);
  EXPECT_EQ(Utf8CharacterCount(stray), 0u);
  // A lead byte without its continuation counts as one character, as it shows as one.
  EXPECT_EQ(Utf8CharacterCount("x\xE6y"), 3u);
  EXPECT_EQ(Utf8CutBefore("", 0), 0u);
  EXPECT_EQ(Utf8CutAfter("", 0), 0u);
}

TEST(TextEncoding, DisplayTextShowsWhatIsNotACharacterAsReplacement) {
  // Each byte that starts no valid character, the stray one and the lone lead at the end, becomes
  // U+FFFD, written as its three UTF-8 bytes.
  EXPECT_EQ(DisplayText("odd\xFF" "name\xC3"), "odd\xEF\xBF\xBDname\xEF\xBF\xBD");
  EXPECT_EQ(DisplayText("\xE6\x97\xA5 \t"), "\xE6\x97\xA5 \t");
  // UTF-16 input gives UTF-8 output. The lone high surrogate is replaced, while the pair after 'x'
  // decodes whole.
  EXPECT_EQ(DisplayText(Units({'h', 0xD800, 'x', 0xD83D, 0xDE00})),
            "h\xEF\xBF\xBDx\xF0\x9F\x98\x80");
}

TEST(TextEncoding, EscapedTextKeepsEveryNameOnOneReadableLine) {
  // Bytes invalid as UTF-8 and ASCII control characters become lowercase hex escapes. Newline, tab
  // and carriage return take their short forms.
  EXPECT_EQ(EscapedText("caf\xE9\n\t\r\x01\x7F" "end"), "caf\\xe9\\n\\t\\r\\x01\\x7fend");
  // A C1 control is valid UTF-8 but is escaped by its code point, while a printable two-byte
  // character stays as it is.
  EXPECT_EQ(EscapedText("c1\xC2\x85" "\xC3\xA9"), "c1\\u0085\xC3\xA9");
  // A lone surrogate in UTF-16 is escaped by its unit value.
  EXPECT_EQ(EscapedText(Units({'h', 0xDBFF, 0x0A})), "h\\udbff\\n");
}

TEST(TextEncoding, AnsiCodePointsBothWays) {
  EXPECT_EQ(Utf8ToAnsi("Searching.."), "Searching..");
  EXPECT_EQ(Utf8ToAnsi("\xC3\x84\xE2\x82\xAC\xE2\x80\x94x"), "\xC4\x80\x97x");
  // A character the code page cannot hold becomes one "?", however many bytes it took.
  EXPECT_EQ(Utf8ToAnsi("\xE4\xB8\xAD\xF0\x9F\x98\x80"), "??");  // not in the code page
  EXPECT_EQ(Utf8ToAnsi("a\xFF\xC3"), "a??");                    // broken sequences
  EXPECT_EQ(Utf8ToAnsi("\xC0\xAF"), "??");                      // overlong form
  // The five bytes the code page leaves undefined stand for the C1 controls of their number.
  EXPECT_EQ(AnsiToUtf8("\x80\x81\x9F\xA0\xFF"), "\xE2\x82\xAC\xC2\x81\xC5\xB8\xC2\xA0\xC3\xBF");
  // Every byte but 0 maps to a code point and back to itself, so ANSI text survives a round trip
  // through UTF-8.
  for (int byte = 1; byte < 256; ++byte) {
    const std::string ansi(1, static_cast<char>(byte));
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(ansi)), ansi) << byte;
  }
}

}  // namespace
}  // namespace lumaveil::text
