"""The milestones: the screen that lists them, and the notice the homes show when one is
reached. Their names come from the game (src/ui/achievements.cpp), one row each."""
from .common import BODY, SMALL, TITLE, C, Screen, button, card, comp, panel, text

# As many as the game lists (BuiltInScreens.TheAchievementsListHoldsEveryMilestone checks it).
MILESTONES = 10


def achievements_notice(screen):
    """The notice of a milestone reached, over the home."""
    screen.overlay("achievement_notice", [panel("achievement_card", [40, 330, 460, 260], [
        text("achievement_heading", "Well done", [24, 20, 412, 50], size=TITLE, align="center",
             color=C["accent"]),
        text("achievement_text", "", [24, 80, 412, 90], size=BODY, wrap=True),
        button("achievement_ok", "OK", [130, 180, 200, 64], "milestones.Close"),
    ], background=C["card2"], border=C["accent"], radius=16)])
    screen.use(comp("milestones", "Achievements", Notice="achievement_notice",
                    NoticeText="achievement_text"))


def achievements_screen(index, name):
    s = Screen(index, name, "Achievements")
    s.add(text("achievements_count", "", [12, 88, 516, 44], size=BODY, align="center",
               color=C["accent"]))
    rows = []
    for n in range(1, MILESTONES + 1):
        rows.append(panel(f"milestone{n}", [0, 8 + (n - 1) * 66, 516, 62], [
            text(f"milestone{n}_name", "", [16, 0, 360, 62], size=BODY),
            text(f"milestone{n}_mark", "Reached", [380, 12, 120, 38], size=SMALL,
                 align="center", color=C["text"], background=C["good"], radius=10,
                 visible=False),
        ]))
    s.add(card("achievements_card", [12, 140, 516, 676], rows))
    s.add(text("achievements_note", "Achievements pay nothing: they show how far your game has "
               "come.", [12, 830, 516, 60], size=SMALL, wrap=True, color=C["muted"]))
    s.use(comp("milestones", "Achievements",
               Names=[f"milestone{n}_name" for n in range(1, MILESTONES + 1)],
               Marks=[f"milestone{n}_mark" for n in range(1, MILESTONES + 1)],
               Count="achievements_count"))
    s.upload_money()
    return s
