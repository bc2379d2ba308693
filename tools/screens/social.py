"""The friends screens: the list with its requests and picks, a friend's profile, the transfer,
a new competition and its table; and the notice of dollars received from friends, which the
homes carry too."""
from .common import (BODY, SMALL, TITLE, C, Screen, button, card, comp, image, message_screen,
                     obj, panel, text)
from .index import index_of

ROWS = 5  # friends on the list
TABLE_ROWS = 6  # rows of the competition table
REQUEST_ROWS = 3  # waiting requests shown at once
# Seconds between two looks for received dollars while the friends screen stays open.
RECEIPT_PERIOD = 10.0
# Seconds between two loads of the list and the requests while the friends screen stays open, so
# that what the other player did shows without reopening it.
FRIENDS_PERIOD = 15.0
# Seconds between two looks for what friends did while a home stays open.
NOTICE_PERIOD = 30.0


def received_notice(screen, period=0.0):
    """The dialog that tells what friends sent, and the receipt that fills it."""
    screen.overlay("received", [panel("received_card", [40, 330, 460, 300], [
        text("received_heading", "Dollars from friends", [24, 20, 412, 50], size=TITLE,
             align="center", color=C["accent"]),
        text("received_text", "", [24, 80, 412, 120], size=BODY, wrap=True),
        button("received_ok", "OK", [130, 214, 200, 64], "receipt.Close"),
    ], background=C["card2"], border=C["accent"], radius=16)])
    fields = {"Text": "received_text", "Panel": "received"}
    if period:
        fields["period"] = period
    screen.use(comp("receipt", "Friends_Get_Money", **fields))


def friends_notice(screen):
    """The homes' notice of what friends did: a decline, a request waiting, a competition a friend
    started; Friends opens the list."""
    screen.overlay("friends_notice", [panel("friends_notice_card", [40, 290, 460, 380], [
        text("friends_notice_heading", "Friends", [24, 20, 412, 50], size=TITLE, align="center",
             color=C["accent"]),
        text("friends_notice_text", "", [24, 80, 412, 200], size=BODY, wrap=True),
        button("friends_notice_go", "Friends", [24, 296, 200, 64], "friends_notice_nav.ChangeLevel",
               background=C["blue"]),
        button("friends_notice_ok", "OK", [236, 296, 200, 64], "friends_notice.Close"),
    ], background=C["card2"], border=C["accent"], radius=16)])
    screen.use(comp("friends_notice", "Friends_Notice", Text="friends_notice_text",
                    Panel="friends_notice", period=NOTICE_PERIOD, Requests=1, Competitions=1))
    screen.go("friends_notice_nav", index_of("friends"))


