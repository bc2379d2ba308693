#!/usr/bin/env python3
"""Writes the game's built-in screens, assets/screens/*.json, one file per screen.

Usage: tools/make_screens.py [OUT_DIR]   (default: assets/screens next to this tool)

The shop offers take their rates from the PC catalogue in src/economy/pc_catalog.cpp (read, not
copied), so a change to the catalogue reaches the shop by running this again. The layout is
checked before anything is written: every rect inside the canvas and inside its panel, and no two
objects that start out visible side by side in one panel overlapping. docs/screens.md says what
each screen holds and why the downloads and uploads sit where they do.
"""
import json
import os
import re
import sys

W, H = 540, 960
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# One palette and four font sizes (the window bakes 18, 26, 36 and 52) for every screen.
C = {
    "page": "#0f1522", "bar": "#1a2438", "card": "#1c2740", "card2": "#24324f", "line": "#33456b",
    "text": "#ffffff", "muted": "#9fb0c8", "accent": "#ffb300", "good": "#2e7d32", "ok": "#43a047",
    "blue": "#1e6fd9", "back": "#3c4b66", "danger": "#e53935", "shade": "#000000c8",
    "term": "#0a0f18", "term_text": "#69f0ae",
}
SMALL, BODY, TITLE, HUGE = 18, 26, 36, 52

# Screen indices. 0, 4, 8, 33 and 75 are opened by number by the game logic; the rest are ours.
START, HOMES, LEADERBOARD = 0, (4, 5, 6, 7), 8
PC_SCREEN, UPGRADES, COOLER, SHOP_LOW, SHOP_HIGH = 10, 11, 12, 13, 14
HOUSES, CARS, PROPERTY, BANK, WORK, DAILY, EXCHANGE, PROMO, RESTORE = (
    15, 16, 17, 18, 19, 20, 21, 22, 23)
NO_DOLLARS, EXCHANGE_REFUSED, BANNED, REENTER, OFFLINE, OUTDATED = 30, 31, 33, 34, 35, 75

HOUSE_NAMES = ["Shack", "Cottage", "Town house", "Villa", "Mansion"]
MODEL_NAMES = ["Office box", "Gamer tower", "Workstation", "Mining rig", "Server rack"]
CAR_NAMES = ["Hatchback", "Sedan", "Sports car", "Limousine"]

# Houses and cars are ours to price. A house costs more than the bank pays out when it takes the
# house back (bank_house() in src/finance/bank.h; the screens test compares), so letting a house go
# never pays.
HOUSE_PRICES = [2000000, 5000000, 12000000, 30000000, 80000000]
CAR_PRICES = [5000, 60000, 750000, 9000000]
# A PC costs this many times the first component level of its tier. The catalogue's level prices
# grow by 5.6 to 15.2 times from one tier to the next inside a home, so 25 keeps every PC above all
# twenty upgrades of the tier below it (124 times that tier's first level).
PC_PRICE_FACTOR = 25
TIERS_PER_HOME = 5


# --- the catalogue -----------------------------------------------------------------------------

def read_catalogue():
    """[(base text, level prices)] for tiers 1..20, from kTierRows in pc_catalog.cpp."""
    path = os.path.join(ROOT, "src", "economy", "pc_catalog.cpp")
    with open(path, encoding="utf-8") as f:
        source = f.read()
    body = source[source.index("kTierRows"):source.index("}};", source.index("kTierRows"))]
    rows = re.findall(r'\{dec\("([0-9.]+)"\),\s*dec\("([0-9.]+)"\),\s*\{([0-9,\s]+)\}', body)
    if len(rows) != 20:
        sys.exit(f"{path}: expected 20 tier rows in kTierRows, found {len(rows)}")
    return [(base, [int(p) for p in prices.split(",")]) for base, _, prices in rows]


def home_of_tier(tier):
    """0 for tiers 1..5 (no house), else the house whose home holds the tier."""
    return (tier - 1) // TIERS_PER_HOME


def model_of_tier(tier):
    return (tier - 1) % 5 + 1


# --- objects -----------------------------------------------------------------------------------

def style(**kw):
    return {k: v for k, v in kw.items() if v is not None}


def obj(kind, id, rect, text=None, visible=True, on_tap=None, on_edit=None, children=None,
        image=None, fill=None, **st):
    o = {"id": id, "kind": kind}
    if text is not None:
        o["text"] = text
    if image is not None:
        o["image"] = image
    o["rect"] = list(rect)
    if not visible:
        o["visible"] = False
    if fill is not None:
        o["fill"] = fill
    if on_tap:
        o["on_tap"] = on_tap
    if on_edit:
        o["on_edit"] = on_edit
    s = style(**st)
    if s:
        o["style"] = s
    if children is not None:
        o["children"] = children
    return o


def text(id, s, rect, size=BODY, color=None, align=None, wrap=None, visible=True, background=None,
         radius=None):
    return obj("text", id, rect, text=s, visible=visible, font_size=size, color=color, align=align,
               wrap=wrap, background=background, radius=radius)


def button(id, s, rect, on_tap, size=BODY, background=None, visible=True):
    return obj("button", id, rect, text=s, on_tap=on_tap, visible=visible, font_size=size,
               background=background)


def panel(id, rect, children, background=None, border=None, radius=None, visible=True):
    return obj("panel", id, rect, children=children, visible=visible, background=background,
               border=border, radius=radius)


def image(id, name, rect, visible=True):
    return obj("image", id, rect, image=name, visible=visible)


def card(id, rect, children, visible=True):
    return panel(id, rect, children, background=C["card"], radius=16, visible=visible)


def comp(id, type, **fields):
    c = {"id": id, "type": type}
    if fields:
        c["fields"] = fields
    return c


def marker(id, rect, label="Owned"):
    """An owned marker laid over its buy button. A panel with a background takes the clicks, so the
    button beneath is out of reach even where no component hides it."""
    return panel(id, rect, [text(id + "_label", label, [0, 0, rect[2], rect[3]], size=SMALL,
                                 align="center", color=C["ok"])],
                 background=C["card2"], border=C["ok"], radius=10, visible=False)


