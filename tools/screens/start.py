"""The start screen: the player code, the version check, Play and the way to the restore."""
from .common import BODY, HUGE, SMALL, TITLE, C, Screen, button, comp, image, text
from .index import index_of
from .shell import away_notice, time_away


def start_screen(index, name):
    s = Screen(index, name, "Welcome", back=None)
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
        text("version", "", [20, 900, 500, 30], size=SMALL, align="center", color=C["muted"]),
    )
    # The return's settlement before anything reads the state; SendEmail next: it draws the
    # player code that every later request of the screen carries.
    s.use(time_away(), comp("code", "SendEmail"), comp("starts", "Starts"),
          comp("version_check", "System_Information"),
          comp("sanction", "Ban", check=0),
          comp("code_show", "Player_Code", Text="player_code", Status="code_status",
               Version="version"),
          # Every launch asks which ad network this device uses, and restarts the countdown.
          comp("ad_network", "WhichAD"))
    away_notice(s)
    # No upload: the player has not chosen yet between playing on (the home uploads) and taking
    # the server's copy back, which an upload of this device's values would overwrite first.
    s.home()
    s.go("restore_nav", index_of("confirm restore"))
    return s
