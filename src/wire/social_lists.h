#pragma once
// The two list replies of the social endpoints, written by the server and read by the game: the
// transfers waiting for their receiver ("/Transfers_Waiting.php") and the friend requests waiting
// for an answer ("/Friend_Requests.php"). Each is an urlencoded form with one group of fields per
// entry, in a fixed order, so a name may hold any character; an empty text is an empty list.
//
//   transfers: id=1&from=1111111&name=Alice&dollars=100&id=2&...
//   requests:  code=1111111&name=Alice&code=...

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

}  // namespace homerig
