#!/usr/bin/env bash
# zemedit's contract: exit status 0 / 1 (with a failure code) / 2 (/ 3 for a
# comparison with differences), and for every edition sample -> resave (with
# and without --all) -> decrypt gives the sample's decrypted bytes.
set -u
zemedit=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/zemedit-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

expect() {  # expect STATUS DESCRIPTION -- command...
  local want=$1 what=$2; shift 3
  "$@" >out.txt 2>err.txt
  local got=$?
  [ "$got" -eq "$want" ] || { fail "$what: exit $got, wanted $want"; cat err.txt; }
  if [ "$want" -eq 1 ] && ! grep -q "failure code [0-9]" err.txt; then fail "$what: no failure code on stderr"; fi
}

for e in 16 17 18 19 20 21; do
  expect 0 "sample $e" -- "$zemedit" sample --edition "$e" "s$e" --teams 4 --seed "$e"
  expect 0 "resave --all $e" -- "$zemedit" resave --edition "$e" "s$e" "all$e" --all
  expect 0 "resave $e" -- "$zemedit" resave --edition "$e" "s$e" "none$e"
  for f in s all none; do
    expect 0 "decrypt $f$e" -- "$zemedit" decrypt --edition "$e" "$f$e" "$f$e.dec"
  done
  cmp -s "s$e.dec" "all$e.dec" || fail "edition $e: resave --all changed the decrypted bytes"
  cmp -s "s$e.dec" "none$e.dec" || fail "edition $e: resave changed the decrypted bytes"
  expect 0 "encrypt $e" -- "$zemedit" encrypt --edition "$e" "s$e.dec" "enc$e"
  expect 0 "decrypt enc$e" -- "$zemedit" decrypt --edition "$e" "enc$e" "enc$e.dec"
  cmp -s "s$e.dec" "enc$e.dec" || fail "edition $e: encrypt/decrypt changed the bytes"
  expect 0 "info $e" -- "$zemedit" info --edition "$e" "s$e"
  grep -q "^players " out.txt || fail "info $e prints no player count"
  expect 0 "dump $e" -- "$zemedit" dump --edition "$e" "s$e"
  grep -q "\"edition\": $e" out.txt || fail "dump $e: no edition"
  if command -v python3 >/dev/null; then
    python3 - "$e" out.txt <<'PY' || fail "dump $e: JSON does not hold the records"
import json, sys
d = json.load(open(sys.argv[2], encoding="utf-8"))
assert d["edition"] == int(sys.argv[1])
p, t = d["players"][0], d["teams"][0]
assert len(p["positions"]) == 13 and len(p["com_styles"]) == 7 and len(p["skills"]) == 41
for k in ("player_id", "changed", "listed", "team_index", "slot", "name", "shirt_name", "eye_color"):
    assert k in p, k
assert len(t["player_ids"]) == 40 and len(t["shirt_numbers"]) == 40
for k in ("team_id", "manager_id", "stadium_id", "name", "abbr", "player_count", "captain", "color2_g", "listed"):
    assert k in t, k
assert any(not q["listed"] for q in d["players"]), "a sample has unlisted players"
PY
  fi
done

# compare and rosters on every edition: a file against itself, against a copy
# whose records the core changed, against another edition's file.
change_records=${ZEM_CHANGE_RECORDS:?the test needs the change_records helper}
for e in 16 17 18 19 20 21; do
  other=$((e == 21 ? 16 : e + 1))
  expect 0 "compare $e with itself" -- "$zemedit" compare --edition "$e" "s$e" "s$e"
  [ "$(cat out.txt)" = "No changes found!" ] || fail "compare $e with itself: $(head -c 200 out.txt)"
  "$change_records" "$ZEM_CRYPTER" "$e" "s$e" "changed$e" || fail "change_records $e"
  expect 3 "compare $e with a changed copy" -- "$zemedit" compare --edition "$e" "s$e" "changed$e"
  cp out.txt "compare$e.txt"
  expect 3 "compare $e --json" -- "$zemedit" compare --edition "$e" "s$e" "changed$e" --json
  cp out.txt "compare$e.json"
  expect 0 "compare $e --json with itself" -- "$zemedit" compare --edition "$e" "s$e" "s$e" --json
  cp out.txt "same$e.json"
  expect 0 "dump for compare $e" -- "$zemedit" dump --edition "$e" "s$e"
  cp out.txt "dump$e.json"
  expect 1 "compare $e with a PES$other file" -- "$zemedit" compare --edition "$e" "s$e" "s$other"
  grep -q "file B (s$other): failure code 6" err.txt || fail "compare $e with PES$other: $(cat err.txt)"
  expect 1 "compare $e, A missing" -- "$zemedit" compare --edition "$e" no-such-file "s$e"
  grep -q "file A (no-such-file): failure code 1" err.txt || fail "compare $e, A missing: $(cat err.txt)"

  expect 0 "rosters $e" -- "$zemedit" rosters --edition "$e" "s$e" --out "r$e.tsv"
  expect 0 "rosters $e twice" -- "$zemedit" rosters --edition "$e" "s$e" --out "r$e.tsv"
  expect 0 "rosters $e to stdout" -- "$zemedit" rosters --edition "$e" "s$e" --out -
  cmp -s out.txt "r$e.tsv" || fail "rosters $e: standard output differs from the file"
  rm -f EDIT.tsv
  expect 0 "rosters $e to EDIT.tsv" -- "$zemedit" rosters --edition "$e" "changed$e"
  [ -s EDIT.tsv ] || fail "rosters $e: no EDIT.tsv in the working folder"
  if command -v python3 >/dev/null; then
    python3 - "$e" <<'PY' || fail "compare/rosters $e: the output does not hold what it should"
