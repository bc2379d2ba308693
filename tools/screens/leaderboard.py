"""The leaderboard: the top five, the player's place and the distance to the next place, the name
panel for a player not yet named; and the screen before it, which touches the leaderboard's date
and moves on."""
from .common import BODY, SMALL, TITLE, C, Screen, card, comp, name_panel, text

PLACE_ROWS = ("FirstPlace", "SecondPlace", "ThirdPlace", "ForthPlace", "FifthPlace")


def leaderboard_screen(index, name):
    s = Screen(index, name, "Leaderboard")
    rows = [text("top_label", "Top five", [16, 8, 484, 32], size=SMALL, color=C["muted"])]
    for k, _ in enumerate(PLACE_ROWS):
        rows.append(text(f"top{k + 1}", f"{k + 1}. …", [16, 44 + k * 60, 484, 56], size=BODY,
                         color=C["accent"] if k == 0 else None))
    s.add(card("top_card", [12, 88, 516, 352], rows))
    s.add(card("place_card", [12, 456, 516, 200], [
        text("place_label", "Your place", [16, 8, 484, 32], size=SMALL, color=C["muted"]),
        text("your_place", "", [16, 44, 484, 60], size=TITLE),
        text("next_place", "", [16, 116, 484, 60], size=BODY, wrap=True, color=C["muted"]),
    ]))
    s.add(text("place_note", "Players are ranked by the bitcoin they have mined in all; of two "
               "with the same amount, whoever got there first ranks higher.",
               [30, 680, 480, 80], size=SMALL, wrap=True, color=C["muted"]))
    name_panel(s)
    s.use(comp("server", "Server", Inputfield="name_input", text="name_status", Panel="name_panel",
               scene=index))
    for k, row in enumerate(PLACE_ROWS):
        s.use(comp(f"top_{k + 1}", row, PlaceText=f"top{k + 1}"))
    s.use(comp("you", "YourPlace", PlaceText="your_place"),
          comp("next", "Next_Place", ScoresText="next_place"))
    s.upload_money()
    s.use(comp("up_score", "Get_Score"))
    return s


def leaderboard_date_screen(index, name):
    s = Screen(index, name, "Leaderboard")
    s.add(card("date_card", [12, 300, 516, 200], [
        text("date_text", "Counting the places…", [0, 70, 516, 60], size=TITLE, align="center",
             color=C["muted"]),
    ]))
    s.use(comp("date", "Open_date"))
    s.upload_money()
    return s
