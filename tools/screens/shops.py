"""The shops: PCs (two pages of ten tiers), houses and cars, priced from the game's catalogues."""
from .catalogue import (CAR_NAMES, HOUSE_NAMES, MODEL_NAMES, car_prices, home_of_tier,
                        house_prices, model_of_tier, pc_price_factor, pc_tiers)
from .common import (BODY, SMALL, TITLE, C, Screen, button, card, comp, dialog, image, marker,
                     text)
from .index import index_of

# The two pages of the PC shop, each naming the other.
PC_PAGES = {"pc shop 1-10": ("pc shop 11-20", "11–20 »"),
            "pc shop 11-20": ("pc shop 1-10", "« 1–10")}


def pc_prerequisite(tier):
    home = home_of_tier(tier)
    return "AlwaysOne" if home == 0 else f"house{home}"


def pc_price(tier):
    return pc_price_factor() * pc_tiers()[tier - 1][1][0]


def pc_shop_screen(index, name, first, last):
    tiers = list(range(first, last + 1))
    no_dollars = index_of("not enough dollars")
    s = Screen(index, name, "")
    s.title_children = [c for c in s.title_children if c["id"] != "title"]
    s.title_right(text("title", f"PC shop · {first}–{last}", [140, 4, 260, 40], size=BODY,
                       align="center"))
    s.title_right(text("dollars", "", [140, 44, 260, 28], size=SMALL, align="center",
                       color=C["accent"]))
    s.delta([140, 90, 260, 44])
    other, label = PC_PAGES[name]
    s.title_right(button("other_page", label, [408, 14, 120, 48], "other_page_nav.ChangeLevel",
                         size=SMALL, background=C["back"]))
    s.go("other_page_nav", index_of(other))
    for i, tier in enumerate(tiers):
        base = pc_tiers()[tier - 1][0]
        home = home_of_tier(tier)
        needs = "no house needed" if home == 0 else f"needs the {HOUSE_NAMES[home - 1]}"
        s.add(card(f"pc{tier}_row", [8, 84 + i * 87, 524, 84], [
            image(f"pc{tier}_pic", f"pc{model_of_tier(tier)}", [8, 7, 70, 70]),
            text(f"pc{tier}_name", f"Tier {tier} · {MODEL_NAMES[model_of_tier(tier) - 1]}",
                 [88, 6, 306, 34], size=BODY),
            text(f"pc{tier}_info", f"{base} ₿/sec · {needs}", [88, 44, 306, 30], size=SMALL,
                 color=C["muted"]),
            text(f"pc{tier}_price", f"{pc_price(tier)} $", [398, 4, 118, 30],
                 size=SMALL, align="right", color=C["accent"]),
            button(f"pc{tier}_buy", "Buy", [398, 36, 118, 42], f"buy_pc{tier}.BuyComputer",
                   size=SMALL, background=C["good"]),
            marker(f"pc{tier}_owned", [398, 36, 118, 42]),
        ]))
        s.use(comp(f"buy_pc{tier}", "Buy", Cost=pc_price(tier), PC=f"pc{tier}",
                   PCProfitSecInt=float(base), OurPC=pc_prerequisite(tier), scene=no_dollars,
                   Panel="needs_panel", Delta="delta"))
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


def houses_screen(index, name):
    prices = house_prices()
    s = Screen(index, name, "Houses")
    s.delta([140, 90, 260, 44])
    s.title_right(text("dollars", "", [400, 20, 128, 36], size=SMALL, align="right",
                       color=C["accent"]))
    for k in range(1, 6):
        y = 84 + (k - 1) * 160
        needs = "no house needed" if k == 1 else f"needs the {HOUSE_NAMES[k - 2]}"
        s.add(card(f"house{k}_row", [8, y, 524, 150], [
            image(f"house{k}_pic", f"house{k}", [10, 10, 130, 130]),
            text(f"house{k}_name", HOUSE_NAMES[k - 1], [156, 10, 220, 44], size=TITLE),
            text(f"house{k}_info", needs, [156, 58, 220, 30], size=SMALL, color=C["muted"]),
            text(f"house{k}_price", f"{prices[k - 1]} $", [156, 96, 220, 40], size=BODY,
                 color=C["accent"]),
            button(f"house{k}_buy", "Buy", [384, 80, 130, 56], f"buy_house{k}.BuySth",
                   background=C["good"]),
            marker(f"house{k}_owned", [384, 80, 130, 56]),
        ]))
        s.use(comp(f"buy_house{k}", "BuyHouse", Cost=prices[k - 1], House=f"house{k}",
                   Ourhouse="Alwaysone" if k == 1 else f"house{k - 1}",
                   scene=index_of("not enough dollars"), Panel="needs_panel",
                   Max=f"house{k}_owned", Delta="delta"))
    s.add(text("move_note", "Moving leaves your PC behind: mining stops until you buy a PC for "
               "the new home.", [20, 886, 500, 60], size=SMALL, wrap=True,
               color=C["muted"]))
    dialog(s, "needs_panel", "Not yet", "Each house is sold only to the owner of the one before "
           "it.", "OK", "again.ChangeLevel")
    s.go("again", index)
    s.use(comp("owned", "CheckHouse", Offers=[f"house{k}_buy" for k in range(1, 5)],
               Bought=[f"house{k}_owned" for k in range(1, 5)]),
          comp("repair", "Change_House"),
          comp("dollars_show", "Balance_Dollars", Text="dollars"))
    s.upload_money()
    s.use(comp("up_house_debt", "Get_HouseDebit_time_int"))
    return s


def cars_screen(index, name):
    prices = car_prices()
    s = Screen(index, name, "Cars")
    s.delta([140, 90, 260, 44])
    s.title_right(text("dollars", "", [400, 20, 128, 36], size=SMALL, align="right",
                       color=C["accent"]))
    for k in range(1, 5):
        y = 88 + (k - 1) * 200
        s.add(card(f"car{k}_row", [8, y, 524, 190], [
            image(f"car{k}_pic", f"car{k}", [10, 10, 170, 170]),
            text(f"car{k}_name", CAR_NAMES[k - 1], [196, 20, 310, 44], size=TITLE),
            text(f"car{k}_price", f"{prices[k - 1]} $", [196, 70, 310, 40], size=BODY,
                 color=C["accent"]),
            button(f"car{k}_buy", "Buy", [374, 118, 140, 60], f"buy_car{k}.BuySth",
                   background=C["good"]),
            marker(f"car{k}_owned", [374, 118, 140, 60]),
        ]))
        s.use(comp(f"buy_car{k}", "BuyCar", Cost=prices[k - 1], Car=f"car{k}",
                   scene=index_of("not enough dollars"), Delta="delta"))
    s.use(comp("owned", "CheckCar", Offers=[f"car{k}_buy" for k in range(1, 5)],
               Bought=[f"car{k}_owned" for k in range(1, 5)]),
          comp("dollars_show", "Balance_Dollars", Text="dollars"))
    s.upload_money()
    return s
