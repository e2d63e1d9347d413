#!/usr/bin/env bash
# Your first game, from its sources to a picture: the commands of the README's walkthrough.
# Run it in examples/first-game with luahost on PATH; it writes game-key.pem, app/ and shots/.
set -euo pipefail
luahost keygen --out game-key.pem > game-key.pub   # once per game; keep game-key.pem private
luahost sign --key game-key.pem src app            # src/*.lua become signed app/*.lu
echo "{\"pk\": \"$(cat game-key.pub)\"}" > app/luahost.json
luahost run app --no-update --deterministic --frames 40 --input taps.jsonl \
  --snapshot shots --snapshot-at 5,40
