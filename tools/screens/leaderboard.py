"""The leaderboard: the player's place, and the name panel for a player not yet named."""
from .common import BODY, HUGE, SMALL, C, Screen, card, comp, name_panel, text


def leaderboard_screen(index, name):
    s = Screen(index, name, "Leaderboard")
    s.add(card("place_card", [12, 100, 516, 300], [
        text("place_label", "Your place", [0, 30, 516, 40], size=BODY, align="center",
             color=C["muted"]),
        text("place", "", [0, 90, 516, 120], size=HUGE, align="center", color=C["accent"]),
        text("place_note", "Players are ranked by the bitcoin they have mined in all.",
             [30, 220, 456, 60], size=SMALL, wrap=True, color=C["muted"]),
    ]))
    name_panel(s)
    s.use(comp("server", "Server", PlaceText="place", Inputfield="name_input", text="name_status",
               Panel="name_panel", scene=index))
    s.upload_money()
    s.use(comp("up_score", "Get_Score"))
    return s
