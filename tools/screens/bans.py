"""The ban screens: the suspended account (ban state 3) and the re-entry (ban state 2)."""
from .common import BODY, TITLE, C, Screen, button, card, comp, message_screen, obj, text


def banned_screen(index, name):
    # The checking form: a lifted ban (state 1 or 2 stored) sends the player on to the start.
    return message_screen(
        index, name, "Account", "Account suspended",
        "Your account is suspended for now. Check again later: once the ban is lifted you go "
        "on from here.",
        [("check_again", "Check again", "again.ChangeLevel", index)],
        [comp("ban", "Ban", check=7)])


def reenter_screen(index, name):
    s = Screen(index, name, "Sign in again")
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
