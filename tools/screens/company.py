"""The company: the router the home menu leads to, the registration (logo and name), the company's
home, the ranking of ten and the workers. One component, `Business`, plays every role; its
`check_scene` picks the role (0 router, 1 home, 3 registration, 4 ranking, 5 worker; the worker
controls use instances of no role)."""
from .common import (BODY, SMALL, TITLE, C, Screen, button, card, comp, image, money_line, obj,
                     text)
from .index import index_of

PLACE_WORDS = ("One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten")
# The role of a worker control: none of the game's roles, so the instance only answers taps.
NO_ROLE = 6


def company_header(s, y):
    """The company's logo and name, as registered, in a strip at `y`."""
    logos = [image(f"brand_logo{n}", f"logo{n}", [12, 8, 68, 68], visible=False)
             for n in range(1, 6)]
    s.add(card("brand", [12, y, 516, 84], [
        *logos,
        text("brand_name", "", [96, 8, 404, 68], size=TITLE, color=C["accent"]),
    ]))
    s.use(comp("brand", "Business", check_scene=NO_ROLE, Name="brand_name",
               **{f"Logo{n}": f"brand_logo{n}" for n in range(1, 6)}))


def router_screen(index, name):
    s = Screen(index, name, "Company")
    s.add(card("router_card", [12, 150, 516, 220], [
        text("router_heading", "Your company", [0, 30, 516, 50], size=TITLE, align="center",
             color=C["accent"]),
        text("router_note", "Asking the server about your company…", [30, 100, 456, 90],
             size=BODY, align="center", wrap=True, color=C["muted"]),
    ]))
    s.use(comp("company", "Business", check_scene=0, scene_1=index_of("company home"),
               scene_2=index_of("company registration")))
    s.upload_money()
    return s


def registration_screen(index, name):
    s = Screen(index, name, "New company")
    logos = [image(f"logo{n}", f"logo{n}", [158, 76, 200, 200], visible=n == 1)
             for n in range(1, 6)]
    s.add(card("logo_card", [12, 100, 516, 370], [
        text("logo_label", "Choose a logo", [0, 16, 516, 44], size=TITLE, align="center"),
        *logos,
        button("logo_left", "<", [28, 136, 100, 80], "company.Select_Image_Left", size=TITLE,
               background=C["blue"]),
        button("logo_right", ">", [388, 136, 100, 80], "company.Select_Image_Right", size=TITLE,
               background=C["blue"]),
        text("logo_note", "Tap the arrows to see all five.", [0, 296, 516, 40], size=SMALL,
             align="center", color=C["muted"]),
    ]))
    s.add(card("name_card", [12, 486, 516, 360], [
        text("name_label", "Company name", [16, 14, 484, 44], size=TITLE),
        text("name_note", "No two companies share a name.", [16, 58, 484, 36], size=SMALL,
             color=C["muted"]),
        obj("input", "company_field", [16, 104, 484, 64], on_edit="company.Company_Name",
            font_size=BODY),
        button("register", "Found the company", [98, 190, 320, 72], "company.Next",
               background=C["good"]),
        text("register_status", "", [16, 276, 484, 60], size=BODY, align="center",
             color=C["accent"]),
    ]))
    s.use(comp("company", "Business", check_scene=3, scene_1=index_of("company home"),
               Logo1="logo1", Logo2="logo2", Logo3="logo3", Logo4="logo4", Logo5="logo5",
               field="company_field", text="register_status"))
    s.upload_money()
    return s


def home_screen(index, name):
    s = Screen(index, name, "My company")
    money_line(s, 88)
    company_header(s, 144)
    rows = []
    for i, (id, label) in enumerate((("people", "People"), ("profit", "Profit a day, $"),
                                     ("capital", "Capital, $"))):
        rows += [text(f"{id}_label", label, [16, 16 + i * 86, 300, 70], size=BODY,
                      color=C["muted"]),
                 text(id, "0", [316, 16 + i * 86, 184, 70], size=TITLE, align="right",
                      color=C["accent"] if id == "capital" else None)]
    s.add(card("company_card", [12, 236, 516, 280], rows))
    s.add(text("company_note", "A new worker joins every day, up to ten. While you are away the "
               "capital grows by the daily profit: by the hour, and by the day for up to three "
               "days.", [20, 528, 500, 110], size=SMALL, wrap=True, color=C["muted"]))
    s.add(button("to_ranking", "Top companies", [40, 652, 460, 80], "ranking_nav.ChangeLevel",
                 background=C["blue"]),
          button("to_workers", "Workers", [40, 752, 460, 80], "workers_nav.ChangeLevel",
                 background=C["blue"]))
    s.go("ranking_nav", index_of("company ranking"))
    s.go("workers_nav", index_of("company workers"))
    s.use(comp("company", "Business", check_scene=1, People="people", Profit="profit",
               Capital="capital"))
    s.upload_money()
    return s


def ranking_screen(index, name):
    s = Screen(index, name, "Top companies", back=(index_of("company home"), "Company"))
    company_header(s, 88)
    places = [text(f"place{n}", "", [16, 12 + (n - 1) * 62, 484, 56], size=BODY,
                   color=C["accent"] if n == 1 else None) for n in range(1, 11)]
    s.add(card("ranking_card", [12, 184, 516, 640], places))
    s.add(text("ranking_note", "Companies are ranked by the capital their owners report.",
               [20, 836, 500, 60], size=SMALL, wrap=True, color=C["muted"]))
    s.use(comp("company", "Business", check_scene=4,
               **{word: f"place{n}" for n, word in enumerate(PLACE_WORDS, 1)}))
    s.upload_money()
    return s


def workers_screen(index, name):
    s = Screen(index, name, "Workers", back=(index_of("company home"), "Company"))
    company_header(s, 88)
    worker = index_of("company worker")
    # One button a worker hired: each shows while its worker is.
    for n in range(1, 11):
        row, col = divmod(n - 1, 2)
        s.add(button(f"worker{n}", f"Worker {n}", [20 + col * 256, 184 + row * 116, 244, 100],
                     f"w{n}.Scene_People", background=C["card2"], visible=False))
        s.use(comp(f"w{n}", "Business", check_scene=NO_ROLE, people=n, Button=f"worker{n}",
                   **{f"scene_people{n}": worker}))
    s.add(text("workers_note", "A worker joins on each day of the company, up to ten.",
               [20, 774, 500, 60], size=SMALL, wrap=True, color=C["muted"]))
    s.upload_money()
    return s


def worker_screen(index, name):
    s = Screen(index, name, "Worker", back=(index_of("company workers"), "Workers"))
    company_header(s, 88)
    rows = []
    for i, (id, label) in enumerate((("worker_profit", "Earns a day, $"),
                                     ("worker_salary", "Paid a day, $"),
                                     ("worker_online", "Online (1: yes)"),
                                     ("worker_pc", "PC tier"))):
        rows += [text(f"{id}_label", label, [16, 16 + i * 86, 300, 70], size=BODY,
                      color=C["muted"]),
                 text(id, "", [316, 16 + i * 86, 184, 70], size=TITLE, align="right")]
    s.add(card("worker_card", [12, 184, 516, 366], rows))
    s.use(comp("company", "Business", check_scene=5, WorkerProfit="worker_profit",
               WorkerSalary="worker_salary", WorkerOnline="worker_online", WorkerPc="worker_pc"))
    s.upload_money()
    return s