import json, sys
e = sys.argv[1]
dump = json.load(open(f"dump{e}.json", encoding="utf-8"))
teams, players = dump["teams"], dump["players"]
first = {}
for p in players:
    first.setdefault(p["player_id"], p)
pid = lambda t, s: teams[t]["player_ids"][s]

# The changed copy: team 0 slot 2's dribbling, team 1 slot 0's name, team 2 one player fewer.
j = json.load(open(f"compare{e}.json", encoding="utf-8"))
assert j["edition"] == int(e) and j["a"] == f"s{e}" and j["b"] == f"changed{e}" and j["differences"] is True
n = teams[2]["player_count"]
assert j["warnings"] == [f"WARNING: Size of squad differs, A: {n}, B: {n - 1}"], j["warnings"]
changes = [(c["team"], c["slot"], c["player_id"], [(f["field"], f["item"], f["a"], f["b"]) for f in c["fields"]])
           for c in j["changes"]]
assert changes == [
    (0, 2, pid(0, 2), [("drib", None, first[pid(0, 2)]["drib"], 1)]),
    (1, 0, pid(1, 0), [("name", None, first[pid(1, 0)]["name"], "Zmieniony Ńame")]),
], changes
text = open(f"compare{e}.txt", encoding="utf-8", newline="").read()
assert "\r" not in text and text == j["report"].replace("\r\n", "\n"), "text and JSON reports differ"
assert text.startswith(f"Changes for {teams[0]['name']}:\n    Player 3 (PID {pid(0, 2)})\n\tdrib: "), text[:200]
same = json.load(open(f"same{e}.json", encoding="utf-8"))
assert same["differences"] is False and same["report"] == "No changes found!" and same["changes"] == []

# The roster: a BOM, CR LF lines, each team's name, its resolved slots, an empty line.
raw = open(f"r{e}.tsv", "rb").read()
assert raw.startswith(b"\xef\xbb\xbf") and raw.endswith(b"\r\n")
lines = raw[3:].decode("utf-8").split("\r\n")[:-1]
assert all("\n" not in l and "\r" not in l for l in lines)
expected_lines = sum(2 + sum(1 for i in t["player_ids"] if i and i in first) for t in teams)
assert len(lines) == expected_lines, (len(lines), expected_lines)
at = 0
for t in teams:
    assert lines[at] == t["name"], (lines[at], t["name"])
    at += 1
    for s, i in enumerate(t["player_ids"]):
        if not i or i not in first:
            continue
        f = lines[at].split("\t")
        p = first[i]
        assert f[0] == str(t["shirt_numbers"][s]) and f[1] == p["name"], f
        assert f[3] == str(p["finish"]) and f[5] == str(p["height"]), f
        assert f[4] == ("(C)" if s == t["captain"] else ""), f
        at += 1
    assert lines[at] == "", lines[at]
    at += 1
changed = open("EDIT.tsv", "rb").read()[3:].decode("utf-8")
assert "\tZmieniony Ńame\t" in changed
PY
  fi
done
expect 1 "rosters into a missing folder" -- "$zemedit" rosters --edition 21 s21 --out no/such/folder/r.tsv
expect 2 "compare without B" -- "$zemedit" compare --edition 21 s21

# apply: scripted edits of every edition, checked in the dump of the saved
# file and in its decrypted bytes.
if command -v python3 >/dev/null; then
  for e in 16 17 18 19 20 21; do
    "$zemedit" dump --edition "$e" "s$e" >"d$e.json" && "$zemedit" info --edition "$e" "s$e" >"i$e.txt" ||
      fail "apply $e: no dump"
    python3 - "$e" "d$e.json" edits.json <<'PY' || fail "apply $e: edits not written"
