"""The interface shell: the welcome with the guided tour and the start-up choice (the screen the
window opens first), the intro, the settings, and the summary on return that the homes show."""
from .common import (BODY, HUGE, SMALL, TITLE, C, W, H, Screen, button, card, comp, image, obj,
                     panel, text)
from .index import index_of

# The tour's pages: (the page's words, the button that turns to the next page, its operation).
TOUR = [
    ("Welcome to homerig! You mine bitcoin on home computers. Here is a short look around "
     "your home.", "Next", "Manual_Second"),
    ("At the top of your home you find your wallet and how you are doing.", "Next",
     "Tap_Balance"),
    ("Bitcoin is what your PCs have mined. Dollars are what you spend: exchange bitcoin for "
     "them.", "Next", "Tap_Earning"),
    ("Tap Mine for extra bitcoin: every tap mines half a second's worth.", "Next", "Tap_Profit"),
    ("The rate: the bitcoin your PC mines every second. Upgrades raise it.", "Next",
     "Tap_Place"),
    ("Your place among all players. Mine more to climb the leaderboard.", "Next", "Tap_Menu"),
    ("The menu takes you to the shops, the bank, work, the settings and free dollars.", "Next",
     "Tap_Purple"),
    ("That is all. How should the game start from now on?", None, None),
]


def _lit(id, rect, label, size, **kw):
    """An element of the tour's home and its highlighted twin, hidden until the tour points at it."""
    plain = text(id, label, rect, size=size, **kw)
    lit = text(id + "_lit", label, rect, size=size, background=C["card2"], radius=10,
               visible=False, **kw)
    lit["style"]["border"] = C["accent"]
    return [plain, lit]


