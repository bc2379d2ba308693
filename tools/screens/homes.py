"""The homes, one screen per house (none, then houses 1 to 3) on one layout: balances, the Mine
button, the menu to every other screen, and the uploads that keep the server's mirror current."""
from .catalogue import HOUSE_NAMES
from .common import BODY, HUGE, SMALL, TITLE, C, Screen, button, card, comp, image, name_panel, text
from .index import index_of

# The menu's labels and the screens they open, four to a row.
MENU = [
    ("Top", "leaderboard"), ("My PC", "pc"), ("Upgrade", "upgrades"), ("Cooler", "cooler"),
    ("PCs 1–10", "pc shop 1-10"), ("PCs 11–20", "pc shop 11-20"), ("Houses", "houses"),
    ("Cars", "cars"), ("Property", "property"), ("Bank", "bank"), ("Work", "work"),
    ("Daily", "daily reward"), ("Exchange", "exchange"), ("Promo", "promo codes"),
    ("Company", "company"), ("Games", "mini-games"),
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
    s.add(button("mine", "Mine", [278, 312, 250, 160], "profit.Tap", size=HUGE,
                 background=C["good"]),
          text("mine_hint", "Each tap mines half a second's worth", [278, 480, 250, 68],
               size=SMALL, wrap=True, color=C["muted"]),
          text("menu_label", "Go to", [16, 556, 508, 30], size=SMALL, color=C["muted"]))
    menu = [(label, index_of(target)) for label, target in MENU]
    # Four to a row; a short last row stretches its buttons across the width.
    for i, (label, to) in enumerate(menu):
        row, col = divmod(i, 4)
        in_row = min(4, len(menu) - row * 4)
        span = 4 // in_row
        x, w = 14 + col * span * 130, span * 130 - 8
        s.add(button(f"menu_{to}", label, [x, 592 + row * 88, w, 80], f"to_{to}.ChangeLevel",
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
        comp("ban_check", "BanInfo", level=index_of("re-entry")),
        comp("connection", "Check_Internet", Level=index_of("no connection")),
        comp("report", "Inf"),
        comp("report_once", "GetInformationOnce"),
    )
    s.upload_money()
    s.use(comp("up_bitcoin", "Get_Money_Bit"), comp("up_house_debt", "Get_HouseDebit_time_int"),
          comp("up_pc_debt", "Get_Pcdebit_time_int"), comp("up_score", "Get_Score"),
          comp("up_work", "Get_Work"), comp("up_cooler", "Get_Profit_ProfitNew_Collert_CollerUp"),
          comp("up_pc", "Get_PC_Up_money_profit"))
    for _, to in menu:
        s.go(f"to_{to}", to)
    return s
