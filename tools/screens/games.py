"""The three mini-games and the screen that leads to them: the flying game on the physics engine,
the virus battle and the tap-sequence game with its results."""
from .common import (BODY, SMALL, TITLE, C, Screen, W, button, card, comp, money_line,
                     obj, panel, text)
from .index import index_of


def hub_screen(index, name):
    s = Screen(index, name, "Mini-games")
    money_line(s, 88)
    for i, (id, label, note, target) in enumerate((
            ("to_flying", "Flying", "Keep the figure in the air; every gap pays 3 s of mining.",
             "flying game"),
            ("to_battle", "Virus battle", "Your viruses against an antivirus: a win pays 10 s of "
             "mining.", "virus battle"),
            ("to_memory", "Memory grid", "Tap the cells back in the order they lit; every level "
             "won pays a prize.", "memory grid"))):
        y = 160 + i * 220
        s.add(card(f"{id}_card", [12, y, 516, 200], [
            button(id, label, [16, 16, 484, 80], f"{id}_nav.ChangeLevel", size=TITLE,
                   background=C["blue"]),
            text(f"{id}_note", note, [16, 108, 484, 76], size=SMALL, wrap=True,
                 color=C["muted"]),
        ]))
        s.go(f"{id}_nav", index_of(target))
    s.upload_money()
    return s


# --- the flying game -------------------------------------------------------------------------

# The world as the canvas shows it: 96 canvas units a world unit (the runtime's drawing scale),
# x = 0 at the middle, y = 0 at the middle of the play area between the title bar and the ground.
SCALE = 96
ORIGIN = (W / 2, 448)
PLAY_TOP, GROUND = 76, 820


def canvas(x, y):
    return ORIGIN[0] + x * SCALE, ORIGIN[1] - y * SCALE


def box_rect(x, y, w, h):
    """The canvas rect of a box of w x h world units centred on (x, y)."""
    cx, cy = canvas(x, y)
    return [round(cx - w * SCALE / 2, 1), round(cy - h * SCALE / 2, 1), round(w * SCALE, 1),
            round(h * SCALE, 1)]


def body(id, rect, position, size, kind=None, image=None, children=None, visible=True, **keys):
    o = obj("body", id, rect, image=image, children=children, visible=visible,
            background=keys.pop("background", None))
    if kind:
        o["body"] = kind
    o["position"] = list(position)
    o["size"] = list(size)
    o.update(keys)
    return o


def relative(rect, frame):
    return [round(rect[0] - frame[0], 1), round(rect[1] - frame[1], 1), rect[2], rect[3]]


def pipe_pair():
    """The template of a pipe pair. Its own body has no box; its parts are the two pipes and the
    gap between them, a sensor: passing the gap scores. `Pipes` sets its height on each copy
    (-4.83 to -2.83), which puts the gap's middle from -1 to 1. The template's own position only
    places its drawing: the copies are drawn from it."""
    x, y = 2.0, -4.08
    gap_y, gap_h, pipe_w, pipe_h = 3.83, 2.2, 0.9, 3.8
    parts = [("pipe_upper", gap_y + gap_h / 2 + pipe_h / 2, pipe_w, pipe_h, "pipe_top"),
             ("pipe_gap", gap_y, 0.25, gap_h, None),
             ("pipe_lower", gap_y - gap_h / 2 - pipe_h / 2, pipe_w, pipe_h, "pipe_bottom")]
    top = y + gap_y + gap_h / 2 + pipe_h
    bottom = y + gap_y - gap_h / 2 - pipe_h
    frame = box_rect(x, (top + bottom) / 2, pipe_w, top - bottom)
    children = []
    for id, local_y, w, h, picture in parts:
        rect = relative(box_rect(x, y + local_y, w, h), frame)
        if picture:
            children.append(body(id, rect, [0, local_y], [w, h], image=picture))
        else:
            children.append(body(id, rect, [0, local_y], [w, h], visible=False, sensor=True))
    # Drawn only as its pipes: a body draws its colour where it has no picture.
    return body("pipes", frame, [x, y], [0, 0], kind="kinematic", children=children,
                template=True, background="#00000000")