def welcome_screen(index, name):
    """The first screen of the window. On the first launch: the tour on a picture of the home, then
    the start-up choice; from then on the choice made skips straight to its screen."""
    intro, start = index_of("intro"), index_of("start")
    s = Screen(index, name, "First look", back=None)
    wallet = []
    wallet += _lit("tour_bitcoin", [16, 10, 300, 56], "100 ₿", HUGE, color=C["accent"])
    wallet += _lit("tour_dollars", [16, 70, 300, 44], "0 $", TITLE)
    wallet += _lit("tour_place", [330, 10, 170, 56], "# 17", TITLE, align="right")
    wallet += _lit("tour_rate", [16, 124, 484, 40], "0.0002 ₿/sec", BODY, color=C["muted"])
    s.add(card("tour_wallet", [12, 88, 516, 176], wallet))
    mine = button("tour_mine", "Mine", [278, 276, 250, 110], None, size=HUGE,
                  background=C["good"])
    mine_lit = button("tour_mine_lit", "Mine", [278, 276, 250, 110], None, size=HUGE,
                      background=C["ok"], visible=False)
    mine_lit["style"]["border"] = C["accent"]
    s.add(image("tour_home", "pc1", [12, 276, 250, 200]), mine, mine_lit)
    # The menu and its lit twin: the same four buttons, framed.
    def menu(id, **frame):
        return panel(id, [274, 394, 258, 88], [
            button(f"{id}_{i}", label, [4 + (i % 2) * 127, 4 + (i // 2) * 42, 123, 36], None,
                   size=SMALL, background=C["blue"])
            for i, label in enumerate(["Top", "My PC", "Upgrade", "Bank"])], radius=10, **frame)
    s.add(menu("tour_menu"), menu("tour_menu_lit", border=C["accent"], visible=False))
    pages = []
    for n, (words, label, op) in enumerate(TOUR, 1):
        children = [
            text(f"page{n}_count", f"{n} / {len(TOUR)}", [24, 16, 140, 30], size=SMALL,
                 color=C["muted"]),
            text(f"page{n}_text", words, [24, 50, 468, 150], size=BODY, wrap=True),
        ]
        if label:
            children.append(button(f"page{n}_next", label, [296, 220, 196, 64], f"tour.{op}",
                                   background=C["blue"]))
        else:
            children += [
                button("start_with_intro", "With the intro", [24, 220, 226, 64],
                       "with_intro.Change", size=SMALL, background=C["good"]),
                button("start_without_intro", "Straight to play", [266, 220, 226, 64],
                       "without_intro.Change", size=SMALL, background=C["blue"]),
            ]
        pages.append(panel(f"page{n}", [12, 500, 516, 300], children, background=C["card2"],
                           border=C["accent"], radius=16, visible=n == 1))
    s.add(*pages)
    # Skipping is a choice of its own: the game starts with the intro from then on, as the first
    # of the two choices at the tour's end does.
    s.add(button("skip_tour", "Skip the tour", [150, 830, 240, 60], "skip.Change", size=SMALL,
                 background=C["back"]),
          text("skip_note", "Skipped, the game starts with its intro; Settings changes that.",
               [20, 894, 500, 40], size=SMALL, align="center", color=C["muted"]))
    s.use(
        # At every launch, before the skip below: a return after a long absence settles the time
        # away (before a home's income tick moves its stamp on) and makes the summary due.
        time_away(),
        comp("with_intro", "ChangeResolutionSettings", Check=1, level_int=intro),
        comp("without_intro", "ChangeResolutionSettings", Check=0, level_int=start),
        comp("skip", "ChangeResolutionSettings", Check=0, level_int=intro),
        comp("tour", "Manual",
             Manual1="page1", Manual2="page2", Manual3="page3", Manual4="page4",
             Manual5="page5", Manual6="page6", Manual7="page7", Manual8="page8",
             Bitcoin="tour_bitcoin", Bitcoin1="tour_bitcoin_lit",
             Balance="tour_dollars", Balance1="tour_dollars_lit",
             Profit="tour_rate", Profit1="tour_rate_lit",
             Place="tour_place", Place1="tour_place_lit",
             Earning="tour_mine", Earning1="tour_mine_lit",
             Menu="tour_menu", Menu1="tour_menu_lit"),
    )
    # No upload: a player on the tour has no code yet, and one coming back has not chosen between
    # playing and restoring the server's copy.
    return s


def intro_screen(index, name):
    """The studio's intro: the logo fades in, then the start screen opens by itself."""
    start = index_of("start")
    s = Screen(index, name, "Starting", back=None)
    s.add(text("intro_logo", "homerig", [20, 250, 500, 100], size=HUGE, align="center",
               color=C["accent"]),
          image("intro_coin", "coin", [170, 370, 200, 200]),
          text("intro_studio", "A game by the homerig studio", [20, 600, 500, 40], size=BODY,
               align="center", color=C["muted"]),
          button("intro_skip", "Skip", [190, 760, 160, 64], "skip_nav.ChangeLevel", size=BODY,
                 background=C["back"]))
    s.use(time_away(),
          comp("resolution", "SetResolution"),
          comp("logo_in", "Animation_On", Object="intro_logo", animation_name="fade_in"),
          comp("coin_spin", "Home_Scene_Animation", Object="intro_coin"),
          comp("skip_in", "On_Object_In", Object="intro_skip", timer=1.0),
          comp("intro_timer", "ChangeSceneIntro", change=start, timer=3.0))
    s.go("skip_nav", start)
    # No upload before the start screen's choice between playing and restoring.
    return s


def _switch(id, label, y, on_tap, off_tap):
    """A switch of the settings: its on look and its off look, one over the other."""
    return [
        text(f"{id}_label", label, [16, y, 250, 64], size=BODY),
        button(f"{id}_on", "On", [300, y, 200, 64], on_tap, background=C["good"]),
        button(f"{id}_off", "Off", [300, y, 200, 64], off_tap, background=C["back"],
               visible=False),
    ]


def _chosen(id, rect):
    """The frame of a choice made, around the control at `rect`: a panel with no background, so
    taps go through to the control."""
    x, y, w, h = rect
    return panel(id, [x - 5, y - 5, w + 10, h + 10], [], border=C["accent"], radius=14,
                 visible=False)


def settings_screen(index, name):
    s = Screen(index, name, "Settings")
    s.add(card("sound_card", [12, 88, 516, 200], [
        text("sound_heading", "Sound", [16, 8, 484, 40], size=TITLE, color=C["accent"]),
        *_switch("music", "Music", 56, "settings.Click_Turn_Off_Music",
                 "settings.Click_Turn_On_Music"),
        *_switch("fx", "Sound effects", 128, "settings.Click_Turn_Off_Fx",
                 "settings.Click_Turn_On_Fx"),
    ]))
    s.add(card("language_card", [12, 300, 516, 190], [
        text("language_heading", "Language", [16, 8, 484, 40], size=TITLE, color=C["accent"]),
        _chosen("english_chosen", [16, 56, 234, 64]),
        _chosen("russian_chosen", [266, 56, 234, 64]),
        button("english", "English", [16, 56, 234, 64], "settings.Change_to_En",
               background=C["blue"]),
        button("russian", "Русский", [266, 56, 234, 64], "settings.Change_to_Ru",
               background=C["blue"]),
        text("language_note", "The texts change at the next screen you open.", [16, 128, 484, 50],
             size=SMALL, wrap=True, color=C["muted"]),
    ]))
    s.add(card("startup_card", [12, 502, 516, 190], [
        text("startup_heading", "Start-up", [16, 8, 484, 40], size=TITLE, color=C["accent"]),
        _chosen("startup_intro_chosen", [16, 56, 234, 64]),
        _chosen("startup_play_chosen", [266, 56, 234, 64]),
        button("startup_intro", "With the intro", [16, 56, 234, 64], "startup_intro.Change",
               size=SMALL, background=C["blue"]),
        button("startup_play", "Straight to play", [266, 56, 234, 64], "startup_play.Change",
               size=SMALL, background=C["blue"]),
        text("startup_note", "Picks how the game starts, and starts it that way now.",
             [16, 128, 484, 50], size=SMALL, wrap=True, color=C["muted"]),
    ]))
    s.add(card("studio_card", [12, 704, 516, 170], [
        text("studio_heading", "The studio", [16, 8, 484, 40], size=TITLE, color=C["accent"]),
        button("studio_page", "Studio page", [16, 56, 234, 64], "studio.instagram",
               background=C["back"]),
        button("studio_follow", "Follow us", [266, 56, 234, 64], "follow.Link",
               background=C["back"]),
        text("studio_note", "Opens in your browser.", [16, 128, 484, 34], size=SMALL,
             color=C["muted"]),
    ]))
    s.use(comp("settings", "Settings", Music_On="music_on", Music_Off="music_off",
               Fx_On="fx_on", Fx_Off="fx_off", En_Chosen="english_chosen",
               Ru_Chosen="russian_chosen"),
          # A click on the effects switch: heard while effects are on.
          comp("fx_click", "Fx", Clip="click", Button="fx_off"),
          comp("music_click", "Fx", Clip="click", Button="music_on"),
          comp("startup_intro", "ChangeResolutionSettings", Check=0,
               level_int=index_of("intro"), Chosen="startup_intro_chosen"),
          comp("startup_play", "ChangeResolutionSettings", Check=0,
               level_int=index_of("start"), Chosen="startup_play_chosen"),
          comp("studio", "Instagram"), comp("follow", "OpenLink"))
    s.upload_money()
    return s


def time_away():
    """The return's settlement: long-lived, so whichever start screen opens first runs it."""
    return comp("time_away", "Time_Away")


def away_notice(s):
    """What the time away came to (a house taken back, mining stopped, a streak lost), told over
    the first screen that holds this after a return; added last, so it covers the others."""
    lines = [text(f"away_{what}", "", [24, 80 + i * 112, 412, 104], size=BODY, wrap=True,
                  visible=False) for i, what in enumerate(("house", "mining", "streak"))]
    s.overlay("away_notice", [panel("away_card", [40, 200, 460, 500], [
        text("away_heading", "While you were away", [24, 20, 412, 50], size=TITLE,
             align="center", color=C["accent"]),
        *lines,
        button("away_ok", "OK", [130, 420, 200, 64], "away_news.Close"),
    ], background=C["card2"], border=C["accent"], radius=16)])
    s.use(comp("away_news", "Away_Notice", Panel="away_notice", House="away_house",
               Mining="away_mining", Streak="away_streak"))


def summary(s):
    """The summary on return, two pages over the home: what came in while away, then what is
    owed. Shown after the intro to a player with a first PC, until closed."""
    def page(id, heading, rows, button_label, tap):
        children = [text(f"{id}_heading", heading, [24, 20, 412, 50], size=TITLE, align="center",
                         color=C["accent"])]
        for i, (label, value) in enumerate(rows):
            y = 86 + i * 64
            children += [text(f"{value}_label", label, [24, y, 220, 56], size=BODY,
                              color=C["muted"]),
                         text(value, "", [244, y, 192, 56], size=BODY, align="right")]
        children.append(button(f"{id}_ok", button_label, [130, 300, 200, 64], tap))
        s.overlay(id, [panel(f"{id}_card", [40, 280, 460, 390], children,
                             background=C["card2"], border=C["accent"], radius=16)])

    page("summary_in", "While you were away",
         [("Mined", "summary_mined"), ("Salary", "summary_salary"), ("Your place",
                                                                    "summary_place")],
         "Next", "summary.Next")
    page("summary_owed", "What you owe",
         [("Electricity", "summary_electricity"), ("House", "summary_house")],
         "Close", "summary.CLose")
    s.use(comp("summary", "Whats_new", Panel1="summary_in", Panel2="summary_owed",
               Computer="summary_mined", Salary="summary_salary", YourPlace="summary_place",
               Electricity="summary_electricity", House="summary_house"))
