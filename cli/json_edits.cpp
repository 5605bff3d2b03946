/*
 * Turns a JSON document into changes of the player and team records of an open state. The work is
 * done on copies of both record lists: ApplyDocument walks the top-level keys, EditPlayer and
 * EditTeam pick a record and hand each key to a helper that checks the value and stores it. A
 * helper that meets a bad value throws Refused with the value's path, and ApplyJsonEdits turns
 * that into its return value and drops the copies. When the document has gone through, the copies
 * are compared with the old records to set the changed flags, and only then take their place.
 */
#include "cli/json_edits.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

#include "codecs/player_tables.h"
#include "codecs/team_codec.h"
#include "codecs/text.h"
#include "tools/copy_stats.h"
#include "tools/flag_tools.h"
#include "tools/stat_tools.h"

namespace zem {
namespace {

using Json = nlohmann::ordered_json;

// Carries a refusal from any depth up to ApplyJsonEdits. It does not derive from std::exception,
// so the handler for JSON exceptions never takes it.
struct Refused {
  EditsRefusal refusal;
};

// Being noreturn, it can end a function that returns a value, as in Unsigned and TierOf, without a
// dummy return after it.
[[noreturn]] void Refuse(const std::string& path, std::string message) { throw Refused{{path, std::move(message)}}; }

// Appends one step to a JSON pointer, in which '~' and '/' have to be escaped. Key "a/b" under
// "/players/0" gives "/players/0/a~1b". Going character by character keeps the '~' of an escape
// just written from being escaped again.
std::string Child(const std::string& path, std::string_view key) {
  std::string escaped;
  for (char c : key) {
    if (c == '~') {
      escaped += "~0";
    } else if (c == '/') {
      escaped += "~1";
    } else {
      escaped += c;
    }
  }
  return path + "/" + escaped;
}
std::string Child(const std::string& path, std::size_t index) { return path + "/" + std::to_string(index); }

// --- Values ---------------------------------------------------------------------

uint64_t MaxOfBits(int bits) { return bits >= 64 ? std::numeric_limits<uint64_t>::max() : (uint64_t{1} << bits) - 1; }

// Accepts only what the parser stored as an integer, so 3.0 is refused as not whole. The parser
// keeps integers of zero and above as unsigned and negative ones as signed, so -1 passes the first
// test, skips the second and ends in the range refusal, together with values above max.
uint64_t Unsigned(const Json& v, const std::string& path, uint64_t max) {
  if (!v.is_number_integer()) Refuse(path, "not a whole number");
  if (v.is_number_unsigned()) {
    const uint64_t n = v.get<uint64_t>();
    if (n <= max) return n;
  }
  Refuse(path, "outside the stored range 0.." + std::to_string(max));
}

// A player or team id, as the records hold them.
uint32_t Id(const Json& v, const std::string& path) {
  return static_cast<uint32_t>(Unsigned(v, path, std::numeric_limits<uint32_t>::max()));
}

// UTF-8 text into a UTF-16 field: at most `capacity` bytes of UTF-8 (what the
// entry holds) and what the field holds with its terminator.
template <std::size_t N>
void StoreUtf8(const Json& v, const std::string& path, std::size_t capacity, char16_t (&field)[N]) {
  if (!v.is_string()) Refuse(path, "not a text");
  const std::string& s = v.get_ref<const std::string&>();
  // A NUL would end the text early in the field, and what follows it would be lost without a word.
  if (s.find('\0') != std::string::npos) Refuse(path, "holds a NUL character");
  if (s.size() > capacity) Refuse(path, "longer than the " + std::to_string(capacity) + " bytes of UTF-8 its field holds");
  // One unit more than the field has, all zero at first. A text of N units then shows up at
  // units[N - 1], the place the terminator needs, instead of being cut to fit. With N = 4, three
  // units leave units[3] at zero and a fourth fills it.
  char16_t units[N + 1] = {};
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  DecodeUtf8Field(bytes, std::span<char16_t>(units, N + 1));
  // Each code point takes at least as many bytes as UTF-16 units, so a text
  // within the capacity that is cut here is longer than the field.
  if (units[N - 1] != 0) Refuse(path, "longer than its field holds");
  // All N units are copied, zeros included, so nothing of a longer old text stays behind the new
  // one.
  std::copy(units, units + N, field);
}

// 8-bit text as dump writes it: each character U+0001..U+00FF stands for
// the byte of the same number.
template <std::size_t N>
void StoreBytes(const Json& v, const std::string& path, std::size_t capacity, bool (*allowed)(unsigned char),
                char (&field)[N]) {
  if (!v.is_string()) Refuse(path, "not a text");
  const std::string& s = v.get_ref<const std::string&>();
  // The bytes are gathered here first; the field is not touched until the whole text has passed
  // its checks.
  std::vector<char> bytes;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    unsigned code;
    if (c < 0x80) {
      code = c;
      i += 1;
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < s.size()) {
      // Lead bytes C2 and C3 cover exactly U+0080..U+00FF. For U+00E9, stored as C3 A9, the lead
      // gives 3 << 6 = 0xC0 and the second byte 0x29, together 0xE9.
      code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
      i += 2;
    } else {
      Refuse(path, "holds a character beyond U+00FF");
    }
    if (code == 0 || !allowed(static_cast<unsigned char>(code))) Refuse(path, "holds a character its field cannot store");
    bytes.push_back(static_cast<char>(code));
  }
  // Both limits count: what the edition's entry holds, and the record's array less one byte for
  // the terminator.
  const std::size_t room = std::min(capacity, N - 1);
  if (bytes.size() > room) Refuse(path, "longer than the " + std::to_string(room) + " characters its field holds");
  std::fill(field, field + N, '\0');
  std::copy(bytes.begin(), bytes.end(), field);
}

// For fields without a character set of their own. NUL never gets this far, as StoreBytes refuses
// it before asking.
bool AnyByte(unsigned char) { return true; }
bool AbbreviationByte(unsigned char c) { return IsAbbreviationByte(static_cast<char>(c)); }

// --- Field tables -------------------------------------------------------------------

struct NumberKey {
  int first;  // PlayerField or TeamField of the first element
  int count;  // 1, or the length of the array
};

// Built on the first call from the field list of the player block, so a number field added to that
// list can be edited without a change here. player_id lies outside the block and is added by hand.
// An array is kept as its first field and its length, which relies on its elements having
// consecutive PlayerField values.
const std::map<std::string, NumberKey, std::less<>>& PlayerNumberKeys() {
  static const std::map<std::string, NumberKey, std::less<>> keys = [] {
    std::map<std::string, NumberKey, std::less<>> k;
#define ZEM_KEY_NUM(m, n, g, c) k[#m] = {static_cast<int>(PlayerField::m), n};
// Texts get no entry here. EditPlayer handles each text key by name, and one it does not name is
// refused as unknown.
#define ZEM_KEY_TEXT(m, g)
    ZEM_PLAYER_BLOCK(ZEM_KEY_NUM, ZEM_KEY_TEXT)
#undef ZEM_KEY_NUM
#undef ZEM_KEY_TEXT
    k["player_id"] = {static_cast<int>(PlayerField::player_id), 1};
    return k;
  }();
  return keys;
}

// The same table for teams, from ZEM_TEAM_FIELDS. The texts are left out here too and are handled
// by name in EditTeam.
const std::map<std::string, NumberKey, std::less<>>& TeamNumberKeys() {
  static const std::map<std::string, NumberKey, std::less<>> keys = [] {
    std::map<std::string, NumberKey, std::less<>> k;
#define ZEM_KEY_NUM(m, n, c) k[#m] = {static_cast<int>(TeamField::m), n};
#define ZEM_KEY_TEXT(m)
    ZEM_TEAM_FIELDS(ZEM_KEY_NUM, ZEM_KEY_TEXT)
#undef ZEM_KEY_NUM
#undef ZEM_KEY_TEXT
    return k;
  }();
  return keys;
}

// The bits the edition's entries store for a field (codecs).
int PlayerBits(int edition, PlayerField f) { return StoredFieldBits(edition, f); }
// PlayerBits and TeamBits give the two overloads of StoredFieldBits names of their own, to pass to
// StoreNumbers as function pointers.
int TeamBits(int edition, TeamField f) { return StoredFieldBits(edition, f); }

// A number or an array of numbers into the fields from `first`.
template <class Field, class Record>
void StoreNumbers(const Json& v, const std::string& path, NumberKey key, int (*bits)(int, Field), int edition,
                  Record& r) {
  // Each element is checked against the width of its own field: 5 stored bits accept 0..31 and
  // refuse 32.
  const auto store = [&](const Json& value, const std::string& at, int i) {
    const Field f = static_cast<Field>(key.first + i);
    SetField(r, f, static_cast<uint32_t>(Unsigned(value, at, MaxOfBits(bits(edition, f)))));
  };
  // A single field takes a bare number; an array of one element is refused as not a whole number.
  if (key.count == 1) {
    store(v, path, 0);
    return;
  }
  // Arrays are replaced whole. A shorter or longer one is refused before any element is stored.
  if (!v.is_array() || v.size() != static_cast<std::size_t>(key.count)) {
    Refuse(path, "not an array of " + std::to_string(key.count) + " numbers");
  }
  for (int i = 0; i < key.count; ++i) store(v[static_cast<std::size_t>(i)], Child(path, static_cast<std::size_t>(i)), i);
}

// Players and teams share this list, so "slot" in a team object is ignored too. The values of
// these keys are not looked at.
bool IsBookkeeping(std::string_view key) {
  return key == "changed" || key == "listed" || key == "team_index" || key == "slot" || key == "player_count";
}

// Has to run before the keys are walked: items() also walks an array, giving its indices as keys.
const Json& ObjectAt(const Json& v, const std::string& path) {
  if (!v.is_object()) Refuse(path, "not an object");
  return v;
}

// --- Players and teams -------------------------------------------------------------

struct Edit {
  // players and teams are the working copies, not the lists in st. The functions that take an Edit
  // read only the edition from st.
  EditorState& st;
  std::vector<PlayerRecord>& players;
  std::vector<TeamRecord>& teams;
};

// The record an edit names: by "index", or by its id under `id_key` (the
// first record with that id). `kind` names the records in the refusals.
template <typename Record, typename FindId>
std::size_t SelectRecord(const std::vector<Record>& records, const Json& o, const std::string& path,
                         const std::string& id_key, const std::string& kind, bool& by_index, FindId find_id) {
  const std::string none = "matches no " + kind + " record";
  // "index" wins when both are given. The caller needs to know, because the id key is then a new
  // value to store and not the selector.
  by_index = o.contains("index");
  if (by_index) {
    const uint64_t i = Unsigned(o["index"], Child(path, "index"), std::numeric_limits<uint32_t>::max());
    if (i >= records.size()) Refuse(Child(path, "index"), none);
    return static_cast<std::size_t>(i);
  }
  if (!o.contains(id_key)) Refuse(path, "names neither \"index\" nor \"" + id_key + "\"");
  const std::optional<std::size_t> r = find_id(Id(o[id_key], Child(path, id_key)));
  if (!r) Refuse(Child(path, id_key), none);
  return *r;
}

std::size_t SelectPlayer(const Edit& e, const Json& o, const std::string& path, bool& by_index) {
  return SelectRecord(e.players, o, path, "player_id", "player", by_index,
                      [&](uint32_t id) { return FirstPlayerWithId(e.players, id); });
}

// Looks in the working copy, so an id given to a record by an earlier edit of the same document is
// already found here.
std::size_t OtherPlayer(const Edit& e, const Json& v, const std::string& path) {
  const std::optional<std::size_t> p = FirstPlayerWithId(e.players, Id(v, path));
  if (!p) Refuse(path, "matches no player record");
  return *p;
}

// A value that is not a string ends in the same refusal as an unknown name, with a list of the
// names that would do.
Tier TierOf(const Json& v, const std::string& path) {
  if (v.is_string()) {
    for (Tier t : kTiers) {
      if (v.get_ref<const std::string&>() == TierName(t)) return t;
    }
  }
  std::string names;
  for (Tier t : kTiers) names += (names.empty() ? "\"" : ", \"") + std::string(TierName(t)) + "\"";
  Refuse(path, "not one of " + names);
}

// The record is chosen once, before the loop, so storing a new player_id does not move the later
// keys to another record. Keys take effect in written order: a number after "preset" overrides
// what the preset stored, one before it may be overwritten.
void EditPlayer(const Edit& e, const Json& o, const std::string& path) {
  ObjectAt(o, path);
  bool by_index = false;
  const std::size_t target = SelectPlayer(e, o, path, by_index);
  const int edition = e.st.edition;
  for (const auto& [key, value] : o.items()) {
    const std::string at = Child(path, key);
    PlayerRecord& r = e.players[target];
    // player_id is skipped only where it selected the record. Next to "index" it goes on to the
    // number table and is stored.
    if (key == "index" || (key == "player_id" && !by_index) || IsBookkeeping(key)) continue;
    if (key == "preset") {
      StoreTierPreset(r, TierOf(value, at), edition);
    } else if (key == "copy_stats_from") {
      CopyGameplayAt(e.players, OtherPlayer(e, value, at), target);
    } else if (key == "swap_stats_with") {
      // This changes a second record as well. MarkChanged compares every record, so the other
      // player's flag is kept right without any note of it here.
      SwapGameplayAt(e.players, target, OtherPlayer(e, value, at));
    } else if (key == "name") {
      StoreUtf8(value, at, static_cast<std::size_t>(NameCapacity(edition)), r.name);
    } else if (key == "shirt_name") {
      StoreBytes(value, at, static_cast<std::size_t>(ShirtNameCapacity(edition)), AnyByte, r.shirt_name);
    } else if (const auto k = PlayerNumberKeys().find(key); k != PlayerNumberKeys().end()) {
      StoreNumbers<PlayerField>(value, at, k->second, PlayerBits, edition, r);
    } else {
      Refuse(at, "not a player field");
    }
  }
}

std::size_t SelectTeam(const Edit& e, const Json& o, const std::string& path, bool& by_index) {
  return SelectRecord(e.teams, o, path, "team_id", "team", by_index, [&](uint32_t id) -> std::optional<std::size_t> {
    for (std::size_t t = 0; t < e.teams.size(); ++t) {
      if (e.teams[t].team_id == id) return t;
    }
    return std::nullopt;
  });
}

void EditTeam(const Edit& e, const Json& o, const std::string& path) {
  ObjectAt(o, path);
  bool by_index = false;
  TeamRecord& t = e.teams[SelectTeam(e, o, path, by_index)];
  const int edition = e.st.edition;
  const TeamEntryLayout* layout = TeamLayout(edition);
  for (const auto& [key, value] : o.items()) {
    const std::string at = Child(path, key);
    if (key == "index" || (key == "team_id" && !by_index) || IsBookkeeping(key)) continue;
    if (key == "name") {
      // The stored size includes a terminator, so one byte is taken off: a size of 70 would allow
      // 69 bytes. Without a layout, or with a size of zero, the record's own array sets the limit.
      StoreUtf8(value, at, layout && layout->name.size ? layout->name.size - 1u : kTeamNameUnits - 1u, t.name);
    } else if (key == "abbr") {
      StoreBytes(value, at, layout && layout->abbr.size ? layout->abbr.size - 1u : kAbbrBytes - 1u, AbbreviationByte,
                 t.abbr);
    } else if (const auto k = TeamNumberKeys().find(key); k != TeamNumberKeys().end()) {
      StoreNumbers<TeamField>(value, at, k->second, TeamBits, edition, t);
    } else {
      Refuse(at, "not a team field");
    }
  }
}

// --- Whether a record changed ------------------------------------------------------

bool SameValues(const PlayerRecord& a, const PlayerRecord& b) {
  for (int f = 0; f < kPlayerFieldCount; ++f) {
    if (GetField(a, static_cast<PlayerField>(f)) != GetField(b, static_cast<PlayerField>(f))) return false;
  }
  return PlayersEqual(a, b);  // and the texts
}

bool SameValues(const TeamRecord& a, const TeamRecord& b) {
  for (int f = 0; f < kTeamFieldCount; ++f) {
    if (GetField(a, static_cast<TeamField>(f)) != GetField(b, static_cast<TeamField>(f))) return false;
  }
  return TeamsEqual(a, b);
}

// Pairs the lists by position, so both must have the same length and order. The result replaces
// whatever the tools did to the flag, and a number edited from 5 to 7 and back to 5 leaves the
// flag as it was before.
template <class Record>
void MarkChanged(std::vector<Record>& edited, const std::vector<Record>& before) {
  for (std::size_t i = 0; i < edited.size(); ++i) {
    edited[i].changed = SameValues(edited[i], before[i]) ? before[i].changed : uint8_t{1};
  }
}

void ApplyDocument(EditorState& st, const Json& doc, std::vector<PlayerRecord>& players, std::vector<TeamRecord>& teams) {
  ObjectAt(doc, "");
  const Edit e{st, players, teams};
  bool fix = false;
  for (const auto& [key, value] : doc.items()) {
    const std::string at = Child("", key);
    if (key == "players" || key == "teams") {
      if (!value.is_array()) Refuse(at, "not an array");
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (key == "players") {
          EditPlayer(e, value[i], Child(at, i));
        } else {
          EditTeam(e, value[i], Child(at, i));
        }
      }
    } else if (key == "fix_database") {
      if (!value.is_boolean()) Refuse(at, "not true or false");
      fix = value.get<bool>();
    } else if (key == "edition") {
      // The edition cannot be changed by an edit. A dump of another edition is refused here, since
      // its values follow other stored ranges.
      if (!value.is_number_integer() || value.get<int64_t>() != st.edition) {
        Refuse(at, "not the file's edition " + std::to_string(st.edition));
      }
    } else {
      Refuse(at, "not a key of the edits");
    }
  }
  // Run after the loop wherever the key stands, so it works on the players as all the edits left
  // them.
  if (fix) FixDatabase(players);
}

}  // namespace

std::optional<EditsRefusal> ApplyJsonEdits(EditorState& st, std::string_view json_text) {
  Json doc;
  try {
    doc = Json::parse(json_text.begin(), json_text.end());
  } catch (const Json::exception& e) {
    return EditsRefusal{"", std::string("malformed JSON: ") + e.what()};
  }
  std::vector<PlayerRecord> players = st.players;
  std::vector<TeamRecord> teams = st.teams;
  try {
    ApplyDocument(st, doc, players, teams);
  } catch (const Refused& r) {
    return r.refusal;
  } catch (const Json::exception& e) {
    // Catches a JSON library error raised while the edits are applied, so that too comes back as a
    // refusal with the records untouched.
    return EditsRefusal{"", e.what()};
  }
  // Must come before the moves below, since it needs the old records for the comparison.
  MarkChanged(players, st.players);
  MarkChanged(teams, st.teams);
  st.players = std::move(players);
  st.teams = std::move(teams);
  return std::nullopt;
}

}  // namespace zem
