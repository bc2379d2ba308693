"""What every screen shares: the canvas, the palette and font sizes, the object and component
builders, the frame (title bar, back control, the closing `transition` shade) and the dialogs.
"""
from .index import home_indices

W, H = 540, 960

# One palette and four font sizes (the window bakes 18, 26, 36 and 52) for every screen.
C = {
    "page": "#0f1522", "bar": "#1a2438", "card": "#1c2740", "card2": "#24324f", "line": "#33456b",
    "text": "#ffffff", "muted": "#9fb0c8", "accent": "#ffb300", "good": "#2e7d32", "ok": "#43a047",
    "blue": "#1e6fd9", "back": "#3c4b66", "danger": "#e53935", "shade": "#000000c8",
    "term": "#0a0f18", "term_text": "#69f0ae",
}
SMALL, BODY, TITLE, HUGE = 18, 26, 36, 52


# --- objects -----------------------------------------------------------------------------------

def style(**kw):
    return {k: v for k, v in kw.items() if v is not None}


def obj(kind, id, rect, text=None, visible=True, on_tap=None, on_edit=None, children=None,
        image=None, fill=None, **st):
    o = {"id": id, "kind": kind}
    if text is not None:
        o["text"] = text
    if image is not None:
        o["image"] = image
    o["rect"] = list(rect)
    if not visible:
        o["visible"] = False
    if fill is not None:
        o["fill"] = fill
    if on_tap:
        o["on_tap"] = on_tap
    if on_edit:
        o["on_edit"] = on_edit
    s = style(**st)
    if s:
        o["style"] = s
    if children is not None:
        o["children"] = children
    return o


def text(id, s, rect, size=BODY, color=None, align=None, wrap=None, visible=True, background=None,
         radius=None, unit=None):
    """A text; `unit` is drawn after it while it is a bare number (a balance shown without one)."""
    return obj("text", id, rect, text=s, visible=visible, font_size=size, color=color, align=align,
               wrap=wrap, background=background, radius=radius, unit=unit)


def button(id, s, rect, on_tap, size=BODY, background=None, visible=True):
    return obj("button", id, rect, text=s, on_tap=on_tap, visible=visible, font_size=size,
               background=background)


def panel(id, rect, children, background=None, border=None, radius=None, visible=True):
    return obj("panel", id, rect, children=children, visible=visible, background=background,
               border=border, radius=radius)


def image(id, name, rect, visible=True):
    return obj("image", id, rect, image=name, visible=visible)


def card(id, rect, children, visible=True):
    return panel(id, rect, children, background=C["card"], radius=16, visible=visible)


def comp(id, type, **fields):
    c = {"id": id, "type": type}
    if fields:
        c["fields"] = fields
    return c


def marker(id, rect, label="Owned"):
    """An owned marker laid over its buy button. A panel with a background takes the clicks, so the
    button beneath is out of reach even where no component hides it."""
    return panel(id, rect, [text(id + "_label", label, [0, 0, rect[2], rect[3]], size=SMALL,
                                 align="center", color=C["ok"])],
                 background=C["card2"], border=C["ok"], radius=10, visible=False)


# --- the frame of every screen -----------------------------------------------------------------

class Screen:
    """One screen under construction. `back` is "home" (the home control, to the best house's
    home), None (no back control) or (index, label) for a ChangeScene to a fixed screen."""

    def __init__(self, index, name, title, back="home", back_label="Home"):
        self.index, self.name = index, name
        self.objects = [panel("page", [0, 0, W, H], [], background=C["page"])]
        self.components = []
        self.overlays = []
        self.deltas = []
        self.title_children = [text("title", title, [140, 0, 260, 76], size=TITLE, align="center")]
        if back == "home":
            self.home()
            self.title_children.insert(0, button("back", back_label, [12, 14, 120, 48],
                                                 "home.Change", size=SMALL,
                                                 background=C["back"]))
        elif back is not None:
            level, label = back
            self.go("back_nav", level)
            self.title_children.insert(0, button("back", label, [12, 14, 120, 48],
                                                 "back_nav.ChangeLevel", size=SMALL,
                                                 background=C["back"]))

    def home(self):
        """The `home` ChoosePC, once per screen: it opens the home of the best house owned."""
        if not any(c["id"] == "home" for c in self.components):
            homes = home_indices()
            self.components.append(comp("home", "ChoosePC", scene1=homes[0], scene2=homes[1],
                                        scene3=homes[2], scene4=homes[3], Animation="transition"))

    def go(self, id, level):
        self.components.append(comp(id, "ChangeScene", Level=level, Transition="transition"))

    def title_right(self, o):
        self.title_children.append(o)

    def add(self, *objects):
        self.objects.extend(objects)

    def overlay(self, id, children, visible=False):
        """A full-canvas dialog: it shades the screen and takes every click meant for it."""
        self.overlays.append(panel(id, [0, 0, W, H], children, background=C["shade"],
                                   visible=visible))

    def use(self, *components):
        self.components.extend(components)

    def delta(self, rect, id="delta"):
        """The hidden text on which the components that move money show how much ("+100 $",
        "-24 $") for a moment: a pill over whatever lies beneath it, drawn above the dialogs (a
        claim opens one as it pays) and under the transition shade. Returns its id for the
        components' `Delta` fields."""
        self.deltas.append(text(id, "", rect, size=BODY, align="center", color=C["accent"],
                                background=C["card2"], radius=12, visible=False))
        return id

    def upload_money(self):
        self.use(comp("up_money", "Get_bit"))

    def json(self):
        bar = panel("title_bar", [0, 0, W, 76], self.title_children, background=C["bar"])
        shade = panel("transition", [0, 0, W, H],
                      [text("transition_text", "Loading…", [0, 440, W, 80], size=TITLE,
                            align="center", color=C["muted"])],
                      background=C["shade"], visible=False)
        objects = [self.objects[0], bar] + self.objects[1:] + self.overlays + self.deltas + [shade]
        # Every screen asks for the music: the window keeps one tune going across screens, and a
        # switched-off music stops at the next screen.
        music = comp("music", "Music", Clip="theme")
        return {"index": self.index, "name": self.name, "objects": objects,
                "components": self.components + [music]}


