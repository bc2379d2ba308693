// A name inside a sentence: twenty characters at most, counted as characters, not bytes.
#include "common/name_in_text.h"

#include <gtest/gtest.h>

namespace homerig {
namespace {

TEST(NameInText, TwentyCharactersAtMostNeverCutInsideOne) {
  const std::pair<std::string, std::string> cases[] = {
      {"neo", "neo"},
      {"", ""},
      {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
      {"abcdefghijklmnopqrstu", "abcdefghijklmnopqrs…"},
      {std::string(64, 'x'), std::string(19, 'x') + "…"},
      // Twenty Cyrillic letters are forty bytes and still fit; the 21st cuts at a letter.
      {"жжжжжжжжжжжжжжжжжжжж", "жжжжжжжжжжжжжжжжжжжж"},
      {"жжжжжжжжжжжжжжжжжжжжж", "жжжжжжжжжжжжжжжжжжж…"},
      {"₿₿₿₿₿₿₿₿₿₿₿₿₿₿₿₿₿₿₿₿₿₿",
       "₿₿₿₿₿₿₿₿₿₿₿₿₿₿₿₿₿₿₿…"},
  };
  for (const auto& [name, shown] : cases) EXPECT_EQ(name_in_text(name), shown) << name;
}

}  // namespace
}  // namespace homerig