# --- the parts every screen shares ------------------------------------------------------------

class Screen:
    def __init__(self, index, name, title, back="home", back_label="Home"):
        self.index, self.name = index, name
        self.objects = [panel("page", [0, 0, W, H], [], background=C["page"])]
        self.components = []
        self.overlays = []
        self.title_children = [text("title", title, [140, 0, 260, 76], size=TITLE, align="center")]
        if back == "home":
            self.home()
            self.title_children.insert(0, button("back", back_label, [12, 14, 120, 48],
                                                 "home.Change", size=SMALL,
                                                 background=C["back"]))
        elif back is not None:
            level, label = back
            self.go("back_nav", level)
            self.title_children.insert(0, button("back", label, [12, 14, 120, 48],
                                                 "back_nav.ChangeLevel", size=SMALL,
                                                 background=C["back"]))

    def home(self):
        if not any(c["id"] == "home" for c in self.components):
            self.components.append(comp("home", "ChoosePC", scene1=HOMES[0], scene2=HOMES[1],
                                        scene3=HOMES[2], scene4=HOMES[3], Animation="transition"))

    def go(self, id, level):
        self.components.append(comp(id, "ChangeScene", Level=level, Transition="transition"))

    def title_right(self, o):
        self.title_children.append(o)

    def add(self, *objects):
        self.objects.extend(objects)

    def overlay(self, id, children, visible=False):
        """A full-canvas dialog: it shades the screen and takes every click meant for it."""
        self.overlays.append(panel(id, [0, 0, W, H], children, background=C["shade"],
                                   visible=visible))

    def use(self, *components):
        self.components.extend(components)

    def upload_money(self):
        self.use(comp("up_money", "Get_bit"))

    def json(self):
        bar = panel("title_bar", [0, 0, W, 76], self.title_children, background=C["bar"])
        shade = panel("transition", [0, 0, W, H],
                      [text("transition_text", "Loading…", [0, 440, W, 80], size=TITLE,
                            align="center", color=C["muted"])],
                      background=C["shade"], visible=False)
        objects = [self.objects[0], bar] + self.objects[1:] + self.overlays + [shade]
        return {"index": self.index, "name": self.name, "objects": objects,
                "components": self.components}


def dialog(screen, id, heading, message, ok_label, ok_tap, extra=None):
    """A refusal or message dialog: a card in the middle of a shade, with one button."""
    children = [
        text(id + "_heading", heading, [24, 20, 412, 50], size=TITLE, align="center",
             color=C["accent"]),
        text(id + "_message", message, [24, 80, 412, 150], size=BODY, wrap=True),
        button(id + "_ok", ok_label, [130, 250, 200, 64], ok_tap),
    ]
    if extra:
        children.extend(extra)
    screen.overlay(id, [panel(id + "_card", [40, 300, 460, 340], children,
                              background=C["card2"], border=C["accent"], radius=16)])


def name_panel(screen):
    """The first-run name panel of `Server`; shown by the component until a name is accepted."""
    screen.overlay("name_panel", [panel("name_card", [40, 250, 460, 420], [
        text("name_heading", "Choose your name", [24, 20, 412, 50], size=TITLE, align="center",
             color=C["accent"]),
        text("name_hint", "Other players see it on the leaderboard.", [24, 76, 412, 40],
             size=SMALL, align="center", color=C["muted"]),
        obj("input", "name_input", [40, 130, 380, 64], on_edit="server.CheckString",
            font_size=BODY),
        button("name_ok", "OK", [130, 220, 200, 64], "server.Check", background=C["good"]),
        text("name_status", "", [24, 310, 412, 60], size=BODY, align="center"),
    ], background=C["card2"], border=C["accent"], radius=16)])


def money_line(screen, y, show_rate=False):
    """Dollars (and the mining rate) in a strip under the title bar."""
    children = [text("dollars", "0 $", [16, 0, 240, 48], size=TITLE, color=C["accent"])]
    screen.use(comp("dollars_show", "Balance_Dollars", Text="dollars"))
    if show_rate:
        children.append(text("rate", "", [256, 0, 244, 48], size=BODY, align="right"))
        screen.use(comp("rate_show", "ProfitSecShow", Text="rate"))
    screen.add(card("money", [12, y, 516, 48], children))


# --- the screens -------------------------------------------------------------------------------

def start_screen():
    s = Screen(START, "start", "Welcome", back=None)
    s.add(
        text("logo", "homerig", [20, 130, 500, 90], size=HUGE, align="center", color=C["accent"]),
        text("tagline", "Mine bitcoin on home computers", [20, 220, 500, 40], size=BODY,
             align="center", color=C["muted"]),
        image("coin_pic", "coin", [170, 270, 200, 200]),
        text("player_code", "", [20, 476, 500, 36], size=BODY, align="center"),
        text("code_status", "", [20, 512, 500, 30], size=SMALL, align="center",
             color=C["muted"]),
        button("play", "Play", [120, 560, 300, 90], "home.Change", size=TITLE,
               background=C["good"]),
        button("restore", "Restore from server", [120, 690, 300, 64], "restore_nav.ChangeLevel",
               size=BODY, background=C["back"]),
        text("restore_note", "Restoring replaces this device's progress with the copy kept on "
             "the server.", [40, 770, 460, 60], size=SMALL, wrap=True,
             color=C["muted"]),
        text("version", "version 3.9", [20, 900, 500, 30], size=SMALL, align="center",
             color=C["muted"]),
    )
    # SendEmail first: it draws the player code that every later request of the screen carries.
    s.use(comp("code", "SendEmail"), comp("starts", "Starts"),
          comp("version_check", "System_Information"),
          comp("sanction", "Ban", check=0),
          comp("code_show", "Player_Code", Text="player_code", Status="code_status"))
    s.upload_money()
    s.home()
    s.go("restore_nav", RESTORE)
    return s


