#include "cli/json_dump.h"

#include <array>
#include <charconv>
#include <ostream>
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

// The record fields that follow the player data block in a player's JSON, and
// the team fields after ZEM_TEAM_FIELDS in a team's: both writers list these.
#define ZEM_PLAYER_JSON_TAIL(X) X(player_id) X(changed) X(listed) X(team_index) X(slot)
#define ZEM_TEAM_JSON_TAIL(X) X(player_count) X(changed) X(listed)

// Writes JSON as nlohmann's dump(1) lays it out (every member and element on a
// line of its own, one space of indent per level, ": " after keys, strings
// escaped the same way), into a buffer that goes to the stream whenever it fills.
class JsonStream {
 public:
  explicit JsonStream(std::ostream& os) : os_(os) { buf_.reserve(kFlushAt + 4096); }
  JsonStream(const JsonStream&) = delete;
  JsonStream& operator=(const JsonStream&) = delete;
  ~JsonStream() { Flush(); }

  void Raw(std::string_view s) { buf_ += s; }

  void Flush() {
    os_.write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
    buf_.clear();
  }

  // '{' or '[' opening a container whose members follow.
  void Open(char c) {
    buf_ += c;
    ++depth_;
    first_ = true;
  }
  void Close(char c) {
    --depth_;
    NewLine();
    buf_ += c;
    first_ = false;
  }
  // The next member of the open object: separator, indent, key.
  void Key(std::string_view key) {
    Next();
    buf_ += '"';
    buf_ += key;
    buf_ += "\": ";
  }
  // The next element of the open array.
  void Next() {
    if (!first_) buf_ += ',';
    first_ = false;
    NewLine();
    if (buf_.size() >= kFlushAt) Flush();
  }

  template <class T>
  void Number(const T& v) {
    if constexpr (std::is_array_v<T>) {
      Open('[');
      for (const auto& e : v) {
        Next();
        Number(e);
      }
      Close(']');
    } else {
      static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
      char digits[24];
      const auto r = std::to_chars(digits, digits + sizeof digits, v);
      buf_.append(digits, r.ptr);
    }
  }

  template <std::size_t N>
  void Text(const char16_t (&text)[N]) {
    std::array<uint8_t, N * 3 + 1> utf8;
    const std::size_t n = EncodeUtf8Field(std::span<const char16_t>(text, N), utf8);
    String(std::string_view(reinterpret_cast<const char*>(utf8.data()), n));
  }
  template <std::size_t N>
  void Text(const char (&text)[N]) {
    const std::string s = Bytes(text);
    String(s);
  }

  // A string of valid UTF-8: quote, backslash and the control characters
  // below U+0020 escaped, everything else (DEL and non-ASCII too) as it is.
  void String(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    buf_ += '"';
    for (const char ch : utf8) {
      const auto c = static_cast<unsigned char>(ch);
      switch (c) {
        case '"': buf_ += "\\\""; break;
        case '\\': buf_ += "\\\\"; break;
        case '\b': buf_ += "\\b"; break;
        case '\t': buf_ += "\\t"; break;
        case '\n': buf_ += "\\n"; break;
        case '\f': buf_ += "\\f"; break;
        case '\r': buf_ += "\\r"; break;
        default:
          if (c < 0x20) {
            buf_ += "\\u00";
            buf_ += kHex[c >> 4];
            buf_ += kHex[c & 0xF];
          } else {
            buf_ += ch;
          }
      }
    }
    buf_ += '"';
  }

 private:
  static constexpr std::size_t kFlushAt = std::size_t{1} << 16;

  void NewLine() {
    buf_ += '\n';
    buf_.append(static_cast<std::size_t>(depth_), ' ');
  }

  std::ostream& os_;
  std::string buf_;
  int depth_ = 0;
  bool first_ = true;
};

}  // namespace

nlohmann::ordered_json PlayerToJson(const PlayerRecord& p) {
  nlohmann::ordered_json j;
#define ZEM_JSON_NUM(m, n, g, c) j[#m] = Number(p.m);
#define ZEM_JSON_TEXT(m, g) j[#m] = Text(p.m);
  ZEM_PLAYER_BLOCK(ZEM_JSON_NUM, ZEM_JSON_TEXT)
#undef ZEM_JSON_NUM
#undef ZEM_JSON_TEXT
#define ZEM_JSON_TAIL(m) j[#m] = p.m;
  ZEM_PLAYER_JSON_TAIL(ZEM_JSON_TAIL)
#undef ZEM_JSON_TAIL
  return j;
}

nlohmann::ordered_json TeamToJson(const TeamRecord& t) {
  nlohmann::ordered_json j;
#define ZEM_JSON_NUM(m, n, c) j[#m] = Number(t.m);
#define ZEM_JSON_TEXT(m) j[#m] = Text(t.m);
  ZEM_TEAM_FIELDS(ZEM_JSON_NUM, ZEM_JSON_TEXT)
#undef ZEM_JSON_NUM
#undef ZEM_JSON_TEXT
#define ZEM_JSON_TAIL(m) j[#m] = t.m;
  ZEM_TEAM_JSON_TAIL(ZEM_JSON_TAIL)
#undef ZEM_JSON_TAIL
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

void WriteDatabaseJson(std::ostream& os, int edition, std::span<const PlayerRecord> players,
                       std::span<const TeamRecord> teams) {
  JsonStream out(os);
  // An empty list is "[]", as nlohmann writes it.
  auto list = [&out](auto records, auto write) {
    if (records.empty()) {
      out.Raw("[]");
      return;
    }
    out.Open('[');
    for (const auto& r : records) {
      out.Next();
      out.Open('{');
      write(r);
      out.Close('}');
    }
    out.Close(']');
  };
  out.Open('{');
  out.Key("edition");
  out.Number(edition);
  out.Key("players");
  list(players, [&out](const PlayerRecord& p) {
#define ZEM_JSON_NUM(m, n, g, c) { out.Key(#m); out.Number(p.m); }
#define ZEM_JSON_TEXT(m, g) { out.Key(#m); out.Text(p.m); }
#define ZEM_JSON_TAIL(m) { out.Key(#m); out.Number(p.m); }
    ZEM_PLAYER_BLOCK(ZEM_JSON_NUM, ZEM_JSON_TEXT)
    ZEM_PLAYER_JSON_TAIL(ZEM_JSON_TAIL)
#undef ZEM_JSON_NUM
#undef ZEM_JSON_TEXT
#undef ZEM_JSON_TAIL
  });
  out.Key("teams");
  list(teams, [&out](const TeamRecord& t) {
#define ZEM_JSON_NUM(m, n, c) { out.Key(#m); out.Number(t.m); }
#define ZEM_JSON_TEXT(m) { out.Key(#m); out.Text(t.m); }
#define ZEM_JSON_TAIL(m) { out.Key(#m); out.Number(t.m); }
    ZEM_TEAM_FIELDS(ZEM_JSON_NUM, ZEM_JSON_TEXT)
    ZEM_TEAM_JSON_TAIL(ZEM_JSON_TAIL)
#undef ZEM_JSON_NUM
#undef ZEM_JSON_TEXT
#undef ZEM_JSON_TAIL
  });
  out.Close('}');
}

}  // namespace zem