def friends_screen(index, name):
    s = Screen(index, name, "Friends")
    profile = index_of("friend")
    rows = []
    for k in range(ROWS):
        n = k + 1
        rows.append(panel(f"row{n}", [0, k * 72, 516, 68], [
            # The pictures start hidden: the list shows them once it knows the slot is filled.
            image(f"row{n}_back", "background0", [0, 0, 516, 68], visible=False),
            image(f"row{n}_avatar", "avatar0", [8, 4, 60, 60], visible=False),
            text(f"row{n}_name", "", [80, 0, 230, 68], size=BODY),
            # The row's controls, shown while the slot holds a friend (Friends_Rows).
            panel(f"row{n}_controls", [314, 12, 194, 44], [
                button(f"row{n}_open", "Profile", [0, 0, 100, 44], f"row{n}.Open_Person",
                       size=SMALL, background=C["blue"]),
                text(f"row{n}_picked", "Picked", [106, 0, 88, 44], size=SMALL, align="center",
                     color=C["text"], background=C["good"], radius=10, visible=False),
                button(f"row{n}_pick", "Pick", [106, 0, 88, 44], f"mark{n}.Choose", size=SMALL,
                       background=C["back"]),
            ], visible=False),
        ]))
    # An empty list says so (Friends_Rows shows it while no slot holds a friend).
    rows.append(text("friends_empty", "No friends yet: add one by name or code below.",
                     [16, 140, 484, 60], size=BODY, wrap=True, align="center", color=C["muted"],
                     visible=False))
    s.add(card("friends_card", [12, 88, 516, 356], rows))
    s.add(card("add_card", [12, 452, 516, 116], [
        obj("input", "add_name", [12, 10, 360, 56], font_size=BODY),
        button("add_send", "Add", [384, 10, 120, 56], "add.Send", background=C["good"]),
        text("add_status", "Type a name or a code to ask a new friend.", [12, 70, 492, 40],
             size=SMALL, color=C["muted"]),
    ]))
    requests = [text("requests_label", "Asking to be your friend", [12, 4, 492, 32], size=SMALL,
                     color=C["muted"])]
    for k in range(REQUEST_ROWS):
        n = k + 1
        requests.append(panel(f"request{n}", [0, 36 + k * 56, 516, 52], [
            text(f"request{n}_name", "", [12, 0, 250, 52], size=BODY),
            button(f"request{n}_accept", "Accept", [266, 6, 116, 40], f"incoming.Accept{n}",
                   size=SMALL, background=C["good"]),
            button(f"request{n}_decline", "Decline", [390, 6, 116, 40], f"incoming.Decline{n}",
                   size=SMALL, background=C["danger"]),
        ], visible=False))
    requests.append(text("requests_empty", "No one is asking now.", [12, 36, 492, 52],
                         size=BODY, color=C["muted"], visible=False))
    requests.append(text("requests_status", "", [12, 206, 492, 30], size=SMALL))
    s.add(card("requests_card", [12, 576, 516, 240], requests))
    s.add(button("to_compete", "Compete", [12, 828, 164, 64], "compete_nav.ChangeLevel",
                 background=C["blue"]),
          button("to_table", "Competition", [188, 828, 164, 64], "table_nav.ChangeLevel",
                 background=C["blue"]),
          button("clear_picks", "Clear picks", [364, 828, 164, 64], "mark1.Cancel",
                 background=C["back"]),
          text("friends_note", "Pick friends to invite them to your next competition.",
               [12, 900, 516, 40], size=SMALL, color=C["muted"]))

    loader = {"scene": profile, "check_scene": 1, "button": 0, "period": FRIENDS_PERIOD}
    for k in range(ROWS):
        n = k + 1
        loader.update({f"Text{n}": f"row{n}_name", f"Avatar{n}": f"row{n}_avatar",
                       f"BackGround{n}": f"row{n}_back", f"Button{n}": f"row{n}_open"})
    s.use(comp("row1", "Friends_System", **loader),
          comp("rows", "Friends_Rows", Rows=[f"row{k + 1}_controls" for k in range(ROWS)],
               Empty="friends_empty"))
    for k in range(1, ROWS):
        s.use(comp(f"row{k + 1}", "Friends_System", scene=profile, check_scene=0, button=k))
    for k in range(ROWS):
        n = k + 1
        s.use(comp(f"mark{n}", "Friends_People_Choose", Button=k, Chosen=f"row{n}_picked",
                   NotChosen=f"row{n}_pick"))
    incoming = {"Status": "requests_status", "scene": index, "period": FRIENDS_PERIOD,
                "Empty": "requests_empty"}
    for k in range(REQUEST_ROWS):
        n = k + 1
        incoming.update({f"Text{n}": f"request{n}_name", f"Row{n}": f"request{n}"})
    s.use(comp("add", "Friends_Add", Field="add_name", Status="add_status"),
          comp("incoming", "Friends_Incoming", **incoming),
          # A decline of the player's own request is said where the request was sent.
          comp("declines", "Friends_Notice", Text="add_status", period=FRIENDS_PERIOD))
    s.go("compete_nav", index_of("new competition"))
    s.go("table_nav", index_of("competition"))
    received_notice(s, RECEIPT_PERIOD)
    s.upload_money()
    return s