MENU = [
    ("Top", LEADERBOARD), ("My PC", PC_SCREEN), ("Upgrade", UPGRADES), ("Cooler", COOLER),
    ("PCs 1–10", SHOP_LOW), ("PCs 11–20", SHOP_HIGH), ("Houses", HOUSES), ("Cars", CARS),
    ("Property", PROPERTY), ("Bank", BANK), ("Work", WORK), ("Daily", DAILY),
    ("Exchange", EXCHANGE), ("Promo", PROMO),
]


def home_screen(house):
    index = HOMES[house]
    where = "Rented room" if house == 0 else HOUSE_NAMES[house - 1]
    s = Screen(index, f"home: {where.lower()}", where, back=(START, "Start"))
    s.add(card("wallet", [12, 88, 516, 212], [
        text("balance_label", "Bitcoin", [16, 8, 240, 26], size=SMALL, color=C["muted"]),
        text("place_label", "Leaderboard place", [256, 8, 244, 26], size=SMALL, align="right",
             color=C["muted"]),
        text("balance", "", [16, 34, 360, 60], size=HUGE, color=C["accent"]),
        text("place", "", [380, 34, 120, 60], size=TITLE, align="right"),
        text("dollars", "", [16, 100, 484, 44], size=TITLE),
        text("rate", "", [16, 154, 240, 44], size=BODY, color=C["muted"]),
        text("per_tap", "", [256, 154, 244, 44], size=BODY, align="right", color=C["muted"]),
    ]))
    picture = "pc1" if house == 0 else f"house{house}"
    s.add(card("home_card", [12, 312, 250, 236], [
        image("home_pic", picture, [25, 10, 200, 170]),
        text("home_caption", where if house else "No house yet", [0, 186, 250, 40], size=BODY,
             align="center"),
    ]))
    s.add(button("mine", "Mine", [278, 312, 250, 160], "profit.Tap", size=HUGE,
                 background=C["good"]),
          text("mine_hint", "Each tap mines half a second's worth", [278, 480, 250, 68],
               size=SMALL, wrap=True, color=C["muted"]),
          text("menu_label", "Go to", [16, 556, 508, 30], size=SMALL, color=C["muted"]))
    # Four to a row; a short last row stretches its buttons across the width.
    for i, (label, level) in enumerate(MENU):
        row, col = divmod(i, 4)
        in_row = min(4, len(MENU) - row * 4)
        span = 4 // in_row
        x, w = 14 + col * span * 130, span * 130 - 8
        s.add(button(f"menu_{level}", label, [x, 592 + row * 88, w, 80], f"to_{level}.ChangeLevel",
                     size=SMALL, background=C["blue"]))
    name_panel(s)
    s.use(
        comp("server", "Server", PlaceText="place", Inputfield="name_input", text="name_status",
             Panel="name_panel", scene=index),
        # Profit before the uploads: a tick and the upload that carries it fall on the same frame.
        comp("profit", "Profit"),
        comp("mine_sound", "Fx", Clip="coin", Button="mine"),
        comp("balance_show", "Balance", Text="balance", checker=0),
        comp("dollars_show", "Balance_Dollars", Text="dollars"),
        comp("rate_show", "ProfitSecShow", Text="rate"),
        comp("tap_show", "ProfitShow", Text="per_tap"),
        comp("ban_check", "BanInfo", level=REENTER),
        comp("connection", "Check_Internet", Level=OFFLINE),
        comp("report", "Inf"),
        comp("report_once", "GetInformationOnce"),
    )
    s.upload_money()
    s.use(comp("up_bitcoin", "Get_Money_Bit"), comp("up_house_debt", "Get_HouseDebit_time_int"),
          comp("up_pc_debt", "Get_Pcdebit_time_int"), comp("up_score", "Get_Score"),
          comp("up_work", "Get_Work"), comp("up_cooler", "Get_Profit_ProfitNew_Collert_CollerUp"),
          comp("up_pc", "Get_PC_Up_money_profit"))
    for _, level in MENU:
        s.go(f"to_{level}", level)
    return s


def leaderboard_screen():
    s = Screen(LEADERBOARD, "leaderboard", "Leaderboard")
    s.add(card("place_card", [12, 100, 516, 300], [
        text("place_label", "Your place", [0, 30, 516, 40], size=BODY, align="center",
             color=C["muted"]),
        text("place", "", [0, 90, 516, 120], size=HUGE, align="center", color=C["accent"]),
        text("place_note", "Players are ranked by the bitcoin they have mined in all.",
             [30, 220, 456, 60], size=SMALL, wrap=True, color=C["muted"]),
    ]))
    name_panel(s)
    s.use(comp("server", "Server", PlaceText="place", Inputfield="name_input", text="name_status",
               Panel="name_panel", scene=LEADERBOARD))
    s.upload_money()
    s.use(comp("up_score", "Get_Score"))
    return s


TYPED_LINES = ["> fetching block template", "> hashing nonce 0x00a3f2e1",
               "> share accepted", "> reward sent to your wallet"]


