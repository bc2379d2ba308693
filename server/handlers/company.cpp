// The company endpoints. The game keeps the capital and its accrual; the server founds companies
// (their names unique), hires their workers day by day, answers the daily profit, and ranks the
// companies by the capital their owners report.

#include <string>

#include "handlers/access.h"
#include "handlers/company_economy.h"
#include "handlers/handlers.h"
#include "handlers/names.h"
#include "storage/name_key.h"
#include "wire/value_text.h"

namespace homerig {

namespace {

constexpr std::int32_t kFirstPlace = 1;
constexpr std::int32_t kLastPlace = 10;
constexpr std::string_view kWithCompany = "1";
constexpr std::string_view kWithoutCompany = "2";

// The company of the player a request names. A malformed code is refused (400), and so is a
// player bound to another install (403); a code the server has never seen has no company.
struct CompanyRead {
  std::optional<HandlerReply> refusal;
  std::optional<CompanyBook> book;
};

CompanyRead read_company(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  const auto code = form.code();
  if (!code) return {refuse(400, "code missing or malformed"), std::nullopt};
  const auto player = tx.player(*code);
  if (!player) return {};
  if (context.install.empty() || player->install != context.install)
    return {refuse(403, "not this player's install"), std::nullopt};
  if (player->company.empty()) return {};
  return {std::nullopt, tx.company_book(*code)};
}

std::int32_t hired(const CompanyRead& read, const RequestContext& context) {
  return read.book ? company::workers(read.book->founded, context.now) : 0;
}

// The four worker endpoints differ only in the fact they answer.
template <std::int32_t company::Worker::*Fact>
HandlerReply worker_fact(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  const auto n = form.integer(fields::kWorker);
  if (!n) return refuse(400, "worker missing or malformed");
  const CompanyRead read = read_company(form, context, tx);
  if (read.refusal) return *read.refusal;
  return reply_text(int_text(company::worker(*n, hired(read, context)).*Fact));
}

}  // namespace

HandlerReply register_company(const RequestForm& form, const RequestContext& context,
                              StorageTx& tx) {
  const auto name = form.text(fields::kCompanyName);
  if (!name) return refuse(400, "company_name missing");
  // Empty is the contract's 409 below; any other name that could not be shown is malformed.
  if (!name->empty()) {
    if (const auto why = name_refusal(*name)) return refuse(400, "company_" + std::string(*why));
  }
  const auto logo = form.integer(fields::kLogo);
  if (!logo) return refuse(400, "logo missing or malformed");
  auto access = owner_write(form, context, tx);
  if (!access.ok()) return access.refusal;
  if (name->empty()) return refuse(409, "company_name empty");
  if (!access.player->company.empty()) {
    // The same name again is the registration of a game whose answer was lost: it holds already.
    if (name_key(access.player->company) == name_key(*name)) return reply_text("1");
    return refuse(409, "the player has a company");
  }
  if (!tx.found_company(access.player->code, *name, *logo, context.now))
    return refuse(409, "company name taken");
  return reply_text("1");
}

HandlerReply company_status(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  const CompanyRead read = read_company(form, context, tx);
  if (read.refusal) return *read.refusal;
  return reply_text(std::string(read.book ? kWithCompany : kWithoutCompany));
}

HandlerReply company_people(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  const CompanyRead read = read_company(form, context, tx);
  if (read.refusal) return *read.refusal;
  return reply_text(int_text(hired(read, context)));
}

HandlerReply company_profit(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  const CompanyRead read = read_company(form, context, tx);
  if (read.refusal) return *read.refusal;
  return reply_text(int_text(read.book ? company::daily_profit(hired(read, context)) : 0));
}

HandlerReply company_capital(const RequestForm& form, const RequestContext& context,
                             StorageTx& tx) {
  const auto capital = form.integer(fields::kCapital);
  if (!capital) return refuse(400, "capital missing or malformed");
  auto access = owner_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  if (access.player->company.empty()) return refuse(404, "no company");
  tx.set_company_capital(access.player->code, *capital);
  return reply_text("1");
}

// "3. Rigs Inc 1200 $", or the empty text while fewer companies exist.
HandlerReply company_place(const RequestForm& form, const RequestContext&, StorageTx& tx) {
  const auto place = form.integer(fields::kCompanyPlace);
  if (!place || *place < kFirstPlace || *place > kLastPlace)
    return refuse(400, "place missing or outside 1 to 10");
  const auto row = tx.company_at_place(*place);
  if (!row) return reply_text("");
  return reply_text(int_text(*place) + ". " + row->name + " " + int_text(row->capital) + " $");
}

HandlerReply worker_profit(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  return worker_fact<&company::Worker::profit>(form, context, tx);
}
HandlerReply worker_salary(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  return worker_fact<&company::Worker::salary>(form, context, tx);
}
HandlerReply worker_online(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  return worker_fact<&company::Worker::online>(form, context, tx);
}
HandlerReply worker_pc(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  return worker_fact<&company::Worker::pc>(form, context, tx);
}

}  // namespace homerig