def friend_screen(index, name):
    s = Screen(index, name, "Friend", back=(index_of("friends"), "Friends"))
    s.add(card("who_card", [12, 88, 516, 200], [
        # The profile shows the pictures of the friend's values when it opens.
        image("friend_back", "background0", [0, 0, 516, 200], visible=False),
        image("friend_avatar", "avatar0", [20, 24, 152, 152], visible=False),
        text("friend_name", "", [188, 52, 316, 60], size=TITLE),
        text("friend_code", "", [188, 112, 316, 40], size=BODY, color=C["muted"]),
    ]))
    details = []
    # The rate comes as the server's bare number: it is read with its unit, as the game's own.
    for i, (id, label, unit) in enumerate([("friend_profit", "Bitcoin per second", "₿/sec"),
                                           ("friend_pc", "Computer tier", None),
                                           ("friend_house", "House", None),
                                           ("friend_place", "Leaderboard place", None)]):
        details += [text(f"{id}_label", label, [16, 16 + i * 64, 260, 48], size=BODY,
                         color=C["muted"]),
                    text(id, "…", [280, 16 + i * 64, 220, 48], size=BODY, align="right",
                         unit=unit)]
    s.add(card("details_card", [12, 300, 516, 280], details))
    s.add(button("to_send", "Send dollars", [12, 600, 516, 80], "send_nav.ChangeLevel",
                 size=TITLE, background=C["good"]),
          button("remove_friend", "Remove friend", [12, 700, 516, 64], "show.Delete_From_Freinds",
                 background=C["danger"]),
          text("remove_note", "A removed friend leaves your list when you open it again.",
               [12, 776, 516, 40], size=SMALL, color=C["muted"]))
    s.use(comp("show", "Friends_Show", Text="friend_name", Code="friend_code",
               Profit="friend_profit", Pc="friend_pc", House="friend_house",
               His_Place="friend_place", Avatar="friend_avatar", BackGround="friend_back"))
    s.go("send_nav", index_of("send dollars"))
    s.upload_money()
    return s


def send_screen(index, name):
    # No balance upload here: an upload of the balance the tap has just lowered could reach the
    # server before the transfer does and make the server refuse it as more than the player has.
    s = Screen(index, name, "Send dollars", back=(index_of("friend"), "Friend"))
    s.add(card("send_card", [12, 100, 516, 500], [
        text("send_label", "Type ten times the dollars to send", [40, 20, 436, 40], size=BODY,
             color=C["muted"]),
        obj("input", "send_amount", [40, 70, 436, 64], on_edit="send.Exchange", font_size=BODY,
            keyboard="numeric"),
        text("send_preview_label", "Your friend gets", [40, 160, 436, 36], size=BODY,
             color=C["muted"]),
        text("send_preview", "0 $", [40, 200, 436, 60], size=TITLE, color=C["accent"]),
        button("send_go", "Send", [128, 290, 260, 84], "send.Change", size=TITLE,
               background=C["good"]),
        text("send_status", "", [20, 400, 476, 60], size=BODY, align="center", color=C["ok"]),
    ]))
    s.add(card("send_wallet", [12, 620, 516, 64], [
        text("send_dollars", "", [16, 8, 484, 48], size=TITLE, color=C["accent"]),
    ]))
    s.use(comp("send", "Friends_Send_Money", Field="send_amount", Status="send_status",
               ComeText="send_preview", scene=index_of("transfer refused")),
          comp("dollars_show", "Balance_Dollars", Text="send_dollars"))
    return s


def transfer_refused_screen(index, name):
    return message_screen(
        index, name, "Sorry", "Not sent",
        "You can send at most the dollars you have, and never a negative amount.",
        [("to_send_again", "Back to the transfer", "send_again.ChangeLevel",
          index_of("send dollars"))])


def new_competition_screen(index, name):
    s = Screen(index, name, "Compete", back=(index_of("friends"), "Friends"))
    s.add(card("kind_card", [12, 88, 516, 220], [
        text("kind_label", "What counts", [16, 10, 484, 36], size=BODY, color=C["muted"]),
        text("kind_mini", "The tap-sequence game: best score since the start",
             [16, 50, 484, 80], size=BODY, wrap=True, color=C["accent"]),
        text("kind_bit", "Bitcoin mined since the start", [16, 50, 484, 80], size=BODY,
             wrap=True, color=C["accent"], visible=False),
        # The kind chosen is framed; the frames let taps through to the buttons.
        panel("kind_game_chosen", [11, 139, 242, 70], [], border=C["accent"], radius=14,
              visible=False),
        panel("kind_bitcoin_chosen", [263, 139, 242, 70], [], border=C["accent"], radius=14,
              visible=False),
        button("kind_game", "Game", [16, 144, 232, 60], "make.Type_Left", background=C["blue"]),
        button("kind_bitcoin", "Bitcoin", [268, 144, 232, 60], "make.Type_Right",
               background=C["blue"]),
    ]))
    s.add(card("days_card", [12, 320, 516, 160], [
        text("days_label", "How long", [16, 10, 484, 36], size=BODY, color=C["muted"]),
        text("days", "1 day", [180, 60, 156, 60], size=TITLE, align="center"),
        button("days_shorter", "Shorter", [16, 60, 150, 60], "make.Text_Right",
               background=C["back"]),
        button("days_longer", "Longer", [350, 60, 150, 60], "make.Text_Left",
               background=C["back"]),
    ]))
    s.add(button("invite", "Invite picked friends", [12, 500, 516, 84], "make.Create_Competion",
                 size=TITLE, background=C["good"]),
          text("invite_info", "", [12, 600, 516, 100], size=BODY, wrap=True, align="center"),
          text("invite_note", "Pick the friends on the friends screen. Each player is in one "
               "competition at a time.", [12, 720, 516, 60], size=SMALL, wrap=True,
               color=C["muted"]))
    s.use(comp("make", "Friends_Make_Competition", Bit="kind_bit", Mini="kind_mini", Day="days",
               Info="invite_info", Mini_Chosen="kind_game_chosen",
               Bit_Chosen="kind_bitcoin_chosen"))
    s.upload_money()
    return s


