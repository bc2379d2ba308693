"""The restore screen: the player replaces the device's state with the server's copy on purpose.
docs/screens.md, "Downloads and uploads", says why every download sits here and nowhere else."""
from .common import BODY, TITLE, C, Screen, button, card, comp, message_screen, text
from .index import index_of

# The values the restore screen fetches one by one, besides the full restore. The four component
# levels are left out: each writes to the tier that the key "pc" names when its reply lands, and on
# one screen with `Pc` that can still be the tier of an earlier download.
RESTORE_DOWNLOADS = ["Dollars", "Bitcoin", "Profitsec", "ProfitOld", "Get_Profit_inf", "Fantimer",
                     "Fanupgrade", "Pc", "House", "House_debit", "House_debit_int",
                     "House_debit_time", "Pc_debit", "Pc_debit_int", "Pc_debit_time", "Salary",
                     "Salary_cost", "Salary_money", "Score", "Time_work"]


def restore_screen(index, name):
    s = Screen(index, name, "Restore")
    s.add(card("restore_card", [12, 120, 516, 460], [
        text("restore_heading", "Restoring from the server", [0, 30, 516, 50], size=TITLE,
             align="center", color=C["accent"]),
        text("restore_text", "Your PCs, parts, balances, cooler, house, bills, job and best score "
             "are being replaced by the copy the server keeps. It takes a moment; then go home.",
             [30, 90, 456, 120], size=BODY, wrap=True),
        text("restore_status", "", [30, 220, 456, 120], size=BODY, wrap=True,
             color=C["accent"]),
        button("restore_done", "Home", [128, 360, 260, 80], "home.Change", size=TITLE,
               background=C["good"]),
    ]))
    s.use(comp("restore_all", "Get_All", Status="restore_status"))
    # No upload here: this screen takes the server's copy, and an upload of the device's values
    # racing the restore's reads would hand the device's own values back.
    for download in RESTORE_DOWNLOADS:
        s.use(comp(f"fetch_{download.lower()}", download))
    return s


def confirm_screen(index, name):
    """Asked before the restore screen: what it replaces cannot be brought back."""
    start = index_of("start")
    # No upload: one landing just before the restore reads the copy would be the copy.
    return message_screen(
        index, name, "Restore", "Replace this device's progress?",
        "Your PCs, parts, balances, cooler, house, bills, job and best score on this device are "
        "replaced by the copy the server keeps. Your cars, company, friends, daily streak and "
        "settings stay as they are.",
        [("restore_yes", "Restore", "restore_nav.ChangeLevel", index_of("restore")),
         ("restore_no", "Cancel", "cancel_nav.ChangeLevel", start)],
        money=False, back=(start, "Start"))