def flying_screen(index, name):
    s = Screen(index, name, "Flying")
    s.title_right(button("restart", "Restart", [408, 14, 120, 48], "again.ChangeLevel",
                         size=SMALL, background=C["back"]))
    s.go("again", index)
    half_w = W / SCALE / 2 + 0.5
    play_half = (GROUND - ORIGIN[1]) / SCALE
    world = [
        # The whole canvas flaps (Space too); everything drawn over it lets the taps through.
        obj("button", "flap", [0, 0, W, 960], on_tap="bird.Up", text="",
            background="#00000000", key="space"),
        body("sky_edge", [0, PLAY_TOP, W, 8], [0, play_half + 0.5], [2 * half_w, 1],
             background=C["line"]),
        body("ground", [0, GROUND, W, 960 - GROUND], [0, -play_half - 0.5], [2 * half_w, 1],
             background="#2f4a2a"),
        pipe_pair(),
        body("figure", box_rect(-1.5, 0, 0.75, 0.75), [-1.5, 0], [0.6, 0.5], kind="dynamic",
             image="figure", mass=1, gravity_scale=1.2),
    ]
    s.objects[0]["children"] = world
    s.add(text("score", "Score: 0", [16, 836, 250, 50], size=TITLE),
          text("bitcoin", "", [270, 836, 254, 50], size=BODY, align="right",
               color=C["accent"]),
          text("flying_hint", "Tap or press Space to start and to flap. Each gap pays 3 s of "
               "mining; a pipe or the ground ends the game.", [16, 892, 508, 60], size=SMALL,
               wrap=True, color=C["muted"]))
    # The end of a game: a pipe or the ground was hit. The shade takes the taps meant for the
    # flap beneath it.
    s.overlay("game_over", [panel("game_over_card", [40, 300, 460, 340], [
        text("game_over_heading", "Game over", [24, 20, 412, 50], size=TITLE, align="center",
             color=C["accent"]),
        text("game_over_gaps", "", [24, 90, 412, 50], size=BODY, align="center"),
        text("game_over_paid", "", [24, 150, 412, 50], size=BODY, align="center",
             color=C["accent"]),
        button("game_over_again", "Play again", [24, 250, 200, 64], "again.ChangeLevel",
               background=C["good"]),
        button("game_over_home", "Home", [236, 250, 200, 64], "home.Change"),
    ], background=C["card2"], border=C["accent"], radius=16)])
    s.use(comp("bird", "Bird", force=5.0, rigidbody="figure", Hover=1),
          comp("game", "Game_", Object="figure", pipes="pipes", scoreText="score",
               moneyText="bitcoin", restartButton="restart", Sky="sky_edge",
               GameOver="game_over", GapsText="game_over_gaps", PaidText="game_over_paid"),
          comp("pipe_mover", "Pipes", Object="pipes", speed=1.6))
    s.upload_money()
    s.use(comp("up_bitcoin", "Get_Money_Bit"))
    return s


# --- the virus battle ------------------------------------------------------------------------

def battle_panel(s, id, heading, message):
    """A battle's result over the screen: what happened, then another battle or home."""
    s.overlay(id, [panel(id + "_card", [40, 300, 460, 340], [
        text(id + "_heading", heading, [24, 20, 412, 50], size=TITLE, align="center",
             color=C["accent"]),
        text(id + "_message", message, [24, 80, 412, 150], size=BODY, wrap=True),
        button(id + "_again", "Again", [24, 250, 200, 64], "again.ChangeLevel",
               background=C["good"]),
        button(id + "_home", "Home", [236, 250, 200, 64], "home.Change"),
    ], background=C["card2"], border=C["accent"], radius=16)])


def battle_screen(index, name):
    s = Screen(index, name, "Virus battle")
    money_line(s, 88)
    sides = []
    for i, (id, label, picture) in enumerate((("player", "Your viruses", "virus"),
                                              ("enemy", "Antivirus", "antivirus"))):
        x = 16 + i * 250
        sides += [
            text(f"{id}_label", label, [x, 16, 234, 40], size=BODY, align="center"),
            obj("image", f"{id}_picture", [x + 37, 64, 160, 160], image=picture),
            obj("bar", f"{id}_bar", [x, 240, 234, 28], fill=1.0,
                bar_color=C["ok"] if id == "player" else C["danger"]),
            text(f"{id}_health", "", [x, 276, 234, 50], size=TITLE, align="center"),
            text(f"{id}_figures", "", [x, 330, 234, 30], size=SMALL, align="center",
                 color=C["muted"]),
        ]
    s.add(card("battle_card", [12, 150, 516, 372], sides))
    s.add(text("battle_prize", "", [20, 532, 500, 40], size=BODY, align="center",
               color=C["accent"]),
          text("battle_countdown", "", [20, 576, 500, 50], size=TITLE, align="center"),
          button("battle_fight", "Fight now", [120, 632, 300, 72], "attack.Fight", size=TITLE,
                 background=C["good"], visible=False),
          text("battle_note", "Both sides strike once, at the same time: a side falls when the "
               "other's damage reaches its health. Your side grows with your PC and its "
               "upgrades; the antivirus is about as strong as your PC with its parts at half "
               "their levels.", [20, 716, 500, 140], size=SMALL, wrap=True, color=C["muted"]))
    battle_panel(s, "win_panel", "You won", "")
    battle_panel(s, "lose_panel", "You lost", "The antivirus cleaned your files.")
    battle_panel(s, "draw_panel", "A draw", "")
    s.go("again", index)
    s.use(comp("attack", "Attack", Lose="lose_panel", Win="win_panel", Draw="draw_panel",
               WinText="win_panel_message", DrawText="draw_panel_message",
               PlayerBar="player_bar", EnemyBar="enemy_bar", PlayerText="player_health",
               EnemyText="enemy_health", PlayerFigures="player_figures",
               EnemyFigures="enemy_figures", Prize="battle_prize",
               Countdown="battle_countdown", FightButton="battle_fight"))
    s.upload_money()
    return s