def competition_screen(index, name):
    s = Screen(index, name, "Competition", back=(index_of("friends"), "Friends"))
    s.add(card("about_card", [12, 88, 516, 100], [
        text("table_kind", "Asking the server…", [16, 6, 484, 44], size=BODY, wrap=True),
        text("table_left", "", [16, 52, 484, 40], size=BODY, color=C["accent"]),
    ]))
    rows = [text("col_name", "Player", [80, 0, 220, 40], size=SMALL, color=C["muted"]),
            text("col_place", "Place", [300, 0, 80, 40], size=SMALL, color=C["muted"]),
            text("col_score", "Score", [380, 0, 124, 40], size=SMALL, align="right",
                 color=C["muted"]),
            # The player's own row, shown while the player is in a competition.
            panel("own_row", [0, 40, 516, 62], [
                text("own_name", "You", [80, 0, 220, 62], size=BODY, color=C["accent"]),
                text("own_place", "", [300, 0, 80, 62], size=BODY, align="center"),
                text("own_score", "", [380, 0, 124, 62], size=BODY, align="right",
                     color=C["accent"]),
            ], background=C["card2"], radius=10, visible=False)]
    for k in range(TABLE_ROWS):
        n = k + 1
        rows.append(panel(f"entry{n}", [0, 106 + k * 66, 516, 62], [
            image(f"entry{n}_back", "background0", [0, 0, 516, 62], visible=False),
            image(f"entry{n}_avatar", "avatar0", [8, 2, 58, 58], visible=False),
            text(f"entry{n}_name", "", [80, 0, 220, 62], size=BODY),
            text(f"entry{n}_place", "", [300, 0, 80, 62], size=BODY, align="center"),
            text(f"entry{n}_score", "", [380, 0, 124, 62], size=BODY, align="right",
                 color=C["accent"]),
        ]))
    s.add(card("table_card", [12, 196, 516, 510], rows))
    s.add(button("table_stop", "Stop the competition", [12, 718, 516, 64], "table.Ask_Stop",
                 background=C["danger"]),
          text("table_status", "", [12, 788, 516, 44], size=BODY, align="center", color=C["ok"]),
          text("table_note", "Places and scores show for the friends in your competition.",
               [12, 840, 516, 60], size=SMALL, wrap=True, color=C["muted"]))
    s.overlay("stop_confirm", [panel("stop_confirm_card", [40, 300, 460, 320], [
        text("stop_confirm_heading", "Stop the competition?", [24, 20, 412, 50], size=TITLE,
             align="center", color=C["accent"]),
        text("stop_confirm_message", "It ends for everyone in it, and nobody wins it.",
             [24, 84, 412, 110], size=BODY, wrap=True),
        button("stop_confirm_yes", "Stop", [24, 230, 200, 64], "table.Stop",
               background=C["danger"]),
        button("stop_confirm_no", "Keep it", [236, 230, 200, 64], "table.Keep",
               background=C["good"]),
    ], background=C["card2"], border=C["accent"], radius=16)])
    fields = {"Kind": "table_kind", "Left": "table_left", "Own_Place": "own_place",
              "Own_Score": "own_score", "Own_Row": "own_row", "Status": "table_status",
              "Confirm": "stop_confirm"}
    for k in range(TABLE_ROWS):
        n = k + 1
        fields.update({f"Text{n}": f"entry{n}_name", f"Friend_Place{n}": f"entry{n}_place",
                       f"Friend_Score{n}": f"entry{n}_score", f"Avatar{n}": f"entry{n}_avatar",
                       f"BackGround{n}": f"entry{n}_back"})
    s.use(comp("table", "Friends_Show_Competion", **fields))
    s.upload_money()
    return s