import json, sys
d = json.load(open(sys.argv[2], encoding="utf-8"))
p = d["players"]
edits = {"players": [
    {"index": 0, "preset": "gold"},
    {"player_id": p[1]["player_id"], "copy_stats_from": p[2]["player_id"]},
    {"index": 3, "swap_stats_with": p[4]["player_id"]},
    {"index": 5, "name": "Zo\u00eb \u00c5kesson", "shirt_name": "\u00c5KESSON", "atk": 50, "weight": 77,
     "skills": [1] * 41, "positions": [2] * 13},
    {"index": 6, "preset": "regular", "def": 60},
], "teams": [
    {"index": 0, "name": "Edited Town", "abbr": "EDT", "captain": 2},
    {"team_id": d["teams"][1]["team_id"], "shirt_numbers": [7] * 40},
]}
json.dump(edits, open(sys.argv[3], "w", encoding="utf-8"))
PY
    expect 0 "apply $e" -- "$zemedit" apply --edition "$e" "s$e" edits.json "a$e"
    "$zemedit" dump --edition "$e" "a$e" >"ad$e.json" || fail "apply $e: the saved file does not open"
    python3 - "$e" "d$e.json" "ad$e.json" <<'PY' || fail "apply $e: the saved records are not the edited ones"
import json, sys
e = int(sys.argv[1])
before = json.load(open(sys.argv[2], encoding="utf-8"))
after = json.load(open(sys.argv[3], encoding="utf-8"))
b, a = before["players"], after["players"]
GAMEPLAY = ("atk", "def", "height", "weight", "form", "skills", "positions", "reg_pos", "play_style", "edited")
AESTHETIC = ("name", "age", "nationality", "boots_id", "model_id")
gold = a[0]
stats = ("atk", "ball_ctrl", "drib", "lowpass", "loftpass", "finish", "place_kick", "swerve", "header", "ball_win",
         "kick_pwr", "speed", "exp_pwr", "body_ctrl", "jump", "stamina", "gk", "catching", "clearing",
         "reflex", "cover") + (("phys_cont",) if e >= 17 else ()) + (("tight_possession", "aggression") if e >= 20 else ())
for k in stats:
    assert gold[k] == 99, (k, gold[k])
assert gold["def"] == 95 and gold["form"] == 7 and gold["height"] == 181, gold
assert gold["injury_resist"] == 0 and gold["weak_foot_use"] == 3 and gold["weak_foot_acc"] == 3
for k in GAMEPLAY:
    assert a[1][k] == b[2][k], ("copy", k)
    assert a[3][k] == b[4][k] and a[4][k] == b[3][k], ("swap", k)
for k in AESTHETIC:
    assert a[1][k] == b[1][k] and a[3][k] == b[3][k] and a[4][k] == b[4][k], ("kept", k)
assert a[5]["name"] == "Zo\u00eb \u00c5kesson" and a[5]["shirt_name"] == "\u00c5KESSON", a[5]["name"]
assert a[5]["atk"] == 50 and a[5]["weight"] == 77 and a[5]["positions"] == [2] * 13
held = 28 if e <= 18 else 39 if e == 19 else 41
assert a[5]["skills"][:held] == [1] * held
assert a[6]["def"] == 60 and a[6]["atk"] == 94 and a[6]["form"] == 3, "keys apply in their order"
t0, t1 = after["teams"][0], after["teams"][1]
assert t0["name"] == "Edited Town" and t0["abbr"] == "EDT" and t0["captain"] == 2, t0
slots = 32 if e <= 18 else 40
assert t1["shirt_numbers"][:slots] == [7] * slots, t1["shirt_numbers"]
for i in range(7, len(b)):
    assert a[i] == b[i], ("untouched player", i)
PY
    # The dump applied back as it is changes no byte; with two records
    # edited, only their entries change.
    expect 0 "apply the dump back $e" -- "$zemedit" apply --edition "$e" "s$e" "d$e.json" "same$e"
    "$zemedit" decrypt --edition "$e" "same$e" "same$e.dec" && cmp -s "s$e.dec" "same$e.dec" ||
      fail "apply $e: an unedited dump changed the bytes"
    python3 - "d$e.json" "edited$e.json" <<'PY' || fail "apply $e: dump not edited"
import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
d["players"][3]["atk"] = 41 if d["players"][3]["atk"] != 41 else 42
d["players"][3]["changed"] = 1   # bookkeeping: ignored
d["teams"][2]["name"] = "Other Name"
json.dump(d, open(sys.argv[2], "w", encoding="utf-8"))
PY
    expect 0 "apply an edited dump $e" -- "$zemedit" apply --edition "$e" "s$e" "edited$e.json" "ed$e"
    "$zemedit" decrypt --edition "$e" "ed$e" "ed$e.dec" || fail "apply $e: edited dump not saved"
    python3 - "i$e.txt" "s$e.dec" "ed$e.dec" <<'PY' || fail "apply $e: bytes outside the edited records changed"