# --- the tap-sequence game -------------------------------------------------------------------

CELL_WORDS = ("one", "two", "three", "four", "five", "six", "seven", "eight", "nine")
COLOURS = ("g", "b", "o", "p", "pu")
CELL = 150


def memory_screen(index, name):
    s = Screen(index, name, "Memory grid")
    money_line(s, 88)
    s.add(card("memory_card", [12, 150, 516, 90], [
        text("information", "", [16, 10, 360, 70], size=BODY),
        text("score_label", "Score", [376, 4, 124, 30], size=SMALL, align="right",
             color=C["muted"]),
        text("scores", "0", [376, 36, 124, 50], size=TITLE, align="right", color=C["accent"]),
    ]))
    controller = {"off": 1, "button": "play", "ScoresText": "scores",
                  "information": "information", "Panel_Lose": "lose_panel", "Ad": "ad"}
    cells = []
    for n, word in enumerate(CELL_WORDS, 1):
        row, col = divmod(n - 1, 3)
        children = [obj("image", f"{word}_base", [0, 0, CELL, CELL], image="cell")]
        for colour in COLOURS:
            children.append(obj("image", word + colour, [0, 0, CELL, CELL],
                                image=f"cell_{colour}", visible=False))
            controller[word + colour] = word + colour
        children.append(obj("button", word, [0, 0, CELL, CELL], text="", visible=False,
                            on_tap=f"cell{n}.Check", background="#ffffff10"))
        controller[word] = word
        cells.append(panel(f"cell_{word}", [42 + col * (CELL + 6), 256 + row * (CELL + 6),
                                            CELL, CELL], children))
    s.add(*cells)
    s.add(button("play", "Play", [140, 740, 260, 80], "game.Click", size=TITLE,
                 background=C["good"]),
          text("memory_hint", "Watch the cells light up, then tap them in the same order.",
               [20, 836, 500, 60], size=SMALL, wrap=True, color=C["muted"]))
    s.overlay("lose_panel", [panel("lose_card", [40, 300, 460, 340], [
        text("lose_heading", "Wrong cell", [24, 20, 412, 50], size=TITLE, align="center",
             color=C["accent"]),
        text("lose_message", "The level is lost. See what you won in all.", [24, 80, 412, 70],
             size=BODY, wrap=True),
        panel("ad", [24, 164, 412, 60], [
            text("ad_text", "Ad: our next game is coming soon", [0, 0, 412, 60], size=SMALL,
                 align="center", color=C["muted"])], background=C["card"], radius=8),
        button("lose_results", "Results", [24, 250, 200, 64], "results_nav.ChangeLevel"),
        button("lose_again", "Again", [236, 250, 200, 64], "again_nav.ChangeLevel",
               background=C["good"]),
    ], background=C["card2"], border=C["accent"], radius=16)])
    s.go("again_nav", index)
    s.go("results_nav", index_of("memory results"))
    s.use(comp("game", "Mini_Game", **controller))
    for n in range(1, 10):
        s.use(comp(f"cell{n}", "Mini_Game", button_int=n, button="play",
                   Panel_Lose="lose_panel", Ad="ad"))
    s.upload_money()
    return s


def results_screen(index, name):
    s = Screen(index, name, "Results")
    rows = []
    for i, (id, label) in enumerate((("prize", "Prizes won in all"), ("score", "Score"),
                                     ("best", "Best score"))):
        rows += [text(f"{id}_label", label, [16, 16 + i * 86, 300, 70], size=BODY,
                      color=C["muted"]),
                 text(id, "", [316, 16 + i * 86, 184, 70], size=TITLE, align="right",
                      color=C["accent"] if id == "prize" else None)]
    s.add(card("results_card", [12, 100, 516, 280], rows))
    s.add(button("again", "Play again", [40, 400, 460, 80], "again_nav.ChangeLevel",
                 background=C["good"]),
          button("how", "How are prizes paid?", [40, 500, 460, 72], "checker.Check",
                 size=BODY, background=C["blue"]),
          card("how_card", [12, 592, 516, 150], [
              text("how_text", "Every level won pays 40 % of your daily salary from Work, "
                   "straight into your dollars.", [16, 16, 484, 118], size=BODY, wrap=True)],
               visible=False))
    s.go("again_nav", index_of("memory grid"))
    s.use(comp("results", "Mini_game_lose", balanceText="prize", scoreText="score",
               Best_scoreText="best"),
          comp("checker", "Checker", Panel="how_card"))
    s.upload_money()
    return s
