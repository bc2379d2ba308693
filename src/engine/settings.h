#pragma once
// The game's configuration settings: one declarative table, values set from a config file, the
// command line or a script by name, and read by the code through their ids.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace homerig {

enum class SettingId {
  ServerBaseUrl,
  StudioPageUrl,
  PromoCode1,
  PromoCode2,
  PromoCode3,
  PromoCode4,
  AdsFirstAppId,
  AdsFirstInterstitialUnit,
  AdsFirstRewardedUnit,
  AdsSecondGameId,
  AdsSecondGameIdIphone,
  PlatformIsIphone,
};

struct SettingDef {
  SettingId id;
  std::string_view name;
  std::string_view default_value;
  std::string_view description;
};

// Every setting the game knows, in the order of SettingId. Promo codes and ad ids ship empty: an
// empty promo code does not exist, so no code is redeemable until an operator configures one.
inline constexpr SettingDef kSettingDefs[] = {
    {SettingId::ServerBaseUrl, "server_base_url", "http://127.0.0.1:8080",
     "scheme and host of the game server"},
    {SettingId::StudioPageUrl, "studio_page_url", "", "the studio's social-media page"},
    {SettingId::PromoCode1, "promo_code_1", "", "promo code worth 1000 bitcoin"},
    {SettingId::PromoCode2, "promo_code_2", "", "promo code worth 2500 bitcoin"},
    {SettingId::PromoCode3, "promo_code_3", "", "promo code worth 10000 bitcoin"},
    {SettingId::PromoCode4, "promo_code_4", "", "promo code worth 1000000000 bitcoin"},
    {SettingId::AdsFirstAppId, "ads_first_app_id", "", "first ad network: application id"},
    {SettingId::AdsFirstInterstitialUnit, "ads_first_interstitial_unit", "",
     "first ad network: interstitial unit id"},
    {SettingId::AdsFirstRewardedUnit, "ads_first_rewarded_unit", "",
     "first ad network: rewarded-video unit id"},
    {SettingId::AdsSecondGameId, "ads_second_game_id", "", "second ad network: game id"},
    {SettingId::AdsSecondGameIdIphone, "ads_second_game_id_iphone", "",
     "second ad network: game id on the iPhone"},
    {SettingId::PlatformIsIphone, "platform_is_iphone", "0", "1 to behave as on an iPhone"},
};

inline constexpr std::size_t kSettingCount = std::size(kSettingDefs);

// The id of a setting name, or nullopt when no setting has that name.
std::optional<SettingId> find_setting(std::string_view name);

class GameSettings {
 public:
  GameSettings();

  // By name, for what a player or an operator typed: false when the name is not a known setting
  // (nothing is changed).
  bool set(std::string_view name, std::string_view value);
  void set(SettingId id, std::string_view value);
  const std::string& get(SettingId id) const;
  // The value as an integer in its plain form (read_int_text), 0 when it is not one.
  int get_int(SettingId id) const;

  // Reads a JSON object of setting names to texts (numbers are taken as their text). Returns an
  // error naming the file and the offending field, or nullopt on success.
  std::optional<std::string> load_file(const std::string& path);

 private:
  std::array<std::string, kSettingCount> values_;
};

}  // namespace homerig
