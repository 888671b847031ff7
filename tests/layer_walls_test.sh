#!/usr/bin/env bash
# The build's wall check names every breach in a small tree, with its file, line and route, and
# lets SDL stay where game code cannot reach it.
source "$(dirname "$0")/lib.sh"
check=$1
tree="$scratch/tree"

put() {
  mkdir -p "$(dirname "$tree/$1")"
  cat >"$tree/$1"
}

put engine/render/texture_native.hpp <<'CPP'
#include <SDL.h>
CPP
put engine/render/window.hpp <<'CPP'
#pragma once
// Wraps an SDL_Window; SDL_VIDEODRIVER=dummy works too.
const char* kDriver = "SDL_VIDEODRIVER";
struct SDL_Window;
CPP
put engine/render/render.hpp <<'CPP'
#pragma once
#include <vector>
#include "engine/render/window.hpp"
CPP
put engine/audio/mixer.hpp <<'CPP'
#pragma once
/* Mix_Chunk lives on
   the engine's side. */
CPP
put engine/app/host.cpp <<'CPP'
#include "engine/audio/mixer.hpp"
#include "game/play/board.hpp"
CPP
put engine/app/host_test.cpp <<'CPP'
#include "tests/support/runtime_fixture.hpp"
#include "tools/solver/solver.hpp"
CPP
put game/play/board.hpp <<'CPP'
#pragma once
#include "engine/render/render.hpp"
#include "engine/audio/mixer.hpp"
CPP
put game/slicing/blade.cpp <<'CPP'
#include "game/save/score.hpp"
#include "game/play/board.hpp"
CPP
put game/save/score.hpp <<'CPP'
#pragma once
CPP
put game/shell/fade_test.cpp <<'CPP'
#include "game/scenes/stage.hpp"
CPP
put game/play/board_test.cpp <<'CPP'
#include "game/play/board.hpp"

#include <SDL_mixer.h>
CPP
put game/play/scores.cpp <<'CPP'
#include "backend/client/client.hpp"
CPP
put game/online/link.cpp <<'CPP'
#include "backend/client/client.hpp"
#include "backend/server/server.hpp"
CPP
put backend/server/routes.cpp <<'CPP'
#include <httplib.h>
#include "backend/store/store.hpp"
#include "game/scenes/stage_scene.hpp"
CPP
put backend/store/store.hpp <<'CPP'
#pragma once
#include "engine/core/log.hpp"
CPP

status=0
python3 "$check" "$tree" 2>"$scratch/breaches.txt" || status=$?
((status == 1)) || fail "a tree with breaches gave status $status"
sort "$scratch/breaches.txt" >"$scratch/got.txt"
sort >"$scratch/want.txt" <<'OUT'
engine/app/host.cpp:2: the engine includes game/play/board.hpp
backend/server/routes.cpp:3: the backend includes game/scenes/stage_scene.hpp
backend/store/store.hpp:2: the backend includes engine/core/log.hpp
engine/app/host_test.cpp:2: the engine includes tools/solver/solver.hpp
game/play/board_test.cpp:3: game code includes <SDL_mixer.h>; use the engine's own types
game/slicing/blade.cpp:2: game/slicing may not include game/play/board.hpp; the rooms stand save < shell < slicing < rewards < play < progress < online < editor < share < scenes
game/play/scores.cpp:1: game/play may not include backend/client/client.hpp; only game/online reaches the backend, through backend/client/
game/online/link.cpp:2: game/online may not include backend/server/server.hpp; only game/online reaches the backend, through backend/client/
engine/render/window.hpp:4: names SDL_Window, and game code reaches it (game/play/board.hpp -> engine/render/render.hpp -> engine/render/window.hpp)
OUT
diff -u "$scratch/want.txt" "$scratch/got.txt" || fail "the breaches named differ"

# Mended, the same tree passes.
put engine/render/window.hpp <<'CPP'
#pragma once
CPP
sed -i '/game\/play/d' "$tree/engine/app/host.cpp"
sed -i '/tools\//d' "$tree/engine/app/host_test.cpp"
sed -i '/SDL_mixer/d' "$tree/game/play/board_test.cpp"
sed -i '/game\/play/d' "$tree/game/slicing/blade.cpp"
sed -i '/backend/d' "$tree/game/play/scores.cpp"
sed -i '/backend\/server/d' "$tree/game/online/link.cpp"
sed -i '/game\//d' "$tree/backend/server/routes.cpp"
sed -i '/engine\//d' "$tree/backend/store/store.hpp"
python3 "$check" "$tree" 2>"$scratch/mended.txt" || fail "a mended tree failed: $(cat "$scratch/mended.txt")"
[[ ! -s "$scratch/mended.txt" ]] || fail "a mended tree printed $(cat "$scratch/mended.txt")"
echo "layer walls: ok"