def pc_screen():
    s = Screen(PC_SCREEN, "pc", "My PC")
    s.add(card("wallet", [12, 88, 516, 96], [
        text("balance", "", [16, 6, 484, 50], size=TITLE, color=C["accent"]),
        text("rate", "", [16, 58, 484, 34], size=BODY, color=C["muted"]),
    ]))
    # The five models share one place; the component shows the one of the best PC owned.
    models = {}
    for k in range(1, 6):
        parts = [
            panel(f"m{k}_glow", [110, 196, 320, 300], [], background="#ffb30018", radius=24,
                  visible=False),
            image(f"m{k}_case", f"pc{k}", [130, 206, 280, 280], visible=False),
            obj("body", f"m{k}_desk", [90, 500, 360, 12], visible=False, background="#6d4c41",
                radius=4),
            text(f"m{k}_name", f"Model {k}: {MODEL_NAMES[k - 1]}", [20, 516, 500, 36],
                 size=BODY, align="center", visible=False),
        ]
        if k >= 4:
            parts.append(panel(f"m{k}_lamp", [420, 210, 20, 20], [], background="#00e676",
                               radius=10, visible=False))
        models[k] = [p["id"] for p in parts]
        s.add(*parts)
    s.add(panel("no_pc", [60, 226, 420, 240], [
        text("no_pc_text", "No PC in this home yet.\nBuy one in the PC shop.", [0, 0, 420, 240],
             size=BODY, align="center", color=C["muted"]),
    ], background=C["card"], radius=16, visible=False))
    s.add(text("coin_left", "", [20, 300, 100, 40], size=SMALL, color=C["accent"], visible=False),
          text("coin_right", "", [420, 300, 110, 40], size=SMALL, color=C["accent"],
               align="right", visible=False))
    s.add(panel("terminal", [12, 564, 516, 190], [
        text(f"line{i + 1}", TYPED_LINES[i], [16, 12 + i * 42, 484, 40], size=SMALL,
             color=C["term_text"]) for i in range(4)
    ], background=C["term"], border=C["good"], radius=10))
    s.add(button("type", "Type code", [12, 770, 250, 90], "anim.Animation_Next", size=BODY,
                 background=C["blue"]),
          button("mine", "Mine", [278, 770, 250, 90], "profit.Tap", size=TITLE,
                 background=C["good"]),
          text("pc_hint", "Every line typed mines one second's worth.", [12, 872, 516, 40],
               size=SMALL, align="center", color=C["muted"]))
    fields = {f"Model{k}": models[k] for k in range(1, 6)}
    # The sanction first, so the models shown already reflect what it took away.
    s.use(comp("sanction", "Ban", check=0),
          comp("anim", "Aimation_Manager_Text", check_=0, Placeholder="no_pc",
               CoinLeft="coin_left", CoinRight="coin_right",
               Lines=[f"line{i + 1}" for i in range(4)], **fields),
          comp("profit", "Profit"),
          comp("mine_sound", "Fx", Clip="coin", Button="mine"),
          comp("balance_show", "Balance", Text="balance", checker=0),
          comp("rate_show", "ProfitSecShow", Text="rate"))
    s.upload_money()
    s.use(comp("up_bitcoin", "Get_Money_Bit"), comp("up_pc", "Get_PC_Up_money_profit"))
    return s


PARTS = [
    ("board", "MotherBoard", "Motherboard", "The base: every other part builds on it."),
    ("power", "Power_Supply", "Power supply", "At most one level above the motherboard."),
    ("graphics", "Graphic_Card", "Graphic card", "At most one above the lower of those two."),
    ("cpu", "CPU", "CPU", "At most one above the lowest of the other three."),
]


def upgrades_screen():
    s = Screen(UPGRADES, "upgrades", "Upgrades")
    money_line(s, 88, show_rate=True)
    s.add(text("upgrade_hint", "Each level raises your PC's mining rate. Five levels per part.",
               [16, 146, 508, 40], size=SMALL, align="center", color=C["muted"]))
    for i, (id, part, label, rule) in enumerate(PARTS):
        s.add(card(f"{id}_card", [12, 196 + i * 150, 516, 140], [
            text(f"{id}_name", label, [16, 10, 340, 40], size=TITLE),
            text(f"{id}_rule", rule, [16, 54, 340, 30], size=SMALL, color=C["muted"]),
            text(f"{id}_cost", "", [16, 90, 170, 40], size=BODY, color=C["accent"]),
            text(f"{id}_level", "", [186, 90, 170, 40], size=SMALL, color=C["muted"]),
            button(f"{id}_buy", "Upgrade", [370, 40, 130, 64], f"{id}.Buy", background=C["good"]),
            text(f"{id}_max", "MAX", [370, 40, 130, 64], size=BODY, align="center",
                 color=C["ok"], background=C["card2"], radius=10, visible=False),
        ]))
        s.use(comp(id, "BuyUpgrade", Part=part, scene=NO_DOLLARS, Panel="order_panel",
                   CostText=f"{id}_cost", Main_Button=f"{id}_buy", Max_Button=f"{id}_max"),
              comp(f"{id}_level_show", "Part_Level", Part=part, Text=f"{id}_level"))
    dialog(s, "order_panel", "Not yet",
           "Upgrade the motherboard first. The power supply may be one level above it, the "
           "graphic card one above the lower of those two, and the CPU one above the lowest of "
           "the other three.", "OK", "again.ChangeLevel")
    s.add(text("upgrade_note", "Upgrades go to your best PC. A new PC starts again at level 0.",
               [20, 800, 500, 60], size=SMALL, wrap=True, color=C["muted"]))
    s.go("again", UPGRADES)
    s.upload_money()
    s.use(comp("up_pc", "Get_PC_Up_money_profit"))
    return s


def cooler_screen():
    s = Screen(COOLER, "cooler", "Cooler")
    money_line(s, 88, show_rate=True)
    s.add(card("run_card", [12, 150, 516, 420], [
        text("run_label", "Cooling time left", [0, 20, 516, 36], size=BODY, align="center",
             color=C["muted"]),
        obj("bar", "run_bar", [40, 70, 436, 40], fill=0.0, bar_color="#4fc3f7",
            background=C["line"], radius=8),
        text("run_left", "", [0, 120, 516, 60], size=TITLE, align="center"),
        button("restart", "Restart cooler", [78, 200, 360, 90], "cooler.Click", size=TITLE,
               background=C["blue"]),
        text("run_note", "Mining stops when the run ends. A restart recomputes the rate from "
             "your PC and its parts.", [30, 310, 456, 90], size=SMALL, wrap=True,
             color=C["muted"]),
    ]))
    s.add(card("fan_card", [12, 586, 516, 220], [
        text("fan_label", "Longer runs", [16, 16, 320, 44], size=TITLE),
        text("fan_note", "Each upgrade adds one hour to every run.", [16, 66, 320, 60],
             size=SMALL, wrap=True, color=C["muted"]),
        text("fan_cost", "", [16, 140, 320, 50], size=TITLE, color=C["accent"]),
        button("fan_buy", "Upgrade", [350, 120, 150, 72], "cooler.Buy", background=C["good"]),
    ]))
    s.use(comp("cooler", "Cooler", Scene=NO_DOLLARS, bar="run_bar", Text="fan_cost",
               Information="run_left"))
    s.upload_money()
    s.use(comp("up_cooler", "Get_Profit_ProfitNew_Collert_CollerUp"))
    return s


