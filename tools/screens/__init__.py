"""The generator of the game's built-in screens, assets/screens/*.json (docs/screens.md).

index.py lists every screen (index, name, the function that builds it); each room of the game has
a module of its own with the functions that build its screens; common.py holds what they share
(palette, font sizes, object and component builders, the frame every screen has). generate.py
builds the screens from the index, checks their layout and writes them. tools/make_screens.py is
the command.
"""
