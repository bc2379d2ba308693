#pragma once
// Every call the game made of the simulated networks, for the script's `expect ad`: kept across
// restarts, like the record of requests. A record with a limit keeps only the latest calls, for a
// host that plays for days and reads none of them.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace homerig {

class AdCallRecord {
 public:
  // `kind` names the call as a script does ("first init", "first load interstitial",
  // "second show"); `values` are its arguments as texts (unit or game ids, placements, flags).
  struct Call {
    std::string kind;
    std::vector<std::string> values;
    bool checked = false;  // consumed by an expectation
  };

  // `limit` 0 keeps every call.
  explicit AdCallRecord(std::size_t limit = 0) : limit_(limit) {}

  void add(std::string kind, std::vector<std::string> values);
  // The oldest unchecked call of `kind`; with `first_value`, of those whose first value it is.
  // nullptr when there is none. The caller marks it checked.
  Call* oldest_unchecked(std::string_view kind);
  Call* oldest_unchecked(std::string_view kind, std::string_view first_value);
  const std::deque<Call>& calls() const { return calls_; }

 private:
  std::size_t limit_;
  std::deque<Call> calls_;
};

}  // namespace homerig