def pc_prerequisite(tier):
    home = home_of_tier(tier)
    return "AlwaysOne" if home == 0 else f"house{home}"


def pc_price(catalogue, tier):
    return PC_PRICE_FACTOR * catalogue[tier - 1][1][0]


def shop_screen(index, tiers, catalogue):
    first, last = tiers[0], tiers[-1]
    s = Screen(index, f"pc shop {first}-{last}", "")
    s.title_children = [c for c in s.title_children if c["id"] != "title"]
    s.title_right(text("title", f"PC shop · {first}–{last}", [140, 4, 260, 40], size=BODY,
                       align="center"))
    s.title_right(text("dollars", "", [140, 44, 260, 28], size=SMALL, align="center",
                       color=C["accent"]))
    other = SHOP_HIGH if index == SHOP_LOW else SHOP_LOW
    label = "11–20 »" if index == SHOP_LOW else "« 1–10"
    s.title_right(button("other_page", label, [408, 14, 120, 48], "other_page_nav.ChangeLevel",
                         size=SMALL, background=C["back"]))
    s.go("other_page_nav", other)
    for i, tier in enumerate(tiers):
        base = catalogue[tier - 1][0]
        home = home_of_tier(tier)
        needs = "no house needed" if home == 0 else f"needs the {HOUSE_NAMES[home - 1]}"
        s.add(card(f"pc{tier}_row", [8, 84 + i * 87, 524, 84], [
            image(f"pc{tier}_pic", f"pc{model_of_tier(tier)}", [8, 7, 70, 70]),
            text(f"pc{tier}_name", f"Tier {tier} · {MODEL_NAMES[model_of_tier(tier) - 1]}",
                 [88, 6, 306, 34], size=BODY),
            text(f"pc{tier}_info", f"{base} ₿/sec · {needs}", [88, 44, 306, 30], size=SMALL,
                 color=C["muted"]),
            text(f"pc{tier}_price", f"{pc_price(catalogue, tier)} $", [398, 4, 118, 30],
                 size=SMALL, align="right", color=C["accent"]),
            button(f"pc{tier}_buy", "Buy", [398, 36, 118, 42], f"buy_pc{tier}.BuyComputer",
                   size=SMALL, background=C["good"]),
            marker(f"pc{tier}_owned", [398, 36, 118, 42]),
        ]))
        s.use(comp(f"buy_pc{tier}", "Buy", Cost=pc_price(catalogue, tier), PC=f"pc{tier}",
                   PCProfitSecInt=float(base), OurPC=pc_prerequisite(tier), scene=NO_DOLLARS,
                   Panel="needs_panel"))
    low = [t for t in tiers if t <= 5]
    if low:
        s.use(comp("owned_first", "Checkbought", Offers=[f"pc{t}_buy" for t in low],
                   Bought=[f"pc{t}_owned" for t in low]))
    for tier in tiers:
        if tier > 5:
            s.use(comp(f"owned_pc{tier}", "CheckBought1", PC=f"pc{tier}", Max=f"pc{tier}_owned",
                       Button=f"pc{tier}_buy"))
    dialog(s, "needs_panel", "House needed",
           "This PC goes into a bigger home: buy the house named under the offer first.",
           "OK", "again.ChangeLevel")
    s.go("again", index)
    s.use(comp("dollars_show", "Balance_Dollars", Text="dollars"))
    s.upload_money()
    s.use(comp("up_pc_debt", "Get_Pcdebit_time_int"))
    return s


def houses_screen():
    s = Screen(HOUSES, "houses", "Houses")
    s.title_right(text("dollars", "", [400, 20, 128, 36], size=SMALL, align="right",
                       color=C["accent"]))
    for k in range(1, 6):
        y = 84 + (k - 1) * 160
        needs = "no house needed" if k == 1 else f"needs the {HOUSE_NAMES[k - 2]}"
        s.add(card(f"house{k}_row", [8, y, 524, 150], [
            image(f"house{k}_pic", f"house{k}", [10, 10, 130, 130]),
            text(f"house{k}_name", HOUSE_NAMES[k - 1], [156, 10, 220, 44], size=TITLE),
            text(f"house{k}_info", needs, [156, 58, 220, 30], size=SMALL, color=C["muted"]),
            text(f"house{k}_price", f"{HOUSE_PRICES[k - 1]} $", [156, 96, 220, 40], size=BODY,
                 color=C["accent"]),
            button(f"house{k}_buy", "Buy", [384, 80, 130, 56], f"buy_house{k}.BuySth",
                   background=C["good"]),
            marker(f"house{k}_owned", [384, 80, 130, 56]),
        ]))
        s.use(comp(f"buy_house{k}", "BuyHouse", Cost=HOUSE_PRICES[k - 1], House=f"house{k}",
                   Ourhouse="Alwaysone" if k == 1 else f"house{k - 1}", scene=NO_DOLLARS,
                   Panel="needs_panel", Max=f"house{k}_owned"))
    s.add(text("move_note", "Moving leaves your PC behind: mining stops until you buy a PC for "
               "the new home.", [20, 886, 500, 60], size=SMALL, wrap=True,
               color=C["muted"]))
    dialog(s, "needs_panel", "Not yet", "Each house is sold only to the owner of the one before "
           "it.", "OK", "again.ChangeLevel")
    s.go("again", HOUSES)
    s.use(comp("owned", "CheckHouse", Offers=[f"house{k}_buy" for k in range(1, 5)],
               Bought=[f"house{k}_owned" for k in range(1, 5)]),
          comp("repair", "Change_House"),
          comp("dollars_show", "Balance_Dollars", Text="dollars"))
    s.upload_money()
    s.use(comp("up_house_debt", "Get_HouseDebit_time_int"))
    return s


