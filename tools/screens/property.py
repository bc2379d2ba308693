"""The property screen: the best PC, house and car owned, and the only upload of the house."""
from .common import BODY, SMALL, TITLE, C, Screen, button, card, comp, image, text


def property_screen(index, name):
    s = Screen(index, name, "Property")

    def row(id, label, y, pictures, none_id, none_text):
        children = [text(f"{id}_label", label, [200, 20, 300, 40], size=TITLE)]
        children += [image(p, p.replace("own_", ""), [16, 16, 170, 170], visible=False)
                     for p in pictures]
        children.append(text(none_id, none_text, [200, 80, 300, 80], size=BODY, wrap=True,
                             color=C["muted"], visible=False))
        s.add(card(f"{id}_card", [12, y, 516, 202], children))

    row("pc", "Computer", 88, [f"own_pc{k}" for k in range(1, 6)], "not_mining",
        "Not mining right now")
    row("house", "House", 302, [f"own_house{k}" for k in range(1, 5)], "no_house",
        "No house yet")
    row("car", "Car", 516, [f"own_car{k}" for k in range(1, 5)], "no_car", "No car yet")
    s.add(button("save", "Save to server", [120, 744, 300, 64], "up_house.Click",
                 background=C["blue"]),
          text("save_note", "Sends your house and dollars to the server, where friends see "
               "them.", [40, 820, 460, 60], size=SMALL, wrap=True,
               color=C["muted"]))
    s.use(comp("owned", "Property", PCs=[f"own_pc{k}" for k in range(1, 6)], Idle="not_mining",
               Houses=[f"own_house{k}" for k in range(1, 5)], Homeless="no_house",
               Cars=[f"own_car{k}" for k in range(1, 5)], Carless="no_car"))
    s.upload_money()
    s.use(comp("up_house", "Get_House_balance"), comp("up_pc", "Get_PC_Up_money_profit"))
    return s
