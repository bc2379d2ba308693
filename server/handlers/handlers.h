/*
 * Declares the endpoint handlers that have logic of their own, with the one signature that the
 * Handler type wraps, so that they can be stored and called alike. A handler reads its fields
 * through RequestForm, does its reads and writes in the StorageTx it is given, and reports the
 * outcome through HandlerReply, whose status decides whether those writes stay. A handler may also
 * pass its request on within the same transaction, as house_balance does with register_company.
 */
#pragma once
// The endpoints that need more than a row of the mirror tables (see mirror.h). Each is a pure
// function of the form, the request context and one transaction.

#include "handlers/handler.h"

namespace homerig {

// account.cpp
HandlerReply check_em(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply find_user(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply get_email(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply system_inf(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply check_connection(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply check_inf(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply get_information_once(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply add_user(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply regular(const RequestForm&, const RequestContext&, StorageTx&);

// restore.cpp
HandlerReply get_all(const RequestForm&, const RequestContext&, StorageTx&);
// The presence of the report field picks the direction: with it the call is an owner's write that
// ends in store_profit, without it an owner's read that answers "0" when nothing was stored.
HandlerReply open_profit(const RequestForm&, const RequestContext&, StorageTx&);
// Reads neither the form nor a player, only operator settings and the request's time, so it has no
// refusal of its own.
HandlerReply open_course(const RequestForm&, const RequestContext&, StorageTx&);
// The endpoint's row must list the company name field; otherwise it reads as missing and a
// registration would be taken for a house upload.
HandlerReply house_balance(const RequestForm&, const RequestContext&, StorageTx&);

// social.cpp
HandlerReply friends_list(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply name(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply delete_friend(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply send_money(const RequestForm&, const RequestContext&, StorageTx&);

// friend_requests.cpp
HandlerReply friend_request(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply friend_requests(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply friend_answer(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply friend_declines(const RequestForm&, const RequestContext&, StorageTx&);

// transfers.cpp
HandlerReply transfers_waiting(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply transfers_received(const RequestForm&, const RequestContext&, StorageTx&);

// competitions.cpp
HandlerReply friends_check(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply friends_comp(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply stop_comp(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply his_friends_lead(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply competition(const RequestForm&, const RequestContext&, StorageTx&);

// leaderboard.cpp
HandlerReply leaderboard_update(const RequestForm&, const RequestContext&, StorageTx&);
// Finds the player by name and leaves the context unread, so the answer does not depend on who
// asks. A missing name gets 400, an empty or unheld one 404.
HandlerReply his_place(const RequestForm&, const RequestContext&, StorageTx&);
// The word is matched exactly against a table and its index plus one is the place, so "Third"
// gives 3. An unknown word is refused, but a place nobody holds is still a normal reply.
HandlerReply place_row(const RequestForm&, const RequestContext&, StorageTx&);
// Answers the profit still needed to reach the place above, in the player's own decimal separator:
// 12.5 above 10 gives a gap of 2.5. First place has nobody above and gets "true" instead of a
// number.
HandlerReply next_place(const RequestForm&, const RequestContext&, StorageTx&);
// The month is taken in UTC from the request's time, so a time of 0 gives "1970-01".
HandlerReply leaderboard_date(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply company_taken(const RequestForm&, const RequestContext&, StorageTx&);

// company.cpp; register_company answers the registration form of "/Get_House_balance.php"
HandlerReply register_company(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply company_status(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply company_people(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply company_profit(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply company_capital(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply company_place(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply worker_profit(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply worker_salary(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply worker_online(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply worker_pc(const RequestForm&, const RequestContext&, StorageTx&);

// battle.cpp
HandlerReply battle(const RequestForm&, const RequestContext&, StorageTx&);

// status.cpp
HandlerReply ban(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply solution(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply ban_real(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply get_ads(const RequestForm&, const RequestContext&, StorageTx&);
HandlerReply open_ad(const RequestForm&, const RequestContext&, StorageTx&);

}  // namespace homerig
