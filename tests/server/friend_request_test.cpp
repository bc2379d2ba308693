// Friend requests: asked by name or code, accepted or declined by the other; every outcome but
// "sent" and "accepted" changes nothing.
#include "server_fixture.h"
#include "storage_backends.h"
#include "wire/social_lists.h"

namespace homerig {
namespace {

// Drives the friend endpoints as the game would, through helpers that each take an install and the
// code of the player it belongs to. SetUp() runs before each test and makes no friendships, so a
// test starts with four strangers and builds just the relations it is about. The pairs a and
// 1111111, b and 2222222, c and 3333333, d and 4444444 belong together; a code sent from another's
// install is answered 403.
class FriendRequests : public ServerTest {
 protected:
  void SetUp() override {
    make_player(1111111, "a", "Alice");
    make_player(2222222, "b", "Bob");
    make_player(3333333, "c", "Carol");
    make_player(4444444, "d");  // no name: found by code only
  }
  // The typed text goes into the form as it stands, so a name with a space or an ampersand would
  // have to be passed already urlencoded.
  std::string ask(const std::string& install, int code, const std::string& typed) {
    return ok("/Friend_Request.php", "code=" + std::to_string(code) + "&friend=" + typed, install);
  }
  // The asker is given by code alone here; a name in that field is malformed and answered 400.
  std::string answer(const std::string& install, int code, int asker, bool accept) {
    return ok("/Friend_Answer.php",
              "code=" + std::to_string(code) + "&friend=" + std::to_string(asker) +
                  "&accept=" + (accept ? "1" : "0"),
              install);
  }
  // A reply that does not decode fails the test but still yields an empty list, so the caller can
  // go on without reading an empty optional.
  std::vector<RequestNote> incoming(const std::string& install, int code) {
    const auto notes =
        decode_requests(ok("/Friend_Requests.php", "code=" + std::to_string(code), install));
    EXPECT_TRUE(notes.has_value());
    return notes.value_or(std::vector<RequestNote>{});
  }
  // Unlike incoming(), reading has an effect: a decline is told once and a second call no longer
  // returns it. Keep the result when several checks need it.
  std::vector<RequestNote> declines(const std::string& install, int code) {
    const auto notes =
        decode_requests(ok("/Friend_Declines.php", "code=" + std::to_string(code), install));
    EXPECT_TRUE(notes.has_value());
    return notes.value_or(std::vector<RequestNote>{});
  }
  std::vector<std::string> slots(const std::string& install, int code) {
    std::vector<std::string> out;
    // Asks for slot 0, 1, 2 and on until the reply is false, so with two friends the third request
    // ends it. A friend beyond an empty slot would not be listed.
    for (int slot = 0;; ++slot) {
      const auto other =
          ok("/friends_list.php", "code=" + std::to_string(code) + "&num=" + std::to_string(slot),
             install);
      if (other == "false") return out;
      out.push_back(other);
    }
  }
  // `count` new players, codes first, first + 1, ..., made friends of `code` by the operator.
  void give_friends(int code, int first, int count) {
    // Goes through the operator's verb because that one is not held to five friends and needs no
    // answer from the other side. Code ranges used in one test must not overlap, as each code is
    // made into a new player.
    for (int other = first; other < first + count; ++other) {
      make_player(other, "f" + std::to_string(other));
      admin({"friend", "add", std::to_string(code), std::to_string(other)});
    }
  }
};

TEST_P(FriendRequests, AskedByNameOrCodeListedWithNamesThenAccepted) {
  EXPECT_EQ(ask("a", 1111111, "Bob"), "sent");
  EXPECT_EQ(ask("d", 4444444, "2222222"), "sent");
  const auto notes = incoming("b", 2222222);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].code, 1111111);
  EXPECT_EQ(notes[0].name, "Alice");
  EXPECT_EQ(notes[1].code, 4444444);
  EXPECT_EQ(notes[1].name, "");
  EXPECT_EQ(slots("b", 2222222), std::vector<std::string>{}) << "not friends before the answer";

  // The later request is accepted first, so the slots checked below can tell the order of
  // accepting from the order of asking.
  EXPECT_EQ(answer("b", 2222222, 4444444, true), "accepted");
  EXPECT_EQ(answer("b", 2222222, 1111111, true), "accepted");
  // Both ways, each at its next free slot, in the order accepted.
  EXPECT_EQ(slots("b", 2222222), (std::vector<std::string>{"4444444", "1111111"}));
  EXPECT_EQ(slots("a", 1111111), (std::vector<std::string>{"2222222"}));
  EXPECT_EQ(slots("d", 4444444), (std::vector<std::string>{"2222222"}));
  EXPECT_TRUE(incoming("b", 2222222).empty());
  // Friends now: dollars may go.
  ok("/Get_Money_Bit.php", "code=1111111&balance=50&bitcoin=1", "a");
  EXPECT_EQ(ok("/Send_money.php", "code=2222222&dollars=5", "a"), "1");
}