import sys
tables = {}
for line in open(sys.argv[1]):
    f = line.split()
    if len(f) == 5 and f[1].isdigit():
        tables[f[0]] = (int(f[1]), int(f[2]))
a, b = open(sys.argv[2], "rb").read(), open(sys.argv[3], "rb").read()
assert len(a) == len(b)
allowed = []
for name, index in (("players", 3), ("appearance", 3), ("teams", 2)):
    if name in tables:
        off, size = tables[name]
        allowed.append(range(off + index * size, off + (index + 1) * size))
diff = [i for i in range(len(a)) if a[i] != b[i]]
assert diff, "nothing changed"
outside = [i for i in diff if not any(i in r for r in allowed)]
assert not outside, outside[:8]
PY
  done
  # Refused edits: exit 2 with the path of the offending value, OUT untouched.
  refuse() {  # refuse DESCRIPTION PATH JSON
    printf '%s' "$3" >bad.json
    rm -f refused refused.BACKUP
    expect 2 "apply refuses $1" -- "$zemedit" apply --edition 19 s19 bad.json refused
    grep -qF "\"$2\"" err.txt || { fail "apply refuses $1: path $2 not named"; cat err.txt; }
    [ -e refused ] && fail "apply refuses $1: OUT was written"
    cp s18 kept
    expect 2 "apply refuses $1 over a file" -- "$zemedit" apply --edition 19 s19 bad.json kept
    cmp -s s18 kept || fail "apply refuses $1: an existing OUT changed"
    [ -e kept.BACKUP ] && fail "apply refuses $1: a backup was made"
  }
  refuse "malformed JSON" "" '{"players": [{"index": 0,'
  refuse "a document that is no object" "" '[1, 2]'
  refuse "an unknown top-level key" "/player" '{"player": []}'
  refuse "another edition's dump" "/edition" '{"edition": 20, "players": []}'
  refuse "an unknown player key" "/players/0/speeed" '{"players": [{"index": 0, "speeed": 80}]}'
  refuse "a value beyond the field's bits" "/players/1/atk" '{"players": [{"index": 0}, {"index": 1, "atk": 128}]}'
  refuse "a negative value" "/players/0/height" '{"players": [{"index": 0, "height": -1}]}'
  refuse "a fraction" "/players/0/height" '{"players": [{"index": 0, "height": 180.5}]}'
  refuse "an array of the wrong length" "/players/0/skills" '{"players": [{"index": 0, "skills": [0, 1]}]}'
  refuse "an array element beyond its bits" "/players/0/positions/12" \
    '{"players": [{"index": 0, "positions": [0,0,0,0,0,0,0,0,0,0,0,0,4]}]}'
  refuse "a name too long" "/players/0/name" \
    '{"players": [{"index": 0, "name": "abcdefghijabcdefghijabcdefghijabcdefghijabcdef"}]}'
  refuse "a shirt name too long" "/players/0/shirt_name" '{"players": [{"index": 0, "shirt_name": "ABCDEFGHIJKLMNOPQR"}]}'
  refuse "a shirt name beyond 8 bits" "/players/0/shirt_name" '{"players": [{"index": 0, "shirt_name": "\u0141"}]}'
  refuse "an abbreviation of four" "/teams/0/abbr" '{"teams": [{"index": 0, "abbr": "ABCD"}]}'
  refuse "an abbreviation in lower case" "/teams/0/abbr" '{"teams": [{"index": 0, "abbr": "abc"}]}'
  refuse "an index past the records" "/players/0/index" '{"players": [{"index": 100000}]}'
  refuse "a player id without a record" "/players/0/player_id" '{"players": [{"player_id": 4000000000, "atk": 50}]}'
  refuse "no selector" "/players/0" '{"players": [{"atk": 50}]}'
  refuse "a team id without a record" "/teams/0/team_id" '{"teams": [{"team_id": 4000000000}]}'
  refuse "a copy from nobody" "/players/0/copy_stats_from" '{"players": [{"index": 0, "copy_stats_from": 4000000000}]}'
  refuse "a swap with nobody" "/players/0/swap_stats_with" '{"players": [{"index": 0, "swap_stats_with": 4000000000}]}'
  refuse "an unknown tier" "/players/0/preset" '{"players": [{"index": 0, "preset": "bronze"}]}'
  refuse "a fix that is no flag" "/fix_database" '{"fix_database": 1}'
  refuse "a late refusal after good edits" "/teams/0/color1_r" \
    '{"players": [{"index": 0, "preset": "gold"}], "fix_database": true, "teams": [{"index": 0, "color1_r": 64}]}'
  # The fix alone: every player that is no copy gets his own id as model id.
  printf '{"fix_database": true}' >fix.json
  expect 0 "apply fix_database" -- "$zemedit" apply --edition 17 s17 fix.json fixed17
  "$zemedit" dump --edition 17 fixed17 >fixed17.json
  python3 - fixed17.json <<'PY' || fail "apply fix_database: records not repaired"