def cars_screen():
    s = Screen(CARS, "cars", "Cars")
    s.title_right(text("dollars", "", [400, 20, 128, 36], size=SMALL, align="right",
                       color=C["accent"]))
    for k in range(1, 5):
        y = 88 + (k - 1) * 200
        s.add(card(f"car{k}_row", [8, y, 524, 190], [
            image(f"car{k}_pic", f"car{k}", [10, 10, 170, 170]),
            text(f"car{k}_name", CAR_NAMES[k - 1], [196, 20, 310, 44], size=TITLE),
            text(f"car{k}_price", f"{CAR_PRICES[k - 1]} $", [196, 70, 310, 40], size=BODY,
                 color=C["accent"]),
            button(f"car{k}_buy", "Buy", [374, 118, 140, 60], f"buy_car{k}.BuySth",
                   background=C["good"]),
            marker(f"car{k}_owned", [374, 118, 140, 60]),
        ]))
        s.use(comp(f"buy_car{k}", "BuyCar", Cost=CAR_PRICES[k - 1], Car=f"car{k}",
                   scene=NO_DOLLARS))
    s.use(comp("owned", "CheckCar", Offers=[f"car{k}_buy" for k in range(1, 5)],
               Bought=[f"car{k}_owned" for k in range(1, 5)]),
          comp("dollars_show", "Balance_Dollars", Text="dollars"))
    s.upload_money()
    return s


def property_screen():
    s = Screen(PROPERTY, "property", "Property")

    def row(id, label, y, pictures, none_id, none_text):
        children = [text(f"{id}_label", label, [200, 20, 300, 40], size=TITLE)]
        children += [image(p, p.replace("own_", ""), [16, 16, 170, 170], visible=False)
                     for p in pictures]
        children.append(text(none_id, none_text, [200, 80, 300, 80], size=BODY, wrap=True,
                             color=C["muted"], visible=False))
        s.add(card(f"{id}_card", [12, y, 516, 202], children))

    row("pc", "Computer", 88, [f"own_pc{k}" for k in range(1, 6)], "not_mining",
        "Not mining right now")
    row("house", "House", 302, [f"own_house{k}" for k in range(1, 5)], "no_house",
        "No house yet")
    row("car", "Car", 516, [f"own_car{k}" for k in range(1, 5)], "no_car", "No car yet")
    s.add(button("save", "Save to server", [120, 744, 300, 64], "up_house.Click",
                 background=C["blue"]),
          text("save_note", "Sends your house and dollars to the server, where friends see "
               "them.", [40, 820, 460, 60], size=SMALL, wrap=True,
               color=C["muted"]))
    s.use(comp("owned", "Property", PCs=[f"own_pc{k}" for k in range(1, 6)], Idle="not_mining",
               Houses=[f"own_house{k}" for k in range(1, 5)], Homeless="no_house",
               Cars=[f"own_car{k}" for k in range(1, 5)], Carless="no_car"))
    s.upload_money()
    s.use(comp("up_house", "Get_House_balance"), comp("up_pc", "Get_PC_Up_money_profit"))
    return s


def bank_screen():
    s = Screen(BANK, "bank", "Bank")
    money_line(s, 88)
    for y, id, label, tap, note in [
            (150, "pc_bill", "Electricity", "bank.PayForPC",
             "Charged every day for your PC. After three unpaid days mining stops until you pay."),
            (450, "house_bill", "House", "bank.PayForHouse",
             "Charged every day for your house. After three unpaid days the bank takes the house "
             "back, with the PCs in it, and pays you a fixed sum.")]:
        s.add(card(id, [12, y, 516, 286], [
            text(f"{id}_label", label, [16, 14, 484, 44], size=TITLE),
            text(f"{id}_debt", "", [16, 64, 484, 50], size=TITLE, color=C["accent"]),
            text(f"{id}_note", note, [16, 120, 484, 80], size=SMALL, wrap=True,
                 color=C["muted"]),
            button(f"{id}_pay", "Pay", [158, 206, 200, 64], tap, background=C["good"]),
        ]))
    s.use(comp("bank", "Bank", Information="house_bill_debt", Information_PC="pc_bill_debt",
               Scene=NO_DOLLARS),
          comp("bank_on", "Bank_Animation", Object="pc_bill"),
          comp("bank_off", "Bank_Animation_Close", Object="house_bill"))
    s.upload_money()
    s.use(comp("up_house_debt", "Get_HouseDebit_time_int"),
          comp("up_pc_debt", "Get_Pcdebit_time_int"))
    return s


def work_screen():
    s = Screen(WORK, "work", "Work")
    money_line(s, 88)
    s.add(card("pay_card", [12, 150, 516, 330], [
        text("salary_label", "Salary per day", [16, 14, 484, 36], size=BODY, color=C["muted"]),
        text("salary", "", [16, 50, 484, 50], size=TITLE),
        text("waiting_label", "Waiting to be paid", [16, 114, 484, 36], size=BODY,
             color=C["muted"]),
        text("waiting", "", [16, 150, 484, 50], size=TITLE, color=C["accent"]),
        button("withdraw", "Withdraw", [158, 226, 200, 72], "work.Withdraw",
               background=C["good"]),
    ]))
    s.add(card("raise_card", [12, 496, 516, 260], [
        text("raise_label", "A better job", [16, 14, 484, 44], size=TITLE),
        text("raise_note", "Raises the salary by 20 %. The first job is free.", [16, 62, 484, 40],
             size=SMALL, color=C["muted"]),
        text("raise_cost", "", [16, 110, 484, 50], size=TITLE, color=C["accent"]),
        button("raise", "Get a raise", [138, 176, 240, 64], "work.Buy", background=C["blue"]),
    ]))
    s.add(text("work_note", "Pay builds up hour by hour, up to one day of mining income.",
               [20, 776, 500, 60], size=SMALL, wrap=True, color=C["muted"]))
    s.use(comp("work", "Work", Salary="salary", Withdraw_t="waiting", Cost="raise_cost",
               scene=NO_DOLLARS))
    s.upload_money()
    s.use(comp("up_work", "Get_Work"))
    return s


