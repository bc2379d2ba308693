/*
 * Adds the account, download, upload and ban components to the registry, each under a fixed name.
 * The single-value downloads come from a table through their own helper, so a new row in
 * `kDownloads` needs no line here. A component class with its own logic, such as `Pc` or `House`,
 * has to be added by hand.
 */
#include "net/bans.h"
#include "net/downloads.h"
#include "net/downloads_tiers.h"
#include "net/registration_code.h"
#include "net/registration_guards.h"
#include "net/registration_reports.h"
#include "net/registration_server.h"
#include "net/registration_version.h"
#include "net/restore.h"
#include "net/uploads.h"
#include "net/uploads_ownership.h"
#include "ui/game_registry.h"

namespace homerig {

void register_net(Registry& r) {
  r.add<SendEmail>("SendEmail");
  r.add<Server>("Server");
  r.add<Inf>("Inf");
  r.add<GetInformationOnce>("GetInformationOnce");
  r.add<System_Information>("System_Information");
  r.add<Fail_Version>("Fail_Version");
  r.add<Check_Internet>("Check_Internet");
  r.add<Reenter>("Reenter");

  register_downloads(r);
  r.add<Cpu>("Cpu");
  r.add<MotherBoard>("MotherBoard");
  r.add<Power>("Power");
  r.add<GraphicCard>("GraphicCard");
  r.add<Pc>("Pc");
  r.add<House>("House");

  register_uploads(r);
  r.add<Get_House_balance>("Get_House_balance");
  r.add<Get_PC_Up_money_profit>("Get_PC_Up_money_profit");
  r.add<Get_All>("Get_All");

  r.add<Ban>("Ban");
  r.add<BanInfo>("BanInfo");
}

}  // namespace homerig