import json, sys
for p in json.load(open(sys.argv[1], encoding="utf-8"))["players"]:
    if not p["is_copy"]:
        assert p["model_id"] == p["player_id"], p["player_id"]
    assert p["edited_face"] == p["edited_hair"] == p["edited_physique"] == p["edited_strip"] == 0
PY
  # Onto the opened file: a backup of it first, as resave does.
  cp s21 over21
  printf '{"players": [{"index": 0, "atk": 60}]}' >one.json
  expect 0 "apply onto its own file" -- "$zemedit" apply --edition 21 over21 one.json over21
  cmp -s s21 over21.BACKUP || fail "apply onto its own file: no backup of the original"
else
  echo "zemedit apply: checks skipped, python3 is not installed"
fi

# Squad files: export team 0 of every edition's sample, import it onto team 1
# of every edition's sample (the options alone into the oldest and the newest),
# export that team again and compare the blocks.
for e in 16 17 18 19 20 21; do
  expect 0 "squad export $e" -- "$zemedit" squad export --edition "$e" "s$e" --team 0 "sq$e.sqd"
  expect 0 "squad export of the target $e" -- "$zemedit" squad export --edition "$e" "s$e" --team 1 "before$e.sqd"
done
if command -v python3 >/dev/null; then
  for s in 16 17 18 19 20 21; do
    for e in 16 17 18 19 20 21; do
      hows=(all); [ "$e" = 16 ] || [ "$e" = 21 ] && hows+=(no-gameplay no-aesthetic)
      for how in "${hows[@]}"; do
        opt=(); [ "$how" = all ] || opt=(--"$how")
        expect 0 "squad import $s->$e $how" -- "$zemedit" squad import --edition "$e" "s$e" --team 1 "sq$s.sqd" \
          "imp$s-$e" "${opt[@]}"
        expect 0 "squad re-export $s->$e" -- "$zemedit" squad export --edition "$e" "imp$s-$e" --team 1 "re.sqd"
        python3 - "sq$s.sqd" "before$e.sqd" re.sqd "$e" "$how" <<'PY' || fail "squad $s -> $e ($how) did not carry over"