def daily_screen():
    s = Screen(DAILY, "daily reward", "Daily reward")
    money_line(s, 88)
    s.add(card("daily_card", [12, 150, 516, 360], [
        text("next_label", "Next reward", [0, 20, 516, 36], size=BODY, align="center",
             color=C["muted"]),
        text("next", "…", [0, 64, 516, 70], size=HUGE, align="center", color=C["accent"]),
        button("claim", "Claim", [128, 160, 260, 90], "daily.Click", size=TITLE,
               background=C["good"]),
        text("daily_note", "Come back every day: day n of a streak pays n × 100 $. Miss a day and "
             "the streak starts again.", [30, 264, 456, 80], size=SMALL, wrap=True, color=C["muted"]),
    ]))
    dialog(s, "reward_panel", "Reward", "", "Home", "home.Change")
    s.use(comp("daily", "Daily_Reward", Panel="reward_panel", Information="next",
               Text="reward_panel_message"))
    s.upload_money()
    return s


def exchange_screen():
    s = Screen(EXCHANGE, "exchange", "Exchange")
    s.add(card("have_card", [12, 88, 516, 150], [
        text("coins_label", "Bitcoin", [16, 10, 240, 30], size=SMALL, color=C["muted"]),
        text("coins", "", [16, 40, 484, 50], size=TITLE, color=C["accent"]),
        text("dollars", "", [16, 96, 484, 44], size=BODY),
    ]))
    s.add(card("trade_card", [12, 254, 516, 470], [
        text("course", "Fetching the rate…", [0, 16, 516, 50], size=TITLE, align="center"),
        text("amount_label", "Bitcoin to sell", [40, 86, 436, 36], size=BODY, color=C["muted"]),
        obj("input", "amount", [40, 126, 436, 64], on_edit="have.Exchange", font_size=BODY),
        text("preview_label", "You get", [40, 210, 436, 36], size=BODY, color=C["muted"]),
        text("preview", "0 $", [40, 246, 436, 60], size=HUGE, color=C["accent"]),
        button("exchange", "Exchange", [128, 330, 260, 84], "have.Change", size=TITLE,
               background=C["good"]),
    ]))
    s.add(text("exchange_note", "Dollars are paid for the amount rounded to whole bitcoin.",
               [20, 740, 500, 60], size=SMALL, wrap=True, color=C["muted"]))
    s.use(comp("have", "Have", Field="amount", CourseText="course", DollarsText="preview",
               scene=EXCHANGE_REFUSED),
          comp("coins_show", "Balance", Text="coins", checker=2),
          comp("dollars_show", "Balance_Dollars", Text="dollars"))
    s.upload_money()
    return s


def promo_screen():
    s = Screen(PROMO, "promo codes", "Promo code")
    s.add(card("promo_card", [12, 100, 516, 380], [
        text("promo_label", "Type a promo code", [40, 24, 436, 40], size=BODY, color=C["muted"]),
        obj("input", "promo_code", [40, 70, 436, 64], font_size=BODY),
        button("redeem", "Redeem", [128, 160, 260, 84], "promo.Exchange", size=TITLE,
               background=C["good"]),
        text("promo_note", "A code is 20 letters and digits. A good one pays bitcoin at once.",
             [30, 270, 456, 80], size=SMALL, wrap=True, color=C["muted"]),
    ]))
    s.add(card("promo_balance", [12, 500, 516, 110], [
        text("coins_label", "Bitcoin", [16, 10, 240, 30], size=SMALL, color=C["muted"]),
        text("coins", "", [16, 44, 484, 50], size=TITLE, color=C["accent"]),
    ]))
    s.use(comp("promo", "CheckPomocode", Field="promo_code"),
          comp("coins_show", "Balance", Text="coins", checker=2))
    s.upload_money()
    return s


# The values the restore screen fetches one by one, besides the full restore. The four component
# levels are left out: each writes to the tier that the key "pc" names when its reply lands, and on
# one screen with `Pc` that can still be the tier of an earlier download.
RESTORE_DOWNLOADS = ["Dollars", "Bitcoin", "Profitsec", "ProfitOld", "Get_Profit_inf", "Fantimer",
                     "Fanupgrade", "Pc", "House", "House_debit", "House_debit_int",
                     "House_debit_time", "Pc_debit", "Pc_debit_int", "Pc_debit_time", "Salary",
                     "Salary_cost", "Salary_money", "Score", "Time_work"]


def restore_screen():
    s = Screen(RESTORE, "restore", "Restore")
    s.add(card("restore_card", [12, 120, 516, 360], [
        text("restore_heading", "Restoring from the server", [0, 30, 516, 50], size=TITLE,
             align="center", color=C["accent"]),
        text("restore_text", "Your PCs, parts, balances, cooler, house, bills and job are being "
             "replaced by the copy the server keeps. It takes a moment; then go home.",
             [30, 100, 456, 150], size=BODY, wrap=True),
        button("restore_done", "Home", [128, 260, 260, 80], "home.Change", size=TITLE,
               background=C["good"]),
    ]))
    s.use(comp("restore_all", "Get_All"))
    # No upload here: this screen takes the server's copy, and an upload of the device's values
    # racing the restore's reads would hand the device's own values back.
    for name in RESTORE_DOWNLOADS:
        s.use(comp(f"fetch_{name.lower()}", name))
    return s


