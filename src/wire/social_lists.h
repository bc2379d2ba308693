#pragma once
// The list replies of the social endpoints, written by the server and read by the game: the
// transfers waiting for their receiver ("/Transfers_Waiting.php"), the friend requests waiting
// for an answer ("/Friend_Requests.php") and the players who declined the asker's requests
// ("/Friend_Declines.php", the same list), and the player's running competition
// ("/Competition.php", a list of at most one). Each is an urlencoded form with one group of fields
// per entry, in a fixed order, so a name may hold any character; an empty text is an empty list.
//
//   transfers:   id=1&from=1111111&name=Alice&dollars=100&id=2&...
//   requests:    code=1111111&name=Alice&code=...
//   competition: id=7&kind=1&left=86400&place=2&score=0.5&players=3&from=1111111&name=Alice

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace homerig {

struct TransferNote {
  // The transfer's number among those to its receiver: each is higher than every one before it,
  // whatever backup the server's database was restored from (docs/server.md); 1 and up.
  std::int64_t id = 0;
  std::int32_t from = 0;  // the sender's code
  std::string name;       // the sender's name; empty when the sender has none
  std::int32_t dollars = 0;
};

struct RequestNote {
  std::int32_t code = 0;  // who asks
  std::string name;       // empty when that player has no name
};

// The competition the player is in: what the table and the invitation notice show of it.
struct CompetitionNote {
  std::int32_t id = 0;       // tells one competition from the next, from 1
  std::int32_t kind = 0;     // 0 the tap-sequence game, 1 bitcoin mined
  std::int32_t left = 0;     // seconds until it ends, 0 or more
  std::int32_t place = 0;    // the player's own place, 1 the best
  std::string score;         // the player's own score, as the score answer writes it
  std::int32_t players = 0;  // how many are in it, the player included
  std::int32_t from = 0;     // who started it
  std::string name;          // that player's name; empty when it has none
};

// At most this many entries in one reply; a server with more sends the oldest first and the rest
// in later replies.
inline constexpr std::size_t kMaxTransferNotes = 10;
inline constexpr std::size_t kMaxRequestNotes = 5;

std::string encode_transfers(std::span<const TransferNote> notes);
// nullopt when the text is not such a list: a field out of its place, a number that does not
// read, an id or a code below 1, a negative amount, or more than kMaxTransferNotes entries.
std::optional<std::vector<TransferNote>> decode_transfers(std::string_view text);

std::string encode_requests(std::span<const RequestNote> notes);
// nullopt as above, with at most kMaxRequestNotes entries.
std::optional<std::vector<RequestNote>> decode_requests(std::string_view text);

// The empty text for none.
std::string encode_competition(const std::optional<CompetitionNote>& note);
// The outer nullopt when the text is not such a reply: a field out of its place, a number that
// does not read, a kind other than 0 or 1, an id, a place, a count or a code below 1, a negative
// time left, or more than one entry; the inner one for no competition.
std::optional<std::optional<CompetitionNote>> decode_competition(std::string_view text);

}  // namespace homerig
