#pragma once
// The game's configuration settings: one declarative table, values set from a config file, the
// command line or a script.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace homerig {

struct SettingDef {
  std::string_view name;
  std::string_view default_value;
  std::string_view description;
};

// Every setting the game knows. Promo codes and ad ids ship empty: an empty promo code does not
// exist, so no code is redeemable until an operator configures one.
inline constexpr SettingDef kSettingDefs[] = {
    {"server_base_url", "http://127.0.0.1:8080", "scheme and host of the game server"},
    {"studio_page_url", "", "the studio's social-media page"},
    {"promo_code_1", "", "promo code worth 1000 bitcoin"},
    {"promo_code_2", "", "promo code worth 2500 bitcoin"},
    {"promo_code_3", "", "promo code worth 10000 bitcoin"},
    {"promo_code_4", "", "promo code worth 1000000000 bitcoin"},
    {"ads_first_app_id", "", "first ad network: application id"},
    {"ads_first_interstitial_unit", "", "first ad network: interstitial unit id"},
    {"ads_first_rewarded_unit", "", "first ad network: rewarded-video unit id"},
    {"ads_second_game_id", "", "second ad network: game id"},
    {"ads_second_game_id_iphone", "", "second ad network: game id on the iPhone"},
    {"platform_is_iphone", "0", "1 to behave as on an iPhone"},
};

class Settings {
 public:
  Settings();

  // False when the name is not a known setting (nothing is changed).
  bool set(std::string_view name, std::string_view value);
  const std::string& get(std::string_view name) const;
  int get_int(std::string_view name) const;

  // Reads a JSON object of setting names to texts (numbers are taken as their text). Returns an
  // error naming the file and the offending field, or nullopt on success.
  std::optional<std::string> load_file(const std::string& path);

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace homerig
