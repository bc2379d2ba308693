/*
 * Maps each request path to a handler, an HTTP method and a transaction mode, and runs a handler
 * inside a storage transaction. The constructor fills routes_ and then index_, find() looks a path
 * up through the index, and dispatch() runs the route it is given.
 */
#include "router.h"

#include "handlers/handlers.h"
#include "handlers/mirror.h"

namespace homerig {

Router::Router() {
  // method comes last and defaults to Post, so only a route that differs has to name it, as
  // /OpenAd.php does.
  const auto add = [&](std::string_view path, TxMode mode, Handler handler,
                       HttpMethod method = HttpMethod::Post) {
    routes_.push_back({std::string(path), method, mode, std::move(handler)});
  };
  constexpr auto R = TxMode::Read;
  constexpr auto W = TxMode::Write;
  // Account
  add("/CheckEm.php", W, check_em);
  add("/find_user.php", R, find_user);
  add("/Users/GetEmail.php", W, get_email);
  add("/System_inf.php", W, system_inf);
  add("/Check_Connection.php", W, check_connection);
  add("/Check_inf.php", R, check_inf);
  add("/GetInformationOnce.php", W, get_information_once);
  add("/Users/AddUser.php", W, add_user);
  add("/Users/Regular.php", R, regular);
  // Mirror, restore, economy
  for (const auto& def : upload_defs()) {
    // The handler keeps a reference to the table's element, not a copy, so the definitions must
    // outlive the Router. The same holds for the downloads below.
    add(def.path, W, [&def](const Form& f, const RequestContext& c, StorageTx& tx) {
      return handle_upload(def, f, c, tx);
    });
  }
  for (const auto& def : download_defs()) {
    add(def.path, R, [&def](const Form& f, const RequestContext& c, StorageTx& tx) {
      return handle_download(def, f, c, tx);
    });
  }
  add("/GetAll.php", R, get_all);
  add("/OpenProfit.php", W, open_profit);
  add("/Dollars.php", W, dollars);
  add("/OpenCourse.php", R, open_course);
  add("/Get_House_balance.php", W, house_balance);
  // Social
  add("/friends_list.php", R, friends_list);
  add("/Name.php", R, name);
  add("/Delete_Friend.php", W, delete_friend);
  add("/Send_money.php", W, send_money);
  add("/friends_check.php", R, friends_check);
  add("/friends_Comp.php", W, friends_comp);
  add("/Stop_Comp.php", W, stop_comp);
  add("/Leaderboard/His_Friends_Lead.php", R, his_friends_lead);
  // Leaderboards and companies
  add("/Leaderboard/Leaderboard_.php", W, leaderboard_update);
  add("/Leaderboard/His_Place.php", R, his_place);
  add("/Leaderboard/Places/Place.php", R, place_row);
  add("/Leaderboard/Next_place.php", R, next_place);
  add("/Leaderboard/date.php", R, leaderboard_date);
  add("/Leaderboard/Leaderboard.php", R, company_taken);
  // Bans and ads
  add("/Users/Ban.php", R, ban);
  add("/Users/Solution.php", R, solution);
  add("/Users/Ban_real.php", R, ban_real);
  add("/Get_Ads.php", R, get_ads);
  add("/OpenAd.php", R, open_ad, HttpMethod::Get);

  // Runs after the last add, so each route gets its position in the finished list. If a path were
  // added twice, emplace would keep the first.
  for (std::size_t i = 0; i < routes_.size(); ++i) index_.emplace(routes_[i].path, i);
}

// Looks at the path alone; comparing the method is left to the caller. The pointer leads into
// routes_ and is valid only as long as the Router is.
const Route* Router::find(std::string_view path) const {
  const auto it = index_.find(path);
  return it == index_.end() ? nullptr : &routes_[it->second];
}

HandlerReply dispatch(const Route& route, const Form& form, const RequestContext& context,
                      Storage& storage) {
  HandlerReply reply;
  const auto error = storage.transact(route.mode, [&](StorageTx& tx) {
    reply = route.handler(form, context, tx);
    // Tells transact whether the handler succeeded: a 200 gives true, a 404 gives false. The reply
    // itself is kept outside the callback, so a refusal still reaches the client with its own
    // status.
    return reply.status < 400;
  });
  // A storage error replaces whatever the handler answered, because a 200 may already be in reply
  // when the transaction fails.
  if (error) return refuse(500, "storage error: " + error.message());
  return reply;
}

}  // namespace homerig