def message_screen(index, name, title, heading, message, buttons, components=(), money=True,
                   back="home"):
    s = Screen(index, name, title, back=back)
    s.add(card("message_card", [12, 150, 516, 250], [
        text("heading", heading, [0, 24, 516, 60], size=TITLE, align="center",
             color=C["accent"]),
        text("message", message, [30, 96, 456, 130], size=BODY, wrap=True),
    ]))
    for i, (id, label, tap, level) in enumerate(buttons):
        s.add(button(id, label, [120, 430 + i * 96, 300, 80], tap, size=BODY,
                     background=C["blue"] if i == 0 else C["back"]))
        if level is not None:
            s.go(tap.split(".")[0], level)
    s.use(*components)
    if money:
        s.upload_money()
    return s


def no_dollars_screen():
    return message_screen(
        NO_DOLLARS, "not enough dollars", "Sorry", "Not enough dollars",
        "Exchange bitcoin, collect your salary or the daily reward, then try again. The bank "
        "also comes here when there is nothing to pay.",
        [("to_exchange", "Exchange", "exchange_nav.ChangeLevel", EXCHANGE)])


def exchange_refused_screen():
    return message_screen(
        EXCHANGE_REFUSED, "exchange refused", "Sorry", "Exchange refused",
        "You can sell at most the bitcoin you have, and never a negative amount.",
        [("to_exchange", "Back to the exchange", "exchange_nav.ChangeLevel", EXCHANGE)])


def banned_screen():
    # The checking form: a lifted ban (state 1 or 2 stored) sends the player on to the start.
    return message_screen(
        BANNED, "banned", "Account", "Account suspended",
        "Your account is suspended for now. Check again later: once the ban is lifted you go "
        "on from here.",
        [("check_again", "Check again", "again.ChangeLevel", BANNED)],
        [comp("ban", "Ban", check=7)])


def reenter_screen():
    s = Screen(REENTER, "re-entry", "Sign in again")
    s.add(card("reenter_card", [12, 120, 516, 520], [
        text("reenter_heading", "Confirm it's you", [0, 24, 516, 50], size=TITLE,
             align="center", color=C["accent"]),
        text("reenter_text", "Type the word that support gave you and confirm.",
             [30, 90, 456, 70], size=BODY, wrap=True),
        obj("input", "reenter_word", [40, 180, 436, 64], on_edit="reenter.Email",
            font_size=BODY),
        button("reenter_ok", "Confirm", [128, 270, 260, 80], "reenter.Check", size=TITLE,
               background=C["good"]),
        text("reenter_status", "", [30, 370, 456, 50], size=BODY, align="center"),
        button("start_over", "Start over", [128, 430, 260, 64], "reenter.Click",
               background=C["back"]),
    ]))
    s.use(comp("reenter", "Reenter", Inputfield="reenter_word", ScoresText="reenter_status"))
    s.upload_money()
    return s


def offline_screen():
    # No money upload and no home control: the server is out of reach, and the way out is the
    # start screen, which uploads before it lets the player go on.
    return message_screen(
        OFFLINE, "no connection", "Offline", "No connection",
        "The game server cannot be reached. Check your connection and try again.",
        [("retry", "Retry", "retry_nav.ChangeLevel", START)], money=False,
        back=(START, "Start"))


def outdated_screen():
    s = message_screen(
        OUTDATED, "outdated version", "Update", "Please update",
        "This version of the game is out of date. Install the new version to go on playing.",
        [("to_start", "Back to start", "start_nav.ChangeLevel", START)],
        [comp("fail_version", "Fail_Version")], money=False, back=(START, "Start"))
    return s


def build(catalogue):
    screens = [start_screen()]
    screens += [home_screen(h) for h in range(4)]
    screens += [leaderboard_screen(), pc_screen(), upgrades_screen(), cooler_screen(),
                shop_screen(SHOP_LOW, list(range(1, 11)), catalogue),
                shop_screen(SHOP_HIGH, list(range(11, 21)), catalogue),
                houses_screen(), cars_screen(), property_screen(), bank_screen(), work_screen(),
                daily_screen(), exchange_screen(), promo_screen(), restore_screen(),
                no_dollars_screen(), exchange_refused_screen(), banned_screen(),
                reenter_screen(), offline_screen(), outdated_screen()]
    return screens


# --- layout checks -----------------------------------------------------------------------------

def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def check_layout(screen):
    problems = []

    def walk(objects, bounds, where):
        shown = []
        for o in objects:
            r = o["rect"]
            if r[0] < 0 or r[1] < 0 or r[0] + r[2] > bounds[0] or r[1] + r[3] > bounds[1]:
                problems.append(f"{where}: {o['id']} {r} leaves its {bounds[0]}x{bounds[1]} area")
            full = r == [0, 0, W, H]
            if o.get("visible", True) and not full:
                for other in shown:
                    if overlaps(r, other["rect"]):
                        problems.append(f"{where}: {o['id']} overlaps {other['id']}")
                shown.append(o)
            if "children" in o:
                walk(o["children"], (r[2], r[3]), where)

    walk(screen["objects"], (W, H), f"screen {screen['index']}")
    return problems


def write(out_dir):
    catalogue = read_catalogue()
    screens = [s.json() for s in build(catalogue)]
    problems = [p for s in screens for p in check_layout(s)]
    if problems:
        sys.exit("layout problems:\n  " + "\n  ".join(problems))
    os.makedirs(out_dir, exist_ok=True)
    for old in os.listdir(out_dir):
        if old.endswith(".json"):
            os.remove(os.path.join(out_dir, old))
    for s in screens:
        name = re.sub(r"[^a-z0-9]+", "_", s["name"]).strip("_")
        path = os.path.join(out_dir, f"{s['index']:02d}_{name}.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(s, f, ensure_ascii=False, indent=1)
            f.write("\n")
    print(f"{len(screens)} screens written to {out_dir}")


if __name__ == "__main__":
    write(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "screens"))
