/*
 * Joins the endpoint table to the handlers and runs a request's handler inside a storage
 * transaction. The Router constructor makes one Route per endpoint, with handler and transaction
 * mode chosen by the endpoint's role, and find() looks a route up by path. dispatch_async() then
 * hands the handler to the storage as the body of a transaction, and the handler's status decides
 * whether that transaction is kept. dispatch() is the same path with a wait at the end.
 */
#include "service/router.h"

#include <future>
#include <memory>

#include "handlers/handlers.h"
#include "handlers/mirror.h"
#include "wire/assert.h"
#include "wire/endpoints.h"

namespace homerig {

namespace {

// One row of the table below; the constructor copies mode and handler into the Route whose
// endpoint has the same path.
struct OwnHandler {
  std::string_view path;
  TxMode mode;
  Handler handler;
};

// The mode cannot be told from the path's name: kGetEmail is W while kFindUser is R. A handler
// that comes to write needs its row changed to W.
constexpr auto R = TxMode::Read;
constexpr auto W = TxMode::Write;

// The endpoints the table marks as answered by a handler of their own.
const OwnHandler kOwnHandlers[] = {
    // Account
    {paths::kCheckEm, W, check_em},
    {paths::kFindUser, R, find_user},
    {paths::kGetEmail, W, get_email},
    {paths::kSystemInf, W, system_inf},
    {paths::kCheckConnection, W, check_connection},
    {paths::kCheckInf, R, check_inf},
    {paths::kGetInformationOnce, W, get_information_once},
    {paths::kAddUser, W, add_user},
    {paths::kRegular, R, regular},
    // Restore and economy
    {paths::kGetAll, R, get_all},
    {paths::kOpenProfit, W, open_profit},
    {paths::kOpenCourse, R, open_course},
    {paths::kGetHouseBalance, W, house_balance},
    // Social
    {paths::kFriendsList, R, friends_list},
    {paths::kName, R, name},
    {paths::kDeleteFriend, W, delete_friend},
    {paths::kSendMoney, W, send_money},
    {paths::kFriendsCheck, R, friends_check},
    {paths::kFriendsComp, W, friends_comp},
    {paths::kStopComp, W, stop_comp},
    {paths::kHisFriendsLead, R, his_friends_lead},
    {paths::kFriendRequest, W, friend_request},
    {paths::kFriendRequests, R, friend_requests},
    {paths::kFriendAnswer, W, friend_answer},
    {paths::kTransfersWaiting, R, transfers_waiting},
    {paths::kTransfersReceived, W, transfers_received},
    {paths::kFriendDeclines, W, friend_declines},
    {paths::kCompetition, R, competition},
    // Leaderboards and companies
    {paths::kLeaderboardUpdate, W, leaderboard_update},
    {paths::kHisPlace, R, his_place},
    {paths::kPlace, R, place_row},
    {paths::kNextPlace, R, next_place},
    {paths::kLeaderboardDate, R, leaderboard_date},
    {paths::kCompanyTaken, R, company_taken},
    // The company and the virus battle
    {paths::kCompanyStatus, R, company_status},
    {paths::kCompanyProfit, R, company_profit},
    {paths::kCompanyPeople, R, company_people},
    {paths::kCompanyCapital, W, company_capital},
    {paths::kCompanyPlace, R, company_place},
    {paths::kWorkerProfit, R, worker_profit},
    {paths::kWorkerSalary, R, worker_salary},
    {paths::kWorkerOnline, R, worker_online},
    {paths::kWorkerPc, R, worker_pc},
    {paths::kBattle, R, battle},
    // Bans and ads
    {paths::kBan, R, ban},
    {paths::kSolution, R, solution},
    {paths::kBanReal, R, ban_real},
    {paths::kGetAds, R, get_ads},
    {paths::kOpenAd, R, open_ad},
};

}  // namespace

Router::Router() {
  for (const Endpoint& e : endpoints()) {
    // Starts as Read with an empty handler; downloads keep that mode, uploads and own handlers set
    // theirs.
    Route route{&e, std::string(e.path), e.method, TxMode::Read, {}};
    switch (e.role) {
      case EndpointRole::Upload:
        route.mode = TxMode::Write;
        route.handler = handle_upload;
        break;
      case EndpointRole::Download:
        route.handler = handle_download;
        break;
      case EndpointRole::Own:
        // A path without a row leaves the handler empty, which the assertion after the switch
        // checks. If a path had two rows, the later one would win.
        for (const OwnHandler& own : kOwnHandlers) {
          if (own.path != e.path) continue;
          route.mode = own.mode;
          route.handler = own.handler;
        }
        break;
    }
    HOMERIG_ASSERT(route.handler, "an endpoint of the table without a handler");
    routes_.push_back(std::move(route));
  }
  // The check in the other direction: a row whose path is missing from the endpoint table, or has
  // another role there, would otherwise never be used and go unnoticed.
  for (const OwnHandler& own : kOwnHandlers) {
    const Endpoint* e = find_endpoint(own.path);
    HOMERIG_ASSERT(e && e->role == EndpointRole::Own, "a handler for a path the table lacks");
  }
  // The keys are views into the path strings of routes_, so the index is built only once the
  // vector is full. Growing it later could move the strings, and a short string keeps its
  // characters inside itself, so its view would dangle.
  for (std::size_t i = 0; i < routes_.size(); ++i) index_.emplace(routes_[i].path, i);
}

// The pointer leads into routes_ and is good as long as the router lives; nullptr means the path
// is unknown.
const Route* Router::find(std::string_view path) const {
  const auto it = index_.find(path);
  return it == index_.end() ? nullptr : &routes_[it->second];
}

HandlerReply dispatch(const Route& route, const Form& form, const RequestContext& context,
                      Storage& storage) {
  std::promise<HandlerReply> done;
  auto reply = done.get_future();
  // The callback may refer to the local promise because get() below does not return before the
  // reply is set. A thread that the storage needs to finish the transaction must not wait here, or
  // it would wait for itself.
  dispatch_async(route, form, context, storage,
                 [&done](HandlerReply r) { done.set_value(std::move(r)); });
  return reply.get();
}

void dispatch_async(const Route& route, Form form, RequestContext context, Storage& storage,
                    std::function<void(HandlerReply)> done) {
  struct Job {
    Form form;
    RequestContext context;
    HandlerReply reply;
  };
  // On the heap and shared by both callbacks, since this function may return before they run: the
  // first fills in the reply, the second moves it out. route and storage are only referred to and
  // must outlive the transaction.
  auto job = std::make_shared<Job>(Job{std::move(form), std::move(context), {}});
  storage.transact_async(
      route.mode,
      [&route, job](StorageTx& tx) {
        const RequestForm request(*route.endpoint, job->form);
        job->reply = route.handler(request, job->context, tx);
        // True asks for a commit: a 200 is kept, a 404 rolls back whatever the handler wrote but
        // is still sent as the reply.
        return job->reply.status < 400;
      },
      [job, &storage, done = std::move(done)](std::error_code error) {
        // The reason stays in the log (the caller logs it); the client learns only that much.
        if (error) return done({500, "storage error", error, storage.failure_detail()});
        done(std::move(job->reply));
      });
}

}  // namespace homerig
