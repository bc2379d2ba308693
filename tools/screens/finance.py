"""The bank, the work and the daily reward."""
from .common import (BODY, HUGE, SMALL, TITLE, C, Screen, button, card, comp, dialog, money_line,
                     text)
from .index import index_of


def bank_screen(index, name):
    s = Screen(index, name, "Bank")
    money_line(s, 88)
    for y, id, label, tap, note in [
            (150, "pc_bill", "Electricity", "bank.PayForPC",
             "Charged every day for your PC. After three unpaid days mining stops until you pay."),
            (450, "house_bill", "House", "bank.PayForHouse",
             "Charged every day for your house. After three unpaid days the bank takes the house "
             "back, with the PCs in it, and pays you a fixed sum.")]:
        s.add(card(id, [12, y, 516, 286], [
            text(f"{id}_label", label, [16, 14, 484, 44], size=TITLE),
            text(f"{id}_debt", "", [16, 64, 484, 50], size=TITLE, color=C["accent"]),
            text(f"{id}_note", note, [16, 120, 484, 80], size=SMALL, wrap=True,
                 color=C["muted"]),
            button(f"{id}_pay", "Pay", [158, 206, 200, 64], tap, background=C["good"]),
        ]))
    # OK puts the notice away over the bills as they now stand; opening the bank again would only
    # reload what the repossession already settled.
    dialog(s, "house_notice", "House taken back", "", "OK", "bank.Close")
    s.use(comp("bank", "Bank", Information="house_bill_debt", Information_PC="pc_bill_debt",
               Scene=index_of("not enough dollars"), Nothing=index_of("nothing to pay"),
               PC_Button="pc_bill_pay", House_Button="house_bill_pay", Notice="house_notice",
               Message="house_notice_message", Delta=s.delta([140, 138, 260, 44])),
          comp("bank_on", "Bank_Animation", Object="pc_bill"),
          comp("bank_off", "Bank_Animation_Close", Object="house_bill"))
    s.upload_money()
    s.use(comp("up_house_debt", "Get_HouseDebit_time_int"),
          comp("up_pc_debt", "Get_Pcdebit_time_int"))
    return s


def work_screen(index, name):
    s = Screen(index, name, "Work")
    money_line(s, 88)
    s.add(card("pay_card", [12, 150, 516, 330], [
        text("salary_label", "Salary per day", [16, 14, 484, 36], size=BODY, color=C["muted"]),
        text("salary", "", [16, 50, 484, 50], size=TITLE),
        text("waiting_label", "Waiting to be paid", [16, 114, 484, 36], size=BODY,
             color=C["muted"]),
        text("waiting", "", [16, 150, 484, 50], size=TITLE, color=C["accent"]),
        button("withdraw", "Withdraw", [158, 226, 200, 72], "work.Withdraw",
               background=C["good"]),
    ]))
    s.add(card("raise_card", [12, 496, 516, 260], [
        text("raise_label", "A better job", [16, 14, 484, 44], size=TITLE),
        text("raise_note", "Raises the salary by 20 %. The first job is free.", [16, 62, 484, 40],
             size=SMALL, color=C["muted"]),
        text("raise_cost", "", [16, 110, 484, 50], size=TITLE, color=C["accent"]),
        button("raise", "Get a raise", [138, 176, 240, 64], "work.Buy", background=C["blue"]),
    ]))
    s.add(text("work_note", "Pay builds up hour by hour, up to one day of mining income.",
               [20, 776, 500, 60], size=SMALL, wrap=True, color=C["muted"]))
    s.use(comp("work", "Work", Salary="salary", Withdraw_t="waiting", Cost="raise_cost",
               scene=index_of("not enough dollars"), Withdraw_Button="withdraw",
               Delta=s.delta([140, 138, 260, 44])))
    s.upload_money()
    s.use(comp("up_work", "Get_Work"))
    return s


def daily_screen(index, name):
    s = Screen(index, name, "Daily reward")
    money_line(s, 88)
    s.add(card("daily_card", [12, 150, 516, 360], [
        text("next_label", "Next reward", [0, 20, 516, 36], size=BODY, align="center",
             color=C["muted"]),
        text("next", "…", [0, 64, 516, 70], size=HUGE, align="center", color=C["accent"]),
        button("claim", "Claim", [128, 160, 260, 90], "daily.Click", size=TITLE,
               background=C["good"]),
        text("daily_note", "Come back every day: day n of a streak pays n × 100 $. Miss a day and "
             "the streak starts again.", [30, 264, 456, 80], size=SMALL, wrap=True,
             color=C["muted"]),
    ]))
    # The reward panel goes home rather than reopening this screen, whose download would fetch
    # back the claim it has just sent.
    # Under the reward, the word on a streak the claim ended.
    dialog(s, "reward_panel", "Reward", "", "Home", "home.Change", message_h=76, extra=[
        text("reward_panel_streak", "", [24, 160, 412, 80], size=SMALL, wrap=True,
             color=C["accent"])])
    s.use(comp("daily", "Daily_Reward", Panel="reward_panel", Information="next",
               Text="reward_panel_message", Streak="reward_panel_streak", Button="claim",
               Delta=s.delta([140, 138, 260, 44])))
    s.upload_money()
    return s