// The asker hears of a decline once, with the decliner's name; nobody else hears of it.
TEST_P(FriendRequests, ADeclineIsToldToTheAskerOnce) {
  ask("a", 1111111, "Bob");
  ask("a", 1111111, "Carol");
  ask("d", 4444444, "Bob");
  EXPECT_TRUE(declines("a", 1111111).empty());
  // Carol declines first although Bob was asked first, so the list below shows that declines come
  // in the order they were made.
  answer("c", 3333333, 1111111, false);
  answer("b", 2222222, 1111111, false);
  answer("b", 2222222, 4444444, true);
  const auto told = declines("a", 1111111);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].code, 3333333);
  EXPECT_EQ(told[0].name, "Carol");
  EXPECT_EQ(told[1].code, 2222222);
  EXPECT_EQ(told[1].name, "Bob");
  EXPECT_TRUE(declines("a", 1111111).empty());
  EXPECT_TRUE(declines("d", 4444444).empty());  // accepted: nothing to tell
  EXPECT_EQ(post("/Friend_Declines.php", "code=1111111", "b").status, 403);
  // Asked again after the decline, the request waits as any other.
  EXPECT_EQ(ask("a", 1111111, "Bob"), "sent");
}

TEST_P(FriendRequests, DeclineRemovesTheRequestAndMakesNoFriendship) {
  ask("a", 1111111, "Bob");
  EXPECT_EQ(answer("b", 2222222, 1111111, false), "declined");
  EXPECT_TRUE(incoming("b", 2222222).empty());
  EXPECT_EQ(slots("a", 1111111), std::vector<std::string>{});
  // The decline used the request up, so a change of mind finds nothing to accept and makes no
  // friendship.
  EXPECT_EQ(answer("b", 2222222, 1111111, true), "none");
  EXPECT_EQ(ask("a", 1111111, "Bob"), "sent") << "asking again after a decline";
}

TEST_P(FriendRequests, AskingBackAcceptsTheWaitingRequest) {
  ask("a", 1111111, "Bob");
  // Two players who ask each other are friends at once: the second request acts as the answer to
  // the first, and neither is left with a request waiting.
  EXPECT_EQ(ask("b", 2222222, "Alice"), "accepted");
  EXPECT_EQ(slots("a", 1111111), (std::vector<std::string>{"2222222"}));
  EXPECT_TRUE(incoming("a", 1111111).empty());
  EXPECT_TRUE(incoming("b", 2222222).empty());
}

TEST_P(FriendRequests, RefusedRequestsAnswerAWordAndChangeNothing) {
  // One request waiting and one friendship made give the replies twice and already something to
  // meet. The dump is taken after both, so it covers the refused requests alone.
  ask("a", 1111111, "Bob");
  admin({"friend", "add", "1111111", "3333333"});
  struct Case {
    const char* install;
    int code;
    const char* typed;
    const char* reply;
  };
  const std::string before = dump_of(*storage_);
  for (const Case& k : {
           Case{"a", 1111111, "Alice", "self"},
           Case{"a", 1111111, "1111111", "self"},
           Case{"a", 1111111, "Nobody", "unknown"},
           Case{"a", 1111111, "9999999", "unknown"},
           Case{"a", 1111111, "", "unknown"},
           Case{"a", 1111111, "bob", "twice"},  // one name in any case
           Case{"a", 1111111, "Bob", "twice"},
           Case{"a", 1111111, "2222222", "twice"},
           Case{"a", 1111111, "Carol", "already"},
           Case{"c", 3333333, "1111111", "already"},
       }) {
    EXPECT_EQ(ask(k.install, k.code, k.typed), k.reply) << k.code << " asks " << k.typed;
  }
  // One comparison for the whole table. If it fails, any of the cases may be the one that wrote.
  EXPECT_EQ(dump_of(*storage_), before);
}