# --- parts that several screens share ----------------------------------------------------------

def dialog(screen, id, heading, message, ok_label, ok_tap, extra=None, message_h=150):
    """A refusal or message dialog: a card in the middle of a shade, with one button. `extra`
    objects go in the card too; `message_h` leaves them room under a shorter message."""
    children = [
        text(id + "_heading", heading, [24, 20, 412, 50], size=TITLE, align="center",
             color=C["accent"]),
        text(id + "_message", message, [24, 80, 412, message_h], size=BODY, wrap=True),
        button(id + "_ok", ok_label, [130, 250, 200, 64], ok_tap),
    ]
    if extra:
        children.extend(extra)
    screen.overlay(id, [panel(id + "_card", [40, 300, 460, 340], children,
                              background=C["card2"], border=C["accent"], radius=16)])


def name_panel(screen):
    """The first-run name panel of `Server`; shown by the component until a name is accepted."""
    screen.overlay("name_panel", [panel("name_card", [40, 250, 460, 420], [
        text("name_heading", "Choose your name", [24, 20, 412, 50], size=TITLE, align="center",
             color=C["accent"]),
        text("name_hint", "Other players see it on the leaderboard.", [24, 76, 412, 40],
             size=SMALL, align="center", color=C["muted"]),
        obj("input", "name_input", [40, 130, 380, 64], on_edit="server.CheckString",
            font_size=BODY),
        button("name_ok", "OK", [130, 220, 200, 64], "server.Check", background=C["good"]),
        text("name_status", "", [24, 310, 412, 60], size=BODY, align="center"),
    ], background=C["card2"], border=C["accent"], radius=16)])


def notice_card(id, rect, message, buttons, visible=False):
    """A card that a component shows when the player should know something: a message over one
    or two stacked buttons, each (id, label, tap)."""
    w, h = rect[2], rect[3]
    button_h = 44
    top = h - len(buttons) * (button_h + 8)
    children = [text(id + "_text", message, [12, 10, w - 24, top - 18], size=SMALL, wrap=True)]
    for i, (bid, label, tap) in enumerate(buttons):
        children.append(button(bid, label, [12, top + i * (button_h + 8), w - 24, button_h], tap,
                               size=SMALL, background=C["blue"]))
    return panel(id, rect, children, background=C["card2"], border=C["accent"], radius=16,
                 visible=visible)


def money_line(screen, y, show_rate=False):
    """Dollars (and the mining rate) in a strip under the title bar."""
    children = [text("dollars", "0 $", [16, 0, 240, 48], size=TITLE, color=C["accent"])]
    screen.use(comp("dollars_show", "Balance_Dollars", Text="dollars"))
    if show_rate:
        children.append(text("rate", "", [256, 0, 244, 48], size=BODY, align="right"))
        screen.use(comp("rate_show", "ProfitSecShow", Text="rate"))
    screen.add(card("money", [12, y, 516, 48], children))


def message_screen(index, name, title, heading, message, buttons, components=(), money=True,
                   back="home"):
    """A screen that only tells something: a card with a heading and a message, then one button
    per (id, label, tap, index or None) under it, the first in blue; `index` adds the ChangeScene
    that the tap names."""
    s = Screen(index, name, title, back=back)
    s.add(card("message_card", [12, 150, 516, 250], [
        text("heading", heading, [0, 24, 516, 60], size=TITLE, align="center",
             color=C["accent"]),
        text("message", message, [30, 96, 456, 130], size=BODY, wrap=True),
    ]))
    for i, (id, label, tap, level) in enumerate(buttons):
        s.add(button(id, label, [120, 430 + i * 96, 300, 80], tap, size=BODY,
                     background=C["blue"] if i == 0 else C["back"]))
        if level is not None:
            s.go(tap.split(".")[0], level)
    s.use(*components)
    if money:
        s.upload_money()
    return s
