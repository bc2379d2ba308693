"""The index of the game's screens: one row per screen file, and the only place that numbers them.

A row is (index, name, builder, arguments...). Names are lower case and unique; the file is written
as <index>_<name>.json, with every run of characters other than letters and digits turned into "_". The builder is "module.function"
in this package; it is called as function(index, name, *arguments) and returns a common.Screen.
A screen reaches another by its name: index_of("bank") is 18.

Indices 0, 4, 8, 33 and 75 are opened by number by the game logic, and the window opens 1 (the
welcome) when it starts; the rest are ours to choose.
"""
from collections import namedtuple

Row = namedtuple("Row", "index name builder arguments")


def _rows(*rows):
    return [Row(r[0], r[1], r[2], tuple(r[3:])) for r in rows]


SCREENS = _rows(
    # index  name                    built by                         arguments
    (0,  "start",                  "start.start_screen"),
    (1,  "welcome",                "shell.welcome_screen"),
    (2,  "intro",                  "shell.intro_screen"),
    (3,  "settings",               "shell.settings_screen"),
    (4,  "home: rented room",      "homes.home_screen",             0),
    (5,  "home: shack",            "homes.home_screen",             1),
    (6,  "home: cottage",          "homes.home_screen",             2),
    (7,  "home: town house",       "homes.home_screen",             3),
    (8,  "leaderboard",            "leaderboard.leaderboard_screen"),
    (9,  "rewards",                "ads.rewards_screen"),
    (10, "pc",                     "rig.pc_screen"),
    (11, "upgrades",               "rig.upgrades_screen"),
    (12, "cooler",                 "rig.cooler_screen"),
    (13, "pc shop 1-10",           "shops.pc_shop_screen",          1, 10),
    (14, "pc shop 11-20",          "shops.pc_shop_screen",          11, 20),
    (15, "houses",                 "shops.houses_screen"),
    (16, "cars",                   "shops.cars_screen"),
    (17, "property",               "property.property_screen"),
    (18, "bank",                   "finance.bank_screen"),
    (19, "work",                   "finance.work_screen"),
    (20, "daily reward",           "finance.daily_screen"),
    (21, "exchange",               "exchange.exchange_screen"),
    (22, "promo codes",            "exchange.promo_screen"),
    (23, "restore",                "restore.restore_screen"),
    (24, "confirm restore",        "restore.confirm_screen"),
    (30, "not enough dollars",     "notices.no_dollars_screen"),
    (31, "exchange refused",       "notices.exchange_refused_screen"),
    (32, "nothing to pay",         "notices.nothing_to_pay_screen"),
    (33, "banned",                 "bans.banned_screen"),
    (34, "re-entry",               "bans.reenter_screen"),
    (35, "no connection",          "notices.offline_screen"),
    (40, "company",                "company.router_screen"),
    (41, "company registration",   "company.registration_screen"),
    (42, "company home",           "company.home_screen"),
    (43, "company ranking",        "company.ranking_screen"),
    (44, "company workers",        "company.workers_screen"),
    (45, "company worker",         "company.worker_screen"),
    (49, "mini-games",             "games.hub_screen"),
    (50, "flying game",            "games.flying_screen"),
    (51, "virus battle",           "games.battle_screen"),
    (52, "memory grid",            "games.memory_screen"),
    (53, "memory results",         "games.results_screen"),
    (60, "friends",                "social.friends_screen"),
    (61, "friend",                 "social.friend_screen"),
    (62, "send dollars",           "social.send_screen"),
    (63, "transfer refused",       "social.transfer_refused_screen"),
    (64, "new competition",        "social.new_competition_screen"),
    (65, "competition",            "social.competition_screen"),
    (66, "leaderboard: date",      "leaderboard.leaderboard_date_screen"),
    (67, "achievements",           "achievements.achievements_screen"),
    (75, "outdated version",       "notices.outdated_screen"),
)

# The homes in the order ChoosePC takes them (scene1 to scene4): no house, then houses 1 to 3.
HOMES = ("home: rented room", "home: shack", "home: cottage", "home: town house")


def index_of(name):
    for row in SCREENS:
        if row.name == name:
            return row.index
    raise LookupError(f"no screen named {name!r} in tools/screens/index.py")


def home_indices():
    return [index_of(name) for name in HOMES]
