"""What the screens take from the game's catalogues, read from their C++ sources (not copied), so
that a change to a catalogue reaches the screens by running the generator again; and the display
names of the PC models, houses and cars, which only the screens show.
"""
import functools
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

HOUSE_NAMES = ["Shack", "Cottage", "Town house", "Villa", "Mansion"]
MODEL_NAMES = ["Office box", "Gamer tower", "Workstation", "Mining rig", "Server rack"]
CAR_NAMES = ["Hatchback", "Sedan", "Sports car", "Limousine"]


def _source(name):
    path = os.path.join(ROOT, "src", "economy", name)
    with open(path, encoding="utf-8") as f:
        return path, f.read()


def _constant(name):
    """An integer constant of pc_catalog.h (`inline constexpr ... name = N;`)."""
    path, source = _source("pc_catalog.h")
    found = re.search(r"\b" + name + r"\s*=\s*(\d+)\s*;", source)
    if not found:
        sys.exit(f"{path}: no constant {name}")
    return int(found.group(1))


@functools.cache
def pc_price_factor():
    """A PC costs this many times its tier's first component level (kPcPriceFactor)."""
    return _constant("kPcPriceFactor")


@functools.cache
def tiers_per_home():
    return _constant("kTiersPerHome")


def _table(source, name, end):
    """The text of the C array `name` from the brace that opens its initialiser up to `end`."""
    start = source.index("{", source.index(name + "[] ="))
    return source[start:source.index(end, start)]


@functools.cache
def pc_tiers():
    """[(base text, level prices)] for tiers 1..20, from kTierRows in pc_catalog.cpp."""
    path, source = _source("pc_catalog.cpp")
    body = source[source.index("kTierRows"):source.index("}};", source.index("kTierRows"))]
    rows = re.findall(r'\{dec\("([0-9.]+)"\),\s*dec\("([0-9.]+)"\),\s*\{([0-9,\s]+)\}', body)
    if len(rows) != 20:
        sys.exit(f"{path}: expected 20 tier rows in kTierRows, found {len(rows)}")
    return [(base, [int(p) for p in prices.split(",")]) for base, _, prices in rows]


@functools.cache
def house_prices():
    """The price of houses 1..5, the first number of each row of kHouseRows in
    property_catalog.cpp."""
    path, source = _source("property_catalog.cpp")
    prices = [int(p) for p in re.findall(r"^\s*\{\s*(\d+)\s*,", _table(source, "kHouseRows", "};"),
                                         re.M)]
    if len(prices) != len(HOUSE_NAMES):
        sys.exit(f"{path}: expected {len(HOUSE_NAMES)} house rows in kHouseRows, "
                 f"found {len(prices)}")
    return prices


@functools.cache
def car_prices():
    """The price of cars 1..4, from kCarPrices in property_catalog.cpp."""
    path, source = _source("property_catalog.cpp")
    prices = [int(p) for p in re.findall(r"\d+", _table(source, "kCarPrices", "}"))]
    if len(prices) != len(CAR_NAMES):
        sys.exit(f"{path}: expected {len(CAR_NAMES)} prices in kCarPrices, found {len(prices)}")
    return prices


def home_of_tier(tier):
    """0 for tiers 1..5 (no house), else the house whose home holds the tier."""
    return (tier - 1) // tiers_per_home()


def model_of_tier(tier):
    return (tier - 1) % 5 + 1
