#pragma once
// The endpoints that need more than a row of the mirror tables (see mirror.h). Each is a pure
// function of the form, the request context and one transaction.

#include "handlers/handler.h"

namespace homerig {

#define HOMERIG_HANDLER(name) \
  HandlerReply name(const Form& form, const RequestContext& context, StorageTx& tx)

// account.cpp
HOMERIG_HANDLER(check_em);
HOMERIG_HANDLER(find_user);
HOMERIG_HANDLER(get_email);
HOMERIG_HANDLER(system_inf);
HOMERIG_HANDLER(check_connection);
HOMERIG_HANDLER(check_inf);
HOMERIG_HANDLER(get_information_once);
HOMERIG_HANDLER(add_user);
HOMERIG_HANDLER(regular);

// restore.cpp
HOMERIG_HANDLER(get_all);
HOMERIG_HANDLER(open_profit);
HOMERIG_HANDLER(open_course);
HOMERIG_HANDLER(house_balance);

// social.cpp
HOMERIG_HANDLER(friends_list);
HOMERIG_HANDLER(name);
HOMERIG_HANDLER(delete_friend);
HOMERIG_HANDLER(send_money);

// friend_requests.cpp
HOMERIG_HANDLER(friend_request);
HOMERIG_HANDLER(friend_requests);
HOMERIG_HANDLER(friend_answer);
HOMERIG_HANDLER(friend_declines);

// transfers.cpp
HOMERIG_HANDLER(transfers_waiting);
HOMERIG_HANDLER(transfers_received);

// competitions.cpp
HOMERIG_HANDLER(friends_check);
HOMERIG_HANDLER(friends_comp);
HOMERIG_HANDLER(stop_comp);
HOMERIG_HANDLER(his_friends_lead);
HOMERIG_HANDLER(competition);

// leaderboard.cpp
HOMERIG_HANDLER(leaderboard_update);
HOMERIG_HANDLER(his_place);
HOMERIG_HANDLER(place_row);
HOMERIG_HANDLER(next_place);
HOMERIG_HANDLER(leaderboard_date);
HOMERIG_HANDLER(company_taken);

// company.cpp; register_company answers the registration form of "/Get_House_balance.php"
HOMERIG_HANDLER(register_company);
HOMERIG_HANDLER(company_status);
HOMERIG_HANDLER(company_people);
HOMERIG_HANDLER(company_profit);
HOMERIG_HANDLER(company_capital);
HOMERIG_HANDLER(company_place);
HOMERIG_HANDLER(worker_profit);
HOMERIG_HANDLER(worker_salary);
HOMERIG_HANDLER(worker_online);
HOMERIG_HANDLER(worker_pc);

// battle.cpp
HOMERIG_HANDLER(battle);

// status.cpp
HOMERIG_HANDLER(ban);
HOMERIG_HANDLER(solution);
HOMERIG_HANDLER(ban_real);
HOMERIG_HANDLER(get_ads);
HOMERIG_HANDLER(open_ad);

#undef HOMERIG_HANDLER

}  // namespace homerig