TEST_P(FriendRequests, FiveFriendsAtMostEachSideByRequest) {
  give_friends(1111111, 5100001, 5);
  give_friends(3333333, 5300001, 5);
  // Has to be asked before Bob is filled up below, or it would be refused and there would be
  // nothing for him to answer.
  ask("d", 4444444, "Bob");  // waits for Bob while Bob has room
  const std::string before = dump_of(*storage_);
  // The word depends on which side has no room: full is the player making the request, friend_full
  // the other one. 1111111 has five friends and hears full; 2222222 has none, but Carol has five.
  EXPECT_EQ(ask("a", 1111111, "Bob"), "full");
  EXPECT_EQ(ask("b", 2222222, "Carol"), "friend_full");
  EXPECT_EQ(dump_of(*storage_), before);

  // A full side keeps the request it cannot accept yet; a freed slot lets it through.
  give_friends(2222222, 5200001, 5);
  // With five friends a sixth is refused. Removing one leaves four, and the same request, still
  // waiting, then brings Bob back to five.
  EXPECT_EQ(answer("b", 2222222, 4444444, true), "full");
  EXPECT_EQ(incoming("b", 2222222).size(), 1u);
  admin({"friend", "remove", "2222222", "5200001"});
  EXPECT_EQ(answer("b", 2222222, 4444444, true), "accepted");
  // The operator's verb is not bound by five.
  admin({"friend", "add", "1111111", "2222222"});
  EXPECT_EQ(slots("a", 1111111).size(), 6u);
}

TEST_P(FriendRequests, TheAskerBeingFullKeepsTheRequest) {
  ask("d", 4444444, "Bob");
  give_friends(4444444, 5400001, 5);
  // When answering, the words are seen from the one who answers: Bob has room and the asker does
  // not, so he hears friend_full. The request was made before the asker's slots were filled.
  EXPECT_EQ(answer("b", 2222222, 4444444, true), "friend_full");
  EXPECT_EQ(incoming("b", 2222222).size(), 1u);
}

TEST_P(FriendRequests, TenRequestsMayWaitAtOnce) {
  // Ten requests from one asker to ten different players, 6000001 to 6000010. The limit counts
  // what the asker has waiting, so the eleventh is refused although 6000011 has no request at all.
  for (int k = 1; k <= 10; ++k) {
    make_player(6000000 + k, "g" + std::to_string(k));
    EXPECT_EQ(ask("a", 1111111, std::to_string(6000000 + k)), "sent") << k;
  }
  make_player(6000011, "g11");
  EXPECT_EQ(ask("a", 1111111, "6000011"), "too_many");
  // The list shows the oldest five.
  const auto notes = incoming("g1", 6000001);
  ASSERT_EQ(notes.size(), 1u);
  // Seven players ask Alice once each, 6000012 to 6000018. She is shown five, up to 6000016; the
  // last two do not appear in the list.
  for (int k = 12; k <= 18; ++k) {
    make_player(6000000 + k, "g" + std::to_string(k));
    ask("g" + std::to_string(k), 6000000 + k, "Alice");
  }
  const auto many = incoming("a", 1111111);
  ASSERT_EQ(many.size(), 5u);
  EXPECT_EQ(many.front().code, 6000012);
  EXPECT_EQ(many.back().code, 6000016);
}

TEST_P(FriendRequests, MalformedOrForeignRequestsAreRefused) {
  // A request has to be waiting, so that a refused answer that took effect all the same would show
  // in the last check.
  ask("a", 1111111, "Bob");
  struct Case {
    const char* path;
    const char* body;
    const char* install;
    int status;
  };
  // 400 is a missing or unreadable field, 403 a code sent from an install that is not its own or
  // from none, 404 a code that no player has.
  for (const Case& k : {
           Case{"/Friend_Request.php", "code=1111111", "a", 400},
           Case{"/Friend_Request.php", "code=1111111&friend=Bob", "b", 403},
           Case{"/Friend_Request.php", "code=1111111&friend=Bob", "", 403},
           Case{"/Friend_Request.php", "code=9999999&friend=Bob", "z", 404},
           Case{"/Friend_Requests.php", "code=2222222", "a", 403},
           Case{"/Friend_Answer.php", "code=2222222&friend=1111111&accept=yes", "b", 400},
           Case{"/Friend_Answer.php", "code=2222222&friend=Alice&accept=1", "b", 400},
           Case{"/Friend_Answer.php", "code=2222222&accept=1", "b", 400},
           Case{"/Friend_Answer.php", "code=2222222&friend=1111111&accept=1", "a", 403},
       }) {
    EXPECT_EQ(post(k.path, k.body, k.install).status, k.status) << k.path << " " << k.body;
  }
  EXPECT_EQ(incoming("b", 2222222).size(), 1u);
}

HOMERIG_HANDLER_BACKENDS(FriendRequests);

}  // namespace
}  // namespace homerig
