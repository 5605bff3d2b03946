#include "cli/json_dump.h"

#include <string>
#include <type_traits>

#include "codecs/text.h"

namespace zem {
namespace {

// UTF-16 text as UTF-8; an unpaired surrogate becomes U+FFFD, so the result is
// always valid UTF-8.
template <std::size_t N>
std::string Utf8(const char16_t (&text)[N]) {
  std::vector<uint8_t> buf(N * 3 + 1);
  const std::size_t n = EncodeUtf8Field(std::span<const char16_t>(text, N), buf);
  return std::string(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(n));
}

// 8-bit text: each stored byte up to the terminator as the character with the
// same code (U+0001..U+00FF), written as UTF-8.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  std::string out;
  for (std::size_t i = 0; i < N && text[i] != 0; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

template <std::size_t N>
std::string Text(const char16_t (&text)[N]) {
  return Utf8(text);
}
template <std::size_t N>
std::string Text(const char (&text)[N]) {
  return Bytes(text);
}

template <class T>
nlohmann::ordered_json Number(const T& v) {
  if constexpr (std::is_array_v<T>) {
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (const auto& e : v) a.push_back(e);
    return a;
  } else {
    return v;
  }
}

}  // namespace

nlohmann::ordered_json PlayerToJson(const PlayerRecord& p) {
  nlohmann::ordered_json j;
#define ZEM_JSON_NUM(m, n, g, c) j[#m] = Number(p.m);
#define ZEM_JSON_TEXT(m, g) j[#m] = Text(p.m);
  ZEM_PLAYER_BLOCK(ZEM_JSON_NUM, ZEM_JSON_TEXT)
#undef ZEM_JSON_NUM
#undef ZEM_JSON_TEXT
  j["player_id"] = p.player_id;
  j["changed"] = p.changed;
  j["listed"] = p.listed;
  j["team_index"] = p.team_index;
  j["slot"] = p.slot;
  return j;
}

nlohmann::ordered_json TeamToJson(const TeamRecord& t) {
  nlohmann::ordered_json j;
#define ZEM_JSON_NUM(m, n, c) j[#m] = Number(t.m);
#define ZEM_JSON_TEXT(m) j[#m] = Text(t.m);
  ZEM_TEAM_FIELDS(ZEM_JSON_NUM, ZEM_JSON_TEXT)
#undef ZEM_JSON_NUM
#undef ZEM_JSON_TEXT
  j["player_count"] = t.player_count;
  j["changed"] = t.changed;
  j["listed"] = t.listed;
  return j;
}

nlohmann::ordered_json TeamCheckToJson(int index, const TeamRecord& team, std::span<const PlayerRecord> players,
                                       const TeamCheck& check) {
  auto texts = [&](std::span<const ReportSpan> spans) {
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (const ReportSpan& s : spans) a.push_back(Utf8OfText(check.Text(s)));
    return a;
  };
  nlohmann::ordered_json j;
  j["index"] = index;
  j["team_id"] = team.team_id;
  j["name"] = Utf8(team.name);
  j["errors"] = check.errors;
  j["caption"] = Utf8OfText(CheckCaption(check));
  j["report"] = Utf8OfText(check.Report());
  j["players"] = nlohmann::ordered_json::array();
  for (const CheckedPlayer& c : check.players) {
    const PlayerRecord& p = players[static_cast<std::size_t>(c.player)];
    nlohmann::ordered_json pj;
    pj["slot"] = c.slot;
    pj["player_id"] = p.player_id;
    pj["name"] = Utf8(p.name);
    pj["findings"] = texts(check.FindingsOf(c));
    j["players"].push_back(std::move(pj));
  }
  j["team_findings"] = texts(check.TeamFindings());
  return j;
}

nlohmann::ordered_json DatabaseToJson(int edition, std::span<const PlayerRecord> players,
                                      std::span<const TeamRecord> teams) {
  nlohmann::ordered_json j;
  j["edition"] = edition;
  j["players"] = nlohmann::ordered_json::array();
  for (const PlayerRecord& p : players) j["players"].push_back(PlayerToJson(p));
  j["teams"] = nlohmann::ordered_json::array();
  for (const TeamRecord& t : teams) j["teams"].push_back(TeamToJson(t));
  return j;
}

}  // namespace zem
