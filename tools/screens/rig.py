"""The player's PC: the PC screen with its models and typed lines, the upgrades and the cooler."""
from .catalogue import MODEL_NAMES
from .common import (BODY, SMALL, TITLE, C, Screen, button, card, comp, dialog, image, money_line,
                     obj, panel, text)
from .index import index_of

TYPED_LINES = ["> fetching block template", "> hashing nonce 0x00a3f2e1",
               "> share accepted", "> reward sent to your wallet"]


def pc_screen(index, name):
    s = Screen(index, name, "My PC")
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
    delta = s.delta([140, 716, 260, 44])
    # The sanction first, so the models shown already reflect what it took away.
    s.use(comp("sanction", "Ban", check=0),
          comp("anim", "Aimation_Manager_Text", check_=0, Placeholder="no_pc",
               CoinLeft="coin_left", CoinRight="coin_right",
               Lines=[f"line{i + 1}" for i in range(4)], Delta=delta, Button="type", **fields),
          comp("profit", "Profit", Delta=delta, Button="mine"),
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


def upgrades_screen(index, name):
    s = Screen(index, name, "Upgrades")
    money_line(s, 88, show_rate=True)
    delta = s.delta([140, 138, 260, 44])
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
        s.use(comp(id, "BuyUpgrade", Part=part, scene=index_of("not enough dollars"),
                   Panel="order_panel", CostText=f"{id}_cost", Main_Button=f"{id}_buy",
                   Max_Button=f"{id}_max", Delta=delta),
              comp(f"{id}_level_show", "Part_Level", Part=part, Text=f"{id}_level"))
    dialog(s, "order_panel", "Not yet",
           "Upgrade the motherboard first. The power supply may be one level above it, the "
           "graphic card one above the lower of those two, and the CPU one above the lowest of "
           "the other three.", "OK", "again.ChangeLevel")
    s.add(text("upgrade_note", "Upgrades go to your best PC. A new PC starts again at level 0.",
               [20, 800, 500, 60], size=SMALL, wrap=True, color=C["muted"]))
    s.go("again", index)
    s.upload_money()
    s.use(comp("up_pc", "Get_PC_Up_money_profit"))
    return s


def cooler_screen(index, name):
    s = Screen(index, name, "Cooler")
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
    s.use(comp("cooler", "Cooler", Scene=index_of("not enough dollars"), bar="run_bar",
               Text="fan_cost", Information="run_left", Delta=s.delta([140, 138, 260, 44])))
    s.upload_money()
    s.use(comp("up_cooler", "Get_Profit_ProfitNew_Collert_CollerUp"))
    return s
