#include "cli/json_dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "editfile/sample_file.h"
#include "model/edition.h"

namespace zem {
namespace {

template <std::size_t N>
void SetText(char16_t (&field)[N], std::u16string_view text) {
  ASSERT_LT(text.size(), N);
  std::fill(std::begin(field), std::end(field), u'\0');
  std::copy(text.begin(), text.end(), field);
}
template <std::size_t N>
void SetText(char (&field)[N], std::string_view text) {
  ASSERT_LT(text.size(), N);
  std::fill(std::begin(field), std::end(field), '\0');
  std::copy(text.begin(), text.end(), field);
}

std::string Streamed(int edition, const SampleDatabase& db) {
  std::ostringstream os;
  WriteDatabaseJson(os, edition, db.players, db.teams);
  return os.str();
}

std::string Built(int edition, const SampleDatabase& db) {
  return DatabaseToJson(edition, db.players, db.teams).dump(1);
}

// Equal, or the first place where they differ with a little context: the
// documents are too long for gtest to print whole.
testing::AssertionResult SameBytes(const std::string& streamed, const std::string& built) {
  if (streamed == built) return testing::AssertionSuccess();
  const auto at = static_cast<std::size_t>(
      std::mismatch(streamed.begin(), streamed.end(), built.begin(), built.end()).first - streamed.begin());
  const std::size_t from = at < 40 ? 0 : at - 40;
  return testing::AssertionFailure() << "sizes " << streamed.size() << " and " << built.size()
                                     << ", first difference at byte " << at << "\nstreamed: ..."
                                     << streamed.substr(from, 80) << "\nexpected: ..." << built.substr(from, 80);
}

// Names that need every kind of escape nlohmann knows, and the characters it
// leaves alone: quotes, backslashes, each control character with a short escape
// and some without, DEL, letters of two, three and four UTF-8 bytes and an
// unpaired surrogate (written as U+FFFD).
const std::u16string_view kWideNames[] = {
    u"Ålborg \"Zé\" Müller",
    u"back\\slash\\\\",
    u"\b\t\n\f\r|\x01\x1F\x7F",
    u"東京 \U0001F600 \xD800 end \xDC00",
    u"/slash/ and 'quote'",
};
const std::string_view kByteNames[] = {
    "PLAIN",
    "A\"B\\C",
    "\x01\x08\x09\x0A\x1E\x7F",
    "\x80\xC3\xFF",
};

// Every edition's sample, with the names above spread over players and teams
// and numbers at the ends of their types.
TEST(WriteDatabaseJson, WritesTheBytesOfNlohmannsDumpInEveryEdition) {
  for (int edition = kFirstEdition; edition <= kLastEdition; ++edition) {
    SCOPED_TRACE(edition);
    SampleOptions options;
    options.edition = edition;
    options.teams = 4;
    SampleDatabase db = MakeSampleRecords(options);
    ASSERT_GE(db.players.size(), std::size(kWideNames));
    ASSERT_GE(db.teams.size(), 2u);
    for (std::size_t i = 0; i < std::size(kWideNames); ++i) {
      SetText(db.players[i].name, kWideNames[i]);
      SetText(db.players[i].shirt_name, kByteNames[i % std::size(kByteNames)]);
    }
    SetText(db.teams[0].name, kWideNames[0]);
    SetText(db.teams[1].name, kWideNames[3]);
    SetText(db.teams[0].abbr, "\"\\\x01");
    SetText(db.teams[1].abbr, "\x7F\xC3\n");
    db.players[0].player_id = std::numeric_limits<uint32_t>::max();
    db.players[0].team_index = -1;
    db.players[1].team_index = std::numeric_limits<int32_t>::min();
    db.players[1].slot = std::numeric_limits<int32_t>::max();
    db.teams[0].player_count = -7;
    db.teams[0].shirt_numbers[3] = std::numeric_limits<uint16_t>::max();
    EXPECT_TRUE(SameBytes(Streamed(edition, db), Built(edition, db)));
  }
}

// Empty lists, and files of one record each, where no separator may appear.
TEST(WriteDatabaseJson, WritesEmptyAndSingleRecordListsAsNlohmannDoes) {
  const SampleDatabase full = MakeSampleRecords(SampleOptions{});
  struct Case {
    std::size_t players, teams;
  };
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
    SCOPED_TRACE(testing::Message() << c.players << " players, " << c.teams << " teams");
    SampleDatabase db;
    db.players.assign(full.players.begin(), full.players.begin() + static_cast<std::ptrdiff_t>(c.players));
    db.teams.assign(full.teams.begin(), full.teams.begin() + static_cast<std::ptrdiff_t>(c.teams));
    EXPECT_TRUE(SameBytes(Streamed(kLastEdition, db), Built(kLastEdition, db)));
  }
}

// A list long enough to fill the writer's buffer many times over.
TEST(WriteDatabaseJson, WritesLongListsWhole) {
  SampleOptions options;
  options.teams = 60;
  const SampleDatabase db = MakeSampleRecords(options);
  const std::string streamed = Streamed(kLastEdition, db);
  EXPECT_GT(streamed.size(), std::size_t{1} << 20);
  EXPECT_TRUE(SameBytes(streamed, Built(kLastEdition, db)));
}

}  // namespace
}  // namespace zem
