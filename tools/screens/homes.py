"""The homes, one screen per house (none, then houses 1 to 3) on one layout: balances, the Mine
button, the menu to every other screen, and the uploads that keep the server's mirror current."""
from .achievements import achievements_notice
from .ads import manager
from .catalogue import HOUSE_NAMES
from .common import (BODY, HUGE, SMALL, TITLE, C, Screen, button, card, comp, image, name_panel,
                     notice_card, panel, text)
from .index import index_of
from .shops import pc_price
from .shell import away_notice, summary
from .social import friends_notice, received_notice

# The menu's labels and the screens they open, four to a row.
MENU = [
    ("Top", "leaderboard: date"), ("My PC", "pc"), ("Upgrade", "upgrades"), ("Cooler", "cooler"),
    ("PCs 1–10", "pc shop 1-10"), ("PCs 11–20", "pc shop 11-20"), ("Houses", "houses"),
    ("Cars", "cars"), ("Property", "property"), ("Bank", "bank"), ("Work", "work"),
    ("Daily", "daily reward"), ("Exchange", "exchange"), ("Promo", "promo codes"),
    ("Free $", "rewards"), ("Settings", "settings"), ("Friends", "friends"), ("Company", "company"),
    ("Games", "mini-games"), ("Awards", "achievements"),
]


def home_screen(index, name, house):
    where = "Rented room" if house == 0 else HOUSE_NAMES[house - 1]
    s = Screen(index, name, where, back=(index_of("start"), "Start"))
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
    # Over the picture while they are up: why mining stopped, and a new player's first steps.
    to = {name: f"to_{index_of(name)}.ChangeLevel" for name in
          ("cooler", "bank", "exchange", "pc shop 1-10")}
    notice = [12, 312, 250, 236]
    s.add(notice_card("cooler_notice", notice,
                      "Mining stopped: the cooling run ended. A restart sets it going again.",
                      [("cooler_notice_go", "Restart the cooler", to["cooler"])]),
          notice_card("bank_notice", notice,
                      "Mining stopped: the bank holds it until the electricity bill is paid.",
                      [("bank_notice_go", "Pay the bank", to["bank"])]),
          notice_card("first_steps", notice, "",
                      [("first_steps_exchange", "Exchange", to["exchange"]),
                       ("first_steps_shop", "PCs 1–10", to["pc shop 1-10"])]),
          # After a house purchase: the PC stayed in the old home. Over the picture's sky, so the
          # new home stays in sight.
          panel("moved", [12, 312, 250, 84], [
              text("moved_text", "Your PC stayed in the old home.", [10, 4, 230, 30], size=SMALL),
              button("moved_shop", "Buy one for this home", [10, 36, 230, 40],
                     to["pc shop 1-10"], size=SMALL, background=C["blue"]),
          ], background=C["card2"], border=C["accent"], radius=16, visible=False))
    s.add(button("mine", "Mine", [278, 312, 250, 112], "profit.Tap", size=HUGE,
                 background=C["good"]),
          # The goal: the next step and the time it takes, and when the cooler stops mining.
          text("goal", "", [278, 430, 250, 64], size=SMALL, wrap=True, color=C["accent"]),
          text("goal_cooler", "", [278, 498, 250, 50], size=SMALL, wrap=True,
               color=C["muted"]),
          text("menu_label", "Go to", [16, 556, 508, 30], size=SMALL, color=C["muted"]))
    menu = [(label, index_of(target)) for label, target in MENU]
    # Four to a row; a short last row stretches its buttons across the width. The rows share the
    # height left below the label, at most 88 units a row.
    rows = (len(menu) + 3) // 4
    pitch = min(88, (952 - 592) // rows)
    for i, (label, to) in enumerate(menu):
        row, col = divmod(i, 4)
        in_row = min(4, len(menu) - row * 4)
        span = 4 // in_row
        x, w = 14 + col * span * 130, span * 130 - 8
        s.add(button(f"menu_{to}", label, [x, 592 + row * pitch, w, pitch - 8],
                     f"to_{to}.ChangeLevel", size=SMALL, background=C["blue"]))
    manager(s, 1)
    summary(s)
    name_panel(s)
    away_notice(s)
    delta = s.delta([278, 316, 250, 44])
    # Dollars friends sent arrive where the player spends most time, added to what the device
    # holds (the receipt never overwrites the balance).
    received_notice(s)
    friends_notice(s)
    achievements_notice(s)
    s.use(
        comp("server", "Server", PlaceText="place", Inputfield="name_input", text="name_status",
             Panel="name_panel", scene=index),
        # Profit before the uploads: a tick and the upload that carries it fall on the same frame.
        comp("profit", "Profit", Delta=delta, Button="mine"),
        comp("stopped", "Mining_Stopped", Cooler="cooler_notice", Bank="bank_notice"),
        comp("goal_show", "Goal", Text="goal", Cooler="goal_cooler"),
        comp("first_steps_show", "First_Steps", Panel="first_steps", Text="first_steps_text",
             Cost=pc_price(1), Moved="moved"),
        comp("mine_sound", "Fx", Clip="coin", Button="mine"),
        comp("balance_show", "Balance", Text="balance", checker=0),
        comp("dollars_show", "Balance_Dollars", Text="dollars"),
        comp("rate_show", "ProfitSecShow", Text="rate"),
        comp("tap_show", "ProfitShow", Text="per_tap"),
        comp("ban_check", "BanInfo", level=index_of("re-entry")),
        comp("connection", "Check_Internet", Level=index_of("no connection")),
        comp("report", "Inf"),
        comp("report_once", "GetInformationOnce"),
        comp("picture_anim", "Home_Scene_Animation", Object="home_pic"),
    )
    s.upload_money()
    s.use(comp("up_bitcoin", "Get_Money_Bit"), comp("up_house_debt", "Get_HouseDebit_time_int"),
          comp("up_pc_debt", "Get_Pcdebit_time_int"), comp("up_score", "Get_Score"),
          comp("up_work", "Get_Work"), comp("up_cooler", "Get_Profit_ProfitNew_Collert_CollerUp"),
          comp("up_pc", "Get_PC_Up_money_profit"))
    for _, to in menu:
        s.go(f"to_{to}", to)
    return s
