/*
 * Lets the player pick a competition's kind and length, then invites the chosen friends. The arrow
 * methods only change type and text_ and redraw; nothing is sent until Create_Competion() copies
 * them, with the friend codes from the store, into the field lists of two requests. create() posts
 * the check first and the invite after it, and writes the result into Info.
 */
#include "social/friends_make_competition.h"

#include <array>

#include "common/request_lines.h"
#include "engine/pref_store.h"
#include "social/friends_system.h"
#include "social/social_messages.h"
#include "wire/endpoints.h"
#include "wire/index.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

// Indexed by text_, and the invite sends that index, not the days: "3 days" goes out as 1.
// Reordering the labels would change what a sent number means to the player.
constexpr std::array<std::string_view, 3> kDayLabels = {"1 day", "3 days", "7 day"};
constexpr std::string_view kTaken = "You or one of your friends already have a competion";
constexpr std::string_view kSent =
    "Your invite was sent to your friends. Waiting for there's answers";

}  // namespace

void Friends_Make_Competition::describe(Schema<Friends_Make_Competition>& s) {
  using F = Friends_Make_Competition;
  s.field("Bit", &F::Bit)
      .field("Mini", &F::Mini)
      .field("Bit_Chosen", &F::Bit_Chosen)
      .field("Mini_Chosen", &F::Mini_Chosen)
      .field("Day", &F::Day)
      .field("Info", &F::Info)
      .field("Avatar", &F::Avatar)
      .field("BackGround", &F::BackGround)
      .field("Name", &F::Name);
  s.op("Type_Left", &F::Type_Left)
      .op("Type_Right", &F::Type_Right)
      .op("Text_Left", &F::Text_Left)
      .op("Text_Right", &F::Text_Right)
      .op("Create_Competion", &F::Create_Competion);
}

void Friends_Make_Competition::show_chosen() {
  Mini_Chosen.set_shown(type == 0);
  Bit_Chosen.set_shown(type == 1);
}

// Shows one kind's object, 0 for Mini and 1 for Bit, and calls show_chosen() so the two markers
// never disagree with it.
void Friends_Make_Competition::show_type() {
  Mini.set_shown(type == 0);
  Bit.set_shown(type == 1);
  show_chosen();
}

void Friends_Make_Competition::Type_Left() {
  type = 0;
  show_type();
}

void Friends_Make_Competition::Type_Right() {
  type = 1;
  show_type();
}

void Friends_Make_Competition::Text_Left() {
  // The cast keeps the comparison signed; with three labels the index stops at 2.
  if (text_ >= static_cast<std::int32_t>(kDayLabels.size()) - 1) return;
  ++text_;
  Day.set_text(kDayLabels[index_of(text_)]);
}

void Friends_Make_Competition::Text_Right() {
  if (text_ == 0) return;
  --text_;
  Day.set_text(kDayLabels[index_of(text_)]);
}

void Friends_Make_Competition::Create_Competion() {
  const PrefStore& st = store();
  code = st.ReadInt(keys::kCode);
  Invitation invitation;
  invitation.check.push_back(fields::kCode.with(int_text(code)));
  invitation.invite = {fields::kCode.with(int_text(code)),
                       fields::kCompetitionKind.with(int_text(type)),
                       fields::kCompetitionLength.with(int_text(text_))};
  // Every stored friend code goes into the check; only the chosen ones with a code take part,
  // in slot order from P_1, the rest of the fields empty.
  std::size_t taking_part = 0;
  // These start as empty strings, so places nobody fills are sent empty. If slots 0 and 2 are
  // chosen and slot 1 is not, their codes land in places 0 and 1. Each slot adds at most one, so
  // taking_part cannot run past the end.
  std::array<std::string, kShownFriends> participants;
  for (int slot = 0; slot < kShownFriends; ++slot) {
    const std::string& friend_code = st.ReadString(keys::friend_code(slot));
    invitation.check.push_back(fields::kParticipants[index_of(slot)].with(friend_code));
    if (!friend_code.empty() && !st.ReadString(keys::competition_code(slot)).empty()) {
      participants[taking_part++] = friend_code;
    }
  }
  for (int slot = 0; slot < kShownFriends; ++slot) {
    invitation.invite.push_back(
        fields::kParticipants[index_of(slot)].with(participants[index_of(slot)]));
  }
  start(create(std::move(invitation)));
}

// Owns both field lists from the start, so a change in the store or the arrows during the check
// does not alter the invite.
Flow Friends_Make_Competition::create(Invitation invitation) {
  ServerRequest check_request = social_request(paths::kFriendsCheck, std::move(invitation.check));
  Reply check = co_await post(std::move(check_request));
  if (!check.ok()) {
    log(error_line(kRussianErrorPrefix, check.error));
  } else if (token_is(check.text, "1")) {
    // Only the answer "1" ends the flow here; after any other answer, or a failed check, the
    // invite is still posted.
    Info.set_text(kTaken);
    co_return;
  }
  ServerRequest invite_request = social_request(paths::kFriendsComp, std::move(invitation.invite));
  Reply invite = co_await post(std::move(invite_request));
  // Info keeps its earlier text when the invite fails, as the sent message is written only after a
  // good reply.
  if (!invite.ok()) {
    log(error_line(kRussianErrorPrefix, invite.error));
    co_return;
  }
  Info.set_text(kSent);
}

}  // namespace homerig
