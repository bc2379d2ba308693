#include "wire/social_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace homerig {
namespace {

TEST(SocialLists, TransfersRoundTripWithAnyCharacterInTheName) {
  const std::vector<TransferNote> notes = {
      {1, 1111111, "Alice", 100},
      {2, 2222222, "a&b=c_d%+ Иван\n", 0},
      {1700000000000000, 3333333, "", 7}};  // numbers past 32 bits: the server's clock
  const std::string text = encode_transfers(notes);
  EXPECT_EQ(text.substr(0, 41), "id=1&from=1111111&name=Alice&dollars=100&");
  const auto back = decode_transfers(text);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), notes.size());
  for (std::size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ((*back)[i].id, notes[i].id);
    EXPECT_EQ((*back)[i].from, notes[i].from);
    EXPECT_EQ((*back)[i].name, notes[i].name);
    EXPECT_EQ((*back)[i].dollars, notes[i].dollars);
  }
  EXPECT_EQ(decode_transfers("")->size(), 0u);
}

TEST(SocialLists, RequestsRoundTrip) {
  const std::vector<RequestNote> notes = {{1111111, "Bob"}, {4444444, ""}};
  const auto back = decode_requests(encode_requests(notes));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 2u);
  EXPECT_EQ((*back)[0].code, 1111111);
  EXPECT_EQ((*back)[0].name, "Bob");
  EXPECT_EQ((*back)[1].code, 4444444);
  EXPECT_EQ((*back)[1].name, "");
}

// A list the game cannot read whole is not read at all: no entry of it may be added.
TEST(SocialLists, AnythingButAWholeListIsRefused) {
  std::string eleven;
  for (int k = 1; k <= 11; ++k)
    eleven +=
        (k > 1 ? "&" : "") + std::string("id=") + std::to_string(k) + "&from=1&name=&dollars=1";
  for (const char* text : {
           "id=1&from=2&name=A",                              // a group cut short
           "id=1&from=2&dollars=5&name=A",                    // out of order
           "id=1&from=2&name=A&dollars=5&id=2",               // a second group cut short
           "id=0&from=2&name=A&dollars=5",                    // numbers start at 1
           "id=1&from=0&name=A&dollars=5",                    // not a player code
           "id=1&from=2&name=A&dollars=-5",                   // a negative amount
           "id=1&from=2&name=A&dollars=+5",                   // not as the server writes numbers
           "id= 1&from=2&name=A&dollars=5",                   //
           "id=01&from=2&name=A&dollars=5",                   //
           "id=1&from=2&name=A&dollars=2147483648",           // past 32 bits
           "id=9223372036854775808&from=2&name=A&dollars=5",  // past 64
           "id=1&from=2&name=%ZZ&dollars=5",                  // a broken escape
           "false",                                           // a reply of another kind
       }) {
    EXPECT_FALSE(decode_transfers(text)) << text;
  }
  EXPECT_FALSE(decode_transfers(eleven)) << "more entries than a reply may hold";
  for (const char* text :
       {"code=1", "code=1&name=A&code=2", "name=A&code=1", "code=-1&name=A", "code=x&name=A",
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one body of six entries, two lines
        "code=1&name=a&code=2&name=b&code=3&name=c&code=4&"
        "name=d&code=5&name=e&code=6&name=f"}) {
    EXPECT_FALSE(decode_requests(text)) << text;
  }
}

TEST(SocialLists, CompetitionRoundTripsAndNoneIsEmpty) {
  const CompetitionNote note{7, 1, 86400, 2, "0,5", 3, 1111111, "A&B=C Иван"};
  const std::string text = encode_competition(note);
  EXPECT_EQ(text.substr(0, 34), "id=7&kind=1&left=86400&place=2&sco");
  const auto back = decode_competition(text);
  ASSERT_TRUE(back);
  ASSERT_TRUE(*back);
  EXPECT_EQ((*back)->id, 7);
  EXPECT_EQ((*back)->kind, 1);
  EXPECT_EQ((*back)->left, 86400);
  EXPECT_EQ((*back)->place, 2);
  EXPECT_EQ((*back)->score, "0,5");
  EXPECT_EQ((*back)->players, 3);
  EXPECT_EQ((*back)->from, 1111111);
  EXPECT_EQ((*back)->name, "A&B=C Иван");
  EXPECT_EQ(encode_competition(std::nullopt), "");
  const auto none = decode_competition("");
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
}

TEST(SocialLists, ACompetitionReplyIsReadWholeOrNotAtAll) {
  const std::string good = "id=7&kind=1&left=0&place=2&score=5&players=3&from=1111111&name=A";
  ASSERT_TRUE(decode_competition(good));
  for (const char* text : {
           "id=7&kind=2&left=0&place=2&score=5&players=3&from=1111111&name=A",   // no such kind
           "id=0&kind=1&left=0&place=2&score=5&players=3&from=1111111&name=A",   // ids from 1
           "id=7&kind=1&left=-1&place=2&score=5&players=3&from=1111111&name=A",  // time gone by
           "id=7&kind=1&left=0&place=0&score=5&players=3&from=1111111&name=A",   // places from 1
           "id=7&kind=1&left=0&place=2&score=5&players=0&from=1111111&name=A",   //
           "id=7&kind=1&left=0&place=2&score=5&players=3&from=0&name=A",         // not a code
           "id=7&kind=1&place=2&left=0&score=5&players=3&from=1111111&name=A",   // out of order
           "id=7&kind=1&left=0&place=2&score=5&players=3&from=1111111",          // cut short
           "id=7&kind=1&left=0&place=2&score=5&players=3&from=1111111&name=A&id=8",
           "false",
       }) {
    EXPECT_FALSE(decode_competition(text)) << text;
  }
  // Two whole entries are more than one competition.
  EXPECT_FALSE(decode_competition(good + "&" + good));
}

}  // namespace
}  // namespace homerig
