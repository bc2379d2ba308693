"""Screens that only tell something: not enough dollars, exchange refused, no connection and
outdated version."""
from .common import comp, message_screen
from .index import index_of


def no_dollars_screen(index, name):
    return message_screen(
        index, name, "Sorry", "Not enough dollars",
        "Exchange bitcoin, collect your salary or the daily reward, then try again.",
        [("to_exchange", "Exchange", "exchange_nav.ChangeLevel", index_of("exchange"))])


def nothing_to_pay_screen(index, name):
    return message_screen(
        index, name, "Bank", "Nothing to pay",
        "You owe the bank nothing right now. Bills come once a day while you own a PC or a "
        "house.",
        [("to_bank", "Back to the bank", "bank_nav.ChangeLevel", index_of("bank"))])


def exchange_refused_screen(index, name):
    return message_screen(
        index, name, "Sorry", "Exchange refused",
        "You can sell at most the bitcoin you have, and never a negative amount.",
        [("to_exchange", "Back to the exchange", "exchange_nav.ChangeLevel",
          index_of("exchange"))])


def offline_screen(index, name):
    # No money upload and no home control: the server is out of reach, and the way out is the
    # start screen, which uploads before it lets the player go on.
    start = index_of("start")
    return message_screen(
        index, name, "Offline", "No connection",
        "The game server cannot be reached. Check your connection and try again.",
        [("retry", "Retry", "retry_nav.ChangeLevel", start)], money=False,
        back=(start, "Start"))


def outdated_screen(index, name):
    start = index_of("start")
    return message_screen(
        index, name, "Update", "Please update",
        "This version of the game is out of date. Install the new version to go on playing.",
        [("to_start", "Back to start", "start_nav.ChangeLevel", start)],
        [comp("fail_version", "Fail_Version")], money=False, back=(start, "Start"))
