#!/usr/bin/env python3
"""The walls between the layers, checked on every build.

  - the engine library includes nothing of game/, tools/, tests/, app/, bench/ or backend/ (its
    tests may use tests/support/ and nothing else of those);
  - game code includes no SDL header and names no SDL, SDL_ttf, SDL_mixer or SDL_image type;
  - no header that game code reaches, however indirectly, does either;
  - the backend includes nothing of engine/, game/, tools/, app/ or bench/: the server reaches the
    game only through the verifier interface it declares;
  - the game's rooms stand on each other in the order of ROOMS: a room's code (its tests aside)
    includes only rooms below it;
  - of the backend, game code includes backend/client/ only from game/online, and the server's
    interfaces only from game/scenes.

Usage: layer_walls.py ROOT. Prints one line per breach and exits 1 if there is any.
"""

import re
import sys
from collections import deque
from pathlib import Path

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"]+)[>"]', re.MULTILINE)
SDL_HEADER = re.compile(r"^SDL2?(/|_|\.h$)")
SDL_NAME = re.compile(r"\b_?(SDL|TTF|Mix|MIX|IMG)_\w+")
COMMENT_OR_STRING = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.DOTALL)
OUTSIDE_ENGINE = ("game/", "tools/", "tests/", "app/", "bench/", "backend/")
OUTSIDE_BACKEND = ("engine/", "game/", "tools/", "app/", "bench/")
SOURCE_SUFFIXES = {".cpp", ".hpp", ".h"}
# Lowest first. The slicer reaches the stage above it only through an interface it declares.
ROOMS = ("save", "shell", "slicing", "rewards", "play", "progress", "online", "editor", "share", "scenes")


def is_test(path):
    return re.search(r"_(test|fuzz)\.cpp$", path.name) is not None


class Tree:
    def __init__(self, root):
        self.root = root
        self.texts = {}

    def text(self, path):
        if path not in self.texts:
            self.texts[path] = path.read_text(encoding="utf-8", errors="replace")
        return self.texts[path]

    def includes(self, path):
        """(line, angled, name) for every include of the file."""
        text = self.text(path)
        for match in INCLUDE.finditer(text):
            yield text.count("\n", 0, match.start()) + 1, match.group(1) == "<", match.group(2)

    def resolve(self, path, name):
        """The project file a quoted include names, or None for a system header."""
        for base in (self.root, path.parent):
            candidate = (base / name).resolve()
            if candidate.is_file() and self.root in candidate.parents:
                return candidate
        return None

    def relative(self, path):
        return path.relative_to(self.root).as_posix()

    def sdl_exposure(self, path):
        """The first place the file includes an SDL header or names an SDL type, or None."""
        for line, _, name in self.includes(path):
            if SDL_HEADER.match(name):
                return line, f"includes <{name}>"
        code = COMMENT_OR_STRING.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), self.text(path))
        if match := SDL_NAME.search(code):
            return code.count("\n", 0, match.start()) + 1, f"names {match.group(0)}"
        return None


def sources(root, folder):
    base = root / folder
    if not base.is_dir():
        return []
    return sorted(p.resolve() for p in base.rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file())


def check(root):
    tree = Tree(root)
    breaches = []

    for path in sources(root, "engine"):
        for line, angled, name in tree.includes(path):
            if angled or not name.startswith(OUTSIDE_ENGINE):
                continue
            if is_test(path) and name.startswith("tests/support/"):
                continue
            breaches.append(f"{tree.relative(path)}:{line}: the engine includes {name}")

    for path in sources(root, "backend"):
        for line, angled, name in tree.includes(path):
            if not angled and name.startswith(OUTSIDE_BACKEND):
                breaches.append(f"{tree.relative(path)}:{line}: the backend includes {name}")

    game = sources(root, "game")
    for path in game:
        if exposure := tree.sdl_exposure(path):
            line, what = exposure
            breaches.append(f"{tree.relative(path)}:{line}: game code {what}; use the engine's own types")

    for path in game:
        if is_test(path):
            continue
        room = tree.relative(path).split("/")[1]
        for line, angled, name in tree.includes(path):
            parts = name.split("/")
            if angled or len(parts) < 3 or parts[0] != "game" or parts[1] == room:
                continue
            if room in ROOMS and parts[1] in ROOMS and ROOMS.index(parts[1]) < ROOMS.index(room):
                continue
            breaches.append(f"{tree.relative(path)}:{line}: game/{room} may not include {name}; "
                            f"the rooms stand {' < '.join(ROOMS)}")

    # The game reaches its backend through the client, from the online room alone; the scene data
    # (which builds what a server is handed, the release verifier) may use the server's interfaces.
    for path in game:
        if is_test(path):
            continue
        room = tree.relative(path).split("/")[1]
        for line, angled, name in tree.includes(path):
            if angled or not name.startswith("backend/"):
                continue
            client = name.startswith("backend/client/")
            if (room == "online" and client) or (room == "scenes" and not client):
                continue
            breaches.append(f"{tree.relative(path)}:{line}: game/{room} may not include {name}; "
                            f"only game/online reaches the backend, through backend/client/")

    # Every project header game code reaches, with the shortest chain of includes that reaches it.
    reached = {}
    pending = deque((path, [path]) for path in game)
    while pending:
        path, chain = pending.popleft()
        for _, angled, name in tree.includes(path):
            header = None if angled else tree.resolve(path, name)
            if header is None or header in reached:
                continue
            reached[header] = chain + [header]
            pending.append((header, chain + [header]))
    for header, chain in sorted(reached.items()):
        if tree.relative(header).startswith("game/"):
            continue
        if exposure := tree.sdl_exposure(header):
            line, what = exposure
            route = " -> ".join(tree.relative(p) for p in chain)
            breaches.append(f"{tree.relative(header)}:{line}: {what}, and game code reaches it ({route})")
    return breaches


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    breaches = check(Path(sys.argv[1]).resolve())
    for breach in breaches:
        print(breach, file=sys.stderr)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
