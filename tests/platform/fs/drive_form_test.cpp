#include "platform/fs/drive_form.h"

#include <gtest/gtest.h>

#include <string>

namespace lumaveil::fs {
namespace {

// What a head parses to, as text: "C abs", "D rel" or "none".
template <typename Text>
std::string Parsed(const Text& text) {
  const std::optional<DriveHead> head = ParseDriveHead(text);
  if (!head) return "none";
  return std::string(1, head->letter) + (head->absolute ? " abs" : " rel");
}

struct Case {
  std::string text;
  const char* expected;
};

TEST(DriveHead, ReadsEveryFormADriveTakesAndNothingElse) {
  const Case cases[] = {
      {"C:", "C abs"},           {"c:", "C abs"},
      {"C:\\", "C abs"},         {"z:/DCIM", "Z abs"},
      {"A:\\x", "A abs"},        {"C:docs", "C rel"},
      {"", "none"},              {"C", "none"},
      {":", "none"},             {":\\", "none"},
      {"1:\\", "none"},          {"@:\\", "none"},  // the neighbours of A-Z and a-z
      {"[:\\", "none"},          {"`:\\", "none"},
      {"{:\\", "none"},          {"CC:\\", "none"},
      {" C:\\", "none"},         {"\\\\?\\C:\\", "none"},
      {"\\\\server\\share", "none"},
      {"/etc", "none"},
      {"\xC3\x89:\\", "none"},   // "É:" in UTF-8
      {"\xC3:\\", "none"},       // a lone lead byte
      {std::string("C\0:", 3), "none"},
      {std::string("C:\0", 3), "C rel"},  // a NUL is no separator
  };
  for (const Case& c : cases) EXPECT_EQ(Parsed(std::string_view(c.text)), c.expected) << c.text;
}

TEST(DriveHead, WideUnitsAreComparedBeforeTheyAreNarrowed) {
  EXPECT_EQ(Parsed(std::wstring_view(L"d:\\Photos")), "D abs");
  EXPECT_EQ(Parsed(std::wstring_view(L"D:Photos")), "D rel");
  // U+0141 and U+0163 end in the bytes of 'A' and 'c'; U+FF23 is a full-width C.
  for (const wchar_t* text : {L"\u0141:\\", L"\u0163:\\", L"\uFF23:\\", L"C\uFF1A\\"}) {
    EXPECT_EQ(Parsed(std::wstring_view(text)), "none");
  }
}

TEST(DriveHead, SeparatorsAreBothSlashesOnly) {
  EXPECT_TRUE(IsDriveFormSeparator(U'\\'));
  EXPECT_TRUE(IsDriveFormSeparator(U'/'));
  EXPECT_FALSE(IsDriveFormSeparator(U':'));
  EXPECT_FALSE(IsDriveFormSeparator(U'\u2215'));  // division slash
  EXPECT_FALSE(IsDriveFormSeparator(U'\uFF3C'));  // full-width backslash
}

}  // namespace
}  // namespace lumaveil::fs
