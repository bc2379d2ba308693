"""Ads: the first network's manager with its countdown notice on the homes, and the screen of
free dollars, where a rewarded video of the network the server chose pays."""
from .common import BODY, SMALL, TITLE, C, Screen, button, card, comp, money_line, panel, text


def manager(s, check, notice=True):
    """The first network's manager: one per run, woken by the first screen that holds it (the
    homes, in play); later screens reach the same one. With `notice`, its countdown notice sits
    under the title bar, with a control that puts it away."""
    fields = {"check": check}
    if notice:
        s.add(panel("ad_notice", [12, 88, 516, 64], [
            text("ad_notice_text", "", [16, 0, 400, 64], size=BODY, color=C["accent"]),
            button("ad_notice_close", "×", [436, 8, 64, 48], "notice_away.False", size=TITLE,
                   background=C["back"]),
        ], background=C["card2"], border=C["accent"], radius=12, visible=False))
        fields.update(Attention="ad_notice", AttentionText="ad_notice_text")
        s.use(comp("notice_away", "TurnActive", Object="ad_notice", Object_With_Anim="ad_notice"))
    s.use(comp("ads", "AdsManager", **fields))


def rewards_screen(index, name):
    s = Screen(index, name, "Free dollars")
    money_line(s, 88)
    # The two networks' offers on one place; AdChanger shows the one the server chose.
    for id, visible, words, tap in [
            ("first_offer", True, "Watch a video to its end for 1000 $.", "ads.ShowVideoReward"),
            ("second_offer", False, "120 $ when the video starts, 1000 $ more at its end.",
             "rewarded.ShowAd")]:
        s.add(card(id, [12, 150, 516, 300], [
            text(f"{id}_heading", "Rewarded video", [16, 14, 484, 44], size=TITLE,
                 color=C["accent"]),
            text(f"{id}_words", words, [16, 70, 484, 80], size=BODY, wrap=True),
            button(f"{id}_watch", "Watch", [158, 180, 200, 80], tap, size=TITLE,
                   background=C["good"]),
        ], visible=visible))
    s.add(text("video_status", "", [20, 462, 500, 44], size=BODY, align="center",
               color=C["accent"]),
          text("rewards_note", "Videos load in the background: when one is not ready, try again "
               "in a moment. An ad also comes up every 45 seconds.", [20, 516, 500, 90],
               size=SMALL, wrap=True, color=C["muted"]))
    manager(s, 0, notice=False)
    s.use(comp("which_network", "AdChanger", First=["first_offer"], Second=["second_offer"]),
          comp("second_start", "AdsInitializer"),
          comp("rewarded", "RewardedAds"),
          comp("video_ready", "Video_Status", Text="video_status",
               Buttons=["first_offer_watch", "second_offer_watch"]))
    s.upload_money()
    return s