import sys
src, before, after = (open(p, "rb").read() for p in sys.argv[1:4])
e, how = int(sys.argv[4]), sys.argv[5]
B = 356
blocks = lambda f: [f[5 + B * k:5 + B * (k + 1)] for k in range((len(f) - 85) // B)]
shirts = lambda f: [int.from_bytes(f[len(f) - 80 + 2 * i:len(f) - 78 + 2 * i], "little") for i in range(40)]
name = lambda b: b[124:246].decode("utf-16-le").split("\0")[0]
assert after[:3] == b"20a" and after[3:5] == str(e).encode()
assert len(after) == len(before), "the target team keeps its squad"
s_blocks, b_blocks, a_blocks = blocks(src), blocks(before), blocks(after)
for k, a in enumerate(a_blocks):
    got = k < len(s_blocks)
    want_a = s_blocks[k] if got and how != "no-aesthetic" else b_blocks[k]
    want_g = s_blocks[k] if got and how != "no-gameplay" else b_blocks[k]
    assert want_a and name(want_a).startswith(name(a)) and name(a), (k, name(a), name(want_a))
    assert a[4] == want_g[4], ("height", k)            # a gameplay value
    assert a[31] == want_a[31], ("age", k)             # an aesthetic value
want = shirts(src) if how != "no-aesthetic" else shirts(before)
if e < 19:
    want = [min(n, 231) for n in want]
held = 32 if e < 19 or src[3:5] < b"19" else 40
assert shirts(after)[:held] == want[:held], "shirt numbers"
PY
      done
    done
  done
fi
# A refused squad file writes nothing; an import onto an existing file backs it up.
head -c 84 sq21.sqd >short.sqd
expect_refused() {  # DESCRIPTION FILE.sqd
  "$zemedit" squad import --edition 21 s21 --team 1 "$2" refused.out >out.txt 2>err.txt
  local got=$?
  [ "$got" -eq 1 ] || fail "$1: exit $got, wanted 1"
  grep -q "Version Error!" err.txt || fail "$1: no Version Error! on stderr"
  grep -q "Invalid SQD file! Please save a SQD for this team using a 20a-compatible version" err.txt ||
    fail "$1: not the version message"
  [ -e refused.out ] && fail "$1: a refused import wrote its output"
}
expect_refused "a short squad file" short.sqd
{ printf '20b'; tail -c +4 sq21.sqd; } >tag.sqd
expect_refused "tag 20b" tag.sqd
{ cat sq21.sqd; printf 'x'; } >odd.sqd
expect_refused "a length between blocks" odd.sqd
for i in 1 2 3 4 5 6; do cat sq16.sqd sq21.sqd; done >long.sqd
expect_refused "a file longer than 40 players" long.sqd
expect_refused "a missing squad file" no-such.sqd
cp s20 target20
expect 0 "squad import onto an existing file" -- "$zemedit" squad import --edition 20 target20 --team 0 sq19.sqd target20
cmp -s s20 target20.BACKUP || fail "squad import: the existing file was not backed up"
cp s21 guarded21 && cp s21 guarded21.orig && mkdir -p guarded21.BACKUP/in-the-way
expect 1 "squad import whose backup cannot be made" -- "$zemedit" squad import --edition 21 guarded21 --team 0 sq16.sqd guarded21
cmp -s guarded21 guarded21.orig || fail "squad import overwrote a file whose backup failed"
expect 2 "squad export of a team the file does not hold" -- "$zemedit" squad export --edition 18 s18 --team 4 x.sqd
[ -e x.sqd ] && fail "a refused export wrote its output"
expect 2 "squad without a command" -- "$zemedit" squad

# check: every listed team of a sample, as text and as JSON; the random
# sample players break rules, so the status is 3.
for e in 16 17 18 19 20 21; do
  expect 3 "check $e" -- "$zemedit" check --edition "$e" "s$e"
  mv out.txt "check$e.txt"
  expect 3 "check --json $e" -- "$zemedit" check --edition "$e" "s$e" --json
  mv out.txt "check$e.json"
  expect 0 "dump for check $e" -- "$zemedit" dump --edition "$e" "s$e"
  if command -v python3 >/dev/null; then
    python3 - "$e" "s$e" "check$e.txt" "check$e.json" out.txt <<'PY' || fail "check $e: text and JSON do not agree with the file"
import json, sys
edition, path, text_path, json_path, dump_path = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
dump = json.load(open(dump_path, encoding="utf-8"))
lines = open(json_path, encoding="utf-8").read().splitlines()
assert len(lines) == 1, "one JSON object per file"
d = json.loads(lines[0])
assert d["file"] == path and d["edition"] == edition
listed = [i for i, t in enumerate(dump["teams"]) if t["listed"]]
assert [t["index"] for t in d["teams"]] == listed, "every listed team in file order"
total = 0
for t in d["teams"]:
    team = dump["teams"][t["index"]]
    assert t["team_id"] == team["team_id"] and t["name"] == team["name"]
    report = t["report"]
    assert report.startswith("Team: " + team["name"] + "\r\n") and report.endswith("Errors: %d\r\n" % t["errors"])
    assert "\n" not in report.replace("\r\n", ""), "CRLF line breaks kept"
    findings = [f for p in t["players"] for f in p["findings"]] + t["team_findings"]
    assert t["errors"] == len(findings) > 0
    assert t["caption"] == "PRESS ALL THE BUTTONS"
    for p in t["players"]:
        assert team["player_ids"][p["slot"]] == p["player_id"]
        line = "\u2022 Checking " + p["name"] + "\r\n"
        if p["findings"]:
            line += "\t" + "".join(p["findings"]) + "\r\n"
        assert line in report, line
    assert len(t["players"]) == report.count("\u2022 Checking ")
    total += t["errors"]
assert d["errors"] == total
# The text output: the path, then each report with LF line breaks and an empty line after it.
want = path + "\n" + "".join(t["report"].replace("\r\n", "\n") + "\n" for t in d["teams"])
assert open(text_path, encoding="utf-8", newline="").read() == want, "text output"
PY
  fi
done
# --team picks teams by index, in the order given, listed or not.
expect 3 "check --team" -- "$zemedit" check --edition 19 s19 --team 2 --team 0 --json
if command -v python3 >/dev/null; then
  python3 -c 'import json,sys; d=json.loads(open(sys.argv[1]).read()); assert [t["index"] for t in d["teams"]] == [2, 0]' out.txt \
    || fail "check --team: not the teams asked for"
fi
# A team whose first squad slot is empty is not listed: checked only when --team names it.
expect 0 "info for an unlisted team" -- "$zemedit" info --edition 19 s19
squads=$(awk '$1 == "squads" {print $2 + $3 + 4}' out.txt)   # slot 0 of the second squad entry
cp s19.dec unlisted.dec
printf '\0\0\0\0' | dd of=unlisted.dec bs=1 seek="$squads" conv=notrunc status=none
expect 0 "encrypt an unlisted team" -- "$zemedit" encrypt --edition 19 unlisted.dec unlisted
expect 3 "check skips the unlisted team" -- "$zemedit" check --edition 19 unlisted --json
mv out.txt unlisted.json
expect 3 "check --team names the unlisted team" -- "$zemedit" check --edition 19 unlisted --json --team 1
mv out.txt unlisted1.json
expect 0 "dump of an unlisted team" -- "$zemedit" dump --edition 19 unlisted
if command -v python3 >/dev/null; then
  python3 - unlisted.json unlisted1.json out.txt <<'PY' || fail "check of a file with an unlisted team"
import json, sys
every, one, dump = (json.load(open(p, encoding="utf-8")) for p in sys.argv[1:4])
assert not dump["teams"][1]["listed"] and all(t["listed"] for i, t in enumerate(dump["teams"]) if i != 1)
assert [t["index"] for t in every["teams"]] == [i for i in range(len(dump["teams"])) if i != 1]
assert [t["index"] for t in one["teams"]] == [1] and one["teams"][0]["name"] == dump["teams"][1]["name"]
PY
fi
# No finding: status 0 (a file without teams has none).
expect 0 "sample without teams" -- "$zemedit" sample --edition 20 noteams --teams 0
expect 0 "check a file without teams" -- "$zemedit" check --edition 20 noteams
[ "$(cat out.txt)" = "noteams" ] || fail "check of a file without teams prints more than its path"
# Several files in one call, one of them broken: the others are still checked, status 1.
head -c 100000 s21 >cut21
cp s21 copy21
expect 1 "check with a broken file" -- "$zemedit" check --edition 21 s21 cut21 copy21 --json
if command -v python3 >/dev/null; then
  python3 - out.txt <<'PY' || fail "check with a broken file: wrong objects"
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8").read().splitlines()]
assert [r["file"] for r in rows] == ["s21", "cut21", "copy21"]
assert rows[1]["error"] > 0 and rows[1]["message"] and "teams" not in rows[1]
assert rows[0]["teams"] and rows[0] == dict(rows[2], file="s21")
PY
fi
expect 1 "check with a broken file, text" -- "$zemedit" check --edition 21 cut21 s21
head -n 1 out.txt | grep -qx "s21" || fail "check after a broken file: the next file is not checked"
expect 1 "check another edition's file" -- "$zemedit" check --edition 20 s21 --json
grep -q '"error"' out.txt || fail "check another edition's file: no error object"
expect 2 "check --team beyond the teams" -- "$zemedit" check --edition 21 s21 --team 4
expect 2 "check --team negative" -- "$zemedit" check --edition 21 s21 --team -1
expect 2 "check without a file" -- "$zemedit" check --edition 21
# The check writes nothing: the file is as it was.
cmp -s s21 copy21 || fail "check changed the file"

# Broken input: exit status 1 with a code, never a crash.
expect 1 "wrong edition's key" -- "$zemedit" info --edition 20 s21
head -c 100000 s21 >truncated
expect 1 "truncated file" -- "$zemedit" dump --edition 21 truncated
head -c 5000000 /dev/zero >zeros
expect 1 "file of zeros" -- "$zemedit" info --edition 18 zeros
expect 1 "missing file" -- "$zemedit" info --edition 18 no-such-file
cp s20.dec counts.dec
printf '\xff\xff' | dd of=counts.dec bs=1 seek=96 conv=notrunc status=none   # 65535 players
expect 0 "encrypt bad counts" -- "$zemedit" encrypt --edition 20 counts.dec counts
expect 1 "counts beyond the room" -- "$zemedit" resave --edition 20 counts out-counts
[ -e out-counts ] && fail "a failed open wrote its output"
cp s17.dec teams.dec
printf '\xc8\x00' | dd of=teams.dec bs=1 seek=96 conv=notrunc status=none    # 200 teams
expect 0 "encrypt bad team count" -- "$zemedit" encrypt --edition 17 teams.dec teams
expect 1 "tables beyond the data" -- "$zemedit" dump --edition 17 teams
expect 1 "output folder missing" -- "$zemedit" resave --edition 16 s16 no/such/folder/out
expect 1 "no crypter library" -- "$zemedit" info --edition 16 s16 --crypter ./nothing.so
# A file whose backup cannot be made is not overwritten.
cp s16 guarded && cp s16 guarded.orig && mkdir -p guarded.BACKUP/in-the-way
expect 1 "backup cannot be made" -- "$zemedit" resave --edition 16 s16 guarded --all
grep -q "failure code 24" err.txt || fail "a failed backup is not told with its code"
cmp -s guarded guarded.orig || fail "a file whose backup failed was overwritten"
printf '{"players": [{"index": 0, "atk": 60}]}' >guard.json
expect 1 "apply whose backup cannot be made" -- "$zemedit" apply --edition 16 s16 guard.json guarded
cmp -s guarded guarded.orig || fail "apply overwrote a file whose backup failed"
# A refused file is told once, with the library's reason.
expect 1 "another edition's file" -- "$zemedit" dump --edition 20 s21
grep -q "another edition" err.txt || fail "another edition's file: no reason given"
[ "$(grep -o "could not be decrypted" err.txt | wc -l)" -eq 1 ] || fail "the decrypt failure is told more than once"
expect 1 "decrypting a file cut short" -- "$zemedit" decrypt --edition 21 truncated truncated.dec
grep -q "length does not match" err.txt || fail "a file cut short: no reason given"
[ -e truncated.dec ] && fail "a failed decrypt wrote its output"

# --edition auto (and left out where a command reads an EDIT file): the edition
# whose key opens the file, the newest tried first.
for e in 16 17 18 19 20 21; do
  expect 0 "info auto $e" -- "$zemedit" info --edition auto "s$e"
  grep -q "^edition PES$e\$" out.txt || fail "info auto $e: not found as PES$e"
  expect 0 "dump without --edition $e" -- "$zemedit" dump "s$e"
  grep -q "\"edition\": $e" out.txt || fail "dump without --edition $e: not found as PES$e"
  expect 0 "decrypt auto $e" -- "$zemedit" decrypt "s$e" "auto$e.dec"
  cmp -s "s$e.dec" "auto$e.dec" || fail "decrypt auto $e: other bytes than with --edition $e"
  expect 3 "check auto $e" -- "$zemedit" check "s$e" --json
  grep -q "\"edition\":$e," out.txt || fail "check auto $e: not found as PES$e"
done
expect 3 "check auto, files of two editions" -- "$zemedit" check s16 s21 --json
[ "$(grep -c '"edition":16,' out.txt)$(grep -c '"edition":21,' out.txt)" = 11 ] ||
  fail "check auto: each file is not found as its own edition"
expect 0 "resave auto" -- "$zemedit" resave s19 auto-resaved19
expect 0 "the resaved file is PES19" -- "$zemedit" info --edition 19 auto-resaved19
expect 1 "compare auto with another edition's B" -- "$zemedit" compare s18 s21
grep -q "file B" err.txt || fail "compare auto: B of another edition is not named"
# A file no key opens: the most telling refusal, not "another edition".
expect 1 "auto, a file cut short" -- "$zemedit" info truncated
grep -q "length does not match" err.txt || fail "auto, a file cut short: not told as cut short"
expect 1 "decrypt auto, a file cut short" -- "$zemedit" decrypt truncated truncated-auto.dec
[ -e truncated-auto.dec ] && fail "a failed decrypt auto wrote its output"
expect 1 "auto, a file of zeros" -- "$zemedit" dump zeros
grep -q "not an encrypted EDIT file" err.txt || fail "auto, a file of zeros: not told as no EDIT file"
expect 1 "auto, broken tables" -- "$zemedit" dump counts
grep -q "failure code 8" err.txt || fail "auto, broken tables of a PES20 file: not told with code 8"
expect 0 "decrypt auto, broken tables" -- "$zemedit" decrypt counts counts-auto.dec
cmp -s counts.dec counts-auto.dec || fail "decrypt auto of a PES20 file with broken tables: other bytes"
expect 1 "auto, a missing file" -- "$zemedit" info no-such-file
grep -q "failure code 1:" err.txt || fail "auto, a missing file: not told with code 1"
# Making a file needs its edition.
expect 2 "sample needs an edition" -- "$zemedit" sample auto-sample
expect 2 "sample refuses auto" -- "$zemedit" sample --edition auto auto-sample
expect 2 "encrypt refuses auto" -- "$zemedit" encrypt --edition auto s21.dec auto-enc
[ -e auto-sample ] || [ -e auto-enc ] && fail "a refused sample or encrypt was written"
expect 2 "an edition that is no number" -- "$zemedit" info --edition 2l s21

# Usage.
expect 2 "no command" -- "$zemedit"
expect 2 "unknown edition" -- "$zemedit" info --edition 15 s16
expect 2 "missing argument" -- "$zemedit" decrypt --edition 16 s16
# Counts beyond a file's room are refused, not cut down without a word.
expect 2 "more players than the room" -- "$zemedit" sample --edition 21 big --players 30001
expect 2 "more teams than the room" -- "$zemedit" sample --edition 21 big --teams 767
[ -e big ] && fail "a refused sample was written"
expect 0 "teams filling the room" -- "$zemedit" sample --edition 17 room17 --teams 667
expect 0 "a file of teams filling the room opens" -- "$zemedit" info --edition 17 room17
grep -q "^teams 667$" out.txt || fail "a sample of 667 teams does not hold them"
expect 0 "help" -- "$zemedit" --help
grep -q "sample" out.txt || fail "help names no commands"

[ "$failures" -eq 0 ] && echo "zemedit: all checks passed"
exit $((failures > 0))
