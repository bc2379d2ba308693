#pragma once
// The fields of the requests the game writes, each name once with the kind of text it carries. The
// endpoint table lists which of them every endpoint's requests carry (wire/endpoints.h); the game's
// flows write them and the server's handlers read them through these constants, never through a
// name of their own.

#include <array>
#include <string>
#include <string_view>

#include "wire/form.h"

namespace homerig {

// What a field's text holds, as the server reads it.
enum class RequestKind {
  Code,   // a player's code: a positive integer in its wire form
  Int,    // an integer in its wire form (read_int_text)
  Int64,  // the same past 32 bits (read_int64_text)
  Float,  // a float text, '.' or ',' for the decimal separator
  Text,   // any text
};

struct RequestField {
  std::string_view name;
  RequestKind kind = RequestKind::Text;
  // In an endpoint's row: carried by only some of the game's requests to it.
  bool optional = false;

  // The same field: the name and the kind, whether optional or not.
  constexpr bool is(const RequestField& other) const {
    return name == other.name && kind == other.kind;
  }
  // The field with a value, as a request's form holds it.
  FormField with(std::string value) const { return {std::string(name), std::move(value)}; }
};

// The field as an endpoint's row lists it when only some requests carry it.
constexpr RequestField sometimes(RequestField field) {
  field.optional = true;
  return field;
}

namespace fields {

// The player a request speaks for, or the player it asks about.
inline constexpr RequestField kCode{"code", RequestKind::Code};
// A player's name; "/Leaderboard/Leaderboard.php" asks about a company's name in it.
inline constexpr RequestField kName{"name", RequestKind::Text};

// Registration and sign-in
inline constexpr RequestField kUsername{"username", RequestKind::Text};
inline constexpr RequestField kEmail{"email", RequestKind::Text};
inline constexpr RequestField kRegistrationDate{"data_reg", RequestKind::Text};
inline constexpr RequestField kVersion{"version", RequestKind::Text};
inline constexpr RequestField kAddress{"ip", RequestKind::Text};
inline constexpr RequestField kReentryWord{"em", RequestKind::Text};

// The state report (wire/state_report.h): the flags, the levels and two starred amounts.
inline constexpr RequestField kPcFlags{"pc", RequestKind::Text};
inline constexpr RequestField kUpgrades{"upgrades", RequestKind::Text};
inline constexpr RequestField kStarredDollars{"money", RequestKind::Text};
inline constexpr RequestField kStarredBitcoin{"bitcoin", RequestKind::Text};

// Mirrored values that requests of their own carry besides the uploads.
inline constexpr RequestField kProfit{"profit", RequestKind::Float};
inline constexpr RequestField kBitcoin{"bitcoin", RequestKind::Float};
inline constexpr RequestField kBalance{"balance", RequestKind::Int};
inline constexpr RequestField kPc{"pc", RequestKind::Int};
inline constexpr RequestField kHouse{"house", RequestKind::Int};
inline constexpr RequestField kCpu{"cpu", RequestKind::Int};
inline constexpr RequestField kPower{"power", RequestKind::Int};
inline constexpr RequestField kMotherboard{"motherboard", RequestKind::Int};
inline constexpr RequestField kGraphic{"graphic", RequestKind::Int};
inline constexpr RequestField kFanUpgrade{"fanupgrade", RequestKind::Int};
inline constexpr RequestField kFanTimer{"fan_timer", RequestKind::Int};
inline constexpr RequestField kProfitOld{"profitold", RequestKind::Float};
inline constexpr RequestField kHealth{"health", RequestKind::Int};

// Income, exchange and bans
inline constexpr RequestField kProfitReport{"Profit", RequestKind::Float};
inline constexpr RequestField kCourse{"Course", RequestKind::Text};
inline constexpr RequestField kCheck{"check", RequestKind::Int};

// Friends, transfers and competitions
inline constexpr RequestField kSlot{"num", RequestKind::Int};
inline constexpr RequestField kWithScore{"score", RequestKind::Int};
inline constexpr RequestField kFriendPlayer{"code_player", RequestKind::Code};
inline constexpr RequestField kDollars{"dollars", RequestKind::Int};
inline constexpr RequestField kFriendTyped{"friend", RequestKind::Text};
inline constexpr RequestField kFriendCode{"friend", RequestKind::Code};
inline constexpr RequestField kAccept{"accept", RequestKind::Int};
inline constexpr RequestField kTransferNumber{"id", RequestKind::Int64};
inline constexpr RequestField kCompetitionKind{"Type", RequestKind::Int};
inline constexpr RequestField kCompetitionLength{"Text", RequestKind::Int};
// The five friend slots of a competition's messages; a slot without a friend is empty.
inline constexpr std::array<RequestField, 5> kParticipants{{{"P_1", RequestKind::Code},
                                                            {"P_2", RequestKind::Code},
                                                            {"P_3", RequestKind::Code},
                                                            {"P_4", RequestKind::Code},
                                                            {"P_5", RequestKind::Code}}};

// Leaderboards
inline constexpr RequestField kMoney{"money", RequestKind::Float};
// "Tutorial" of the store: 1 once the player is past the first run.
inline constexpr RequestField kPastFirstRun{"tutorial", RequestKind::Int};
inline constexpr RequestField kPlaceWord{"Place", RequestKind::Text};

// The company
inline constexpr RequestField kLogo{"logo", RequestKind::Int};
inline constexpr RequestField kCompanyName{"company_name", RequestKind::Text};
inline constexpr RequestField kCapital{"capital", RequestKind::Int};
inline constexpr RequestField kCompanyPlace{"place", RequestKind::Int};
inline constexpr RequestField kWorker{"worker", RequestKind::Int};

}  // namespace fields
}  // namespace homerig
