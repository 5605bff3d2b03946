// The one program-wide state: the open file and what the window's navigation
// keeps about it. One instance exists from start-up to exit; functions take it
// as a parameter. The window keeps its handles beside it (ui/).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "editfile/crypter_binding.h"
#include "model/player_record.h"
#include "model/team_record.h"

namespace zem {

struct EditorState {
  // The open file, set by OpenEditFile and ended by ReleaseFile.
  int edition = 0;                  // 16..21; 0 before the first open. Kept by ReleaseFile.
  const CrypterLibrary* crypter = nullptr;  // bound for the whole run
  CrypterSession session;           // the descriptor and key (masterKey) of the open file
  std::span<uint8_t> data;          // its decrypted bytes, owned by the descriptor
  std::vector<PlayerRecord> players;  // one per player entry, in file order
  std::vector<TeamRecord> teams;      // one per team entry, in file order
  // Where the records were last read from or written to (the open or the
  // last successful save), and what of the records as they were then is not
  // in the decrypted data: every player's `changed` flag, and the teams
  // whole. The players' stored fields are decoded again from `data`, which
  // holds exactly what the file on disk holds (saved_records.h).
  std::filesystem::path path;
  std::vector<uint8_t> savedPlayerChanged;
  std::vector<TeamRecord> savedTeams;
  // The players as `data` holds them, all decoded at once when a check of
  // many changed players first needs them, and kept until the data or the
  // file changes (MarkSaved, ReleaseFile). Empty until then.
  mutable std::vector<PlayerRecord> savedPlayersDecoded;
  bool backupPending = true;  // the next save over an existing file backs it up first
  // Rises with every ReleaseFile (and so with every open): a file that is open
  // is the one seen earlier exactly while the count is the same.
  uint32_t releases = 0;

  // Navigation of the team combo and the player list (the window maintains these).
  std::vector<int32_t> rowToPlayer;  // list row -> index into players
  int32_t currentRow = 0;
  int32_t selectedTeam = -1;         // -1 while "ALL" is chosen
  std::vector<int32_t> comboToTeam;  // combo position - 1 -> team index
  std::vector<int32_t> teamToCombo;  // team index -> combo position - 1 (listed teams)
  int32_t pendingPlayer = 0;
  bool collectPending = false;

  // Options that live for the run.
  bool importGameplay = true;
  bool importAesthetic = true;
  int32_t lastStatChange = 0;
};

// A file is open exactly while the session holds a descriptor.
inline bool FileIsOpen(const EditorState& st) { return st.session.open(); }
inline int32_t PlayerCount(const EditorState& st) { return static_cast<int32_t>(st.players.size()); }
inline int32_t TeamCount(const EditorState& st) { return static_cast<int32_t>(st.teams.size()); }

// Ends the open file: destroys the descriptor with the family that made it,
// frees the records and the navigation arrays, and resets currentRow,
// selectedTeam and collectPending so that nothing of the old file survives
// into the next, and the saved records and path with them. Options, edition and
// backupPending stay; `releases` rises.
void ReleaseFile(EditorState& st);

// The records now are what the file at `path` holds (after an open or a
// successful save).
void MarkSaved(EditorState& st, const std::filesystem::path& path);
// The same with what it keeps of the records already copied by the caller
// (an open copies them beside the decode): every player's `changed` flag and
// the teams, as they are now. Copies afresh what does not match the records
// in size.
void MarkSaved(EditorState& st, const std::filesystem::path& path, std::vector<uint8_t> player_changed,
               std::vector<TeamRecord> teams);

// Whether a record differs from what the file held at the open or the last
// save in anything the edition's entries store (SameStoredPlayer,
// SameStoredTeam). Any way a record is changed counts, whoever changed it;
// only records marked `changed` are compared, since only those are saved.
// No file open: false.
bool RecordsUnsaved(const EditorState& st);

}  // namespace zem
