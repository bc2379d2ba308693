"""The exchange of bitcoin for dollars, and the promo codes."""
from .common import BODY, HUGE, SMALL, TITLE, C, Screen, button, card, comp, obj, text
from .index import index_of


def exchange_screen(index, name):
    s = Screen(index, name, "Exchange")
    s.add(card("have_card", [12, 88, 516, 150], [
        text("coins_label", "Bitcoin", [16, 10, 240, 30], size=SMALL, color=C["muted"]),
        text("coins", "", [16, 40, 484, 50], size=TITLE, color=C["accent"], unit="₿"),
        text("dollars", "", [16, 96, 484, 44], size=BODY),
    ]))
    s.add(card("trade_card", [12, 254, 516, 470], [
        text("course", "Fetching the rate…", [0, 16, 516, 50], size=TITLE, align="center"),
        text("amount_label", "Bitcoin to sell", [40, 86, 436, 36], size=BODY, color=C["muted"]),
        obj("input", "amount", [40, 126, 436, 64], on_edit="have.Exchange", font_size=BODY,
            keyboard="numeric"),
        text("preview_label", "You get", [40, 210, 436, 36], size=BODY, color=C["muted"]),
        text("preview", "", [40, 246, 436, 60], size=HUGE, color=C["accent"]),
        button("exchange", "Exchange", [128, 330, 260, 84], "have.Change", size=TITLE,
               background=C["good"]),
        text("exchange_status", "", [20, 420, 476, 40], size=BODY, align="center",
             color=C["accent"]),
    ]))
    s.add(text("exchange_note", "Dollars are paid for the amount rounded to whole bitcoin.",
               [20, 740, 500, 60], size=SMALL, wrap=True, color=C["muted"]))
    s.use(comp("have", "Have", Field="amount", CourseText="course", DollarsText="preview",
               scene=index_of("exchange refused"), Status="exchange_status",
               Delta=s.delta([252, 184, 260, 44])),
          comp("coins_show", "Balance", Text="coins", checker=2),
          comp("dollars_show", "Balance_Dollars", Text="dollars"))
    s.upload_money()
    return s


def promo_screen(index, name):
    s = Screen(index, name, "Promo code")
    s.add(card("promo_card", [12, 100, 516, 400], [
        text("promo_label", "Type a promo code", [40, 24, 436, 40], size=BODY, color=C["muted"]),
        obj("input", "promo_code", [40, 70, 436, 64], font_size=BODY),
        button("redeem", "Redeem", [128, 160, 260, 84], "promo.Exchange", size=TITLE,
               background=C["good"]),
        text("promo_status", "", [30, 256, 456, 40], size=BODY, align="center"),
        text("promo_note", "Type the code as you got it. A good one pays bitcoin at once.",
             [30, 300, 456, 80], size=SMALL, wrap=True, color=C["muted"]),
    ]))
    s.add(card("promo_balance", [12, 516, 516, 110], [
        text("coins_label", "Bitcoin", [16, 10, 240, 30], size=SMALL, color=C["muted"]),
        text("coins", "", [16, 44, 484, 50], size=TITLE, color=C["accent"], unit="₿"),
    ]))
    s.use(comp("promo", "CheckPomocode", Field="promo_code", Status="promo_status",
               Delta=s.delta([252, 560, 260, 44])),
          comp("coins_show", "Balance", Text="coins", checker=2))
    s.upload_money()
    return s
