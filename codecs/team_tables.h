// The team, squad and tactics tables of an edition's decrypted data, as the
// open and save sequences walk them.
//
// The team table holds one entry per team record, in record order. The squad
// and tactics tables hold `count` entries (the file's team count) that name
// their team by id: an entry goes to the first team, in record order, with
// that id, and an entry whose id names no team is passed over. Each team
// remembers the first squad and tactics entry naming it (squad_entry,
// tactics_entry) and is saved back into exactly those entries, so a file whose
// squad order differs from its team order keeps every team's squad where it
// was; a team that no entry names has nothing written.
#pragma once

#include <cstdint>
#include <span>

#include "model/team_record.h"

namespace zem {

// Entry sizes in bytes of editions 16..21; 0 for any other edition.
uint32_t TeamEntrySize(int edition);
uint32_t SquadEntrySize(int edition);
uint32_t TacticsEntrySize(int edition);

// Each decodes its entries from `offset` into records that the caller has
// reset with ResetTeam (count = teams.size() for the team table). Return
// false, decoding nothing, when the table would reach outside `data` or the
// edition is unknown; any bytes inside it decode.
//
// DecodeTeamTable fills entry k into team k and forgets the team's squad and
// tactics entries; DecodeSquadTable sets player_ids and shirt_numbers of the
// slots the edition holds (PES16-18: 32, the others keep their values), adds
// the entry's non-zero ids to player_count and clears `listed` when slot 0 is
// empty; DecodeTacticsTable sets `captain`.
bool DecodeTeamTable(int edition, std::span<const uint8_t> data, uint32_t offset, std::span<TeamRecord> teams);
bool DecodeSquadTable(int edition, std::span<const uint8_t> data, uint32_t offset, uint32_t count,
                      std::span<TeamRecord> teams);
bool DecodeTacticsTable(int edition, std::span<const uint8_t> data, uint32_t offset, uint32_t count,
                        std::span<TeamRecord> teams);

// Whether a save encodes the team's entries: `changed`, and in PES16 also
// `listed` for the team and squad tables (not for tactics).
bool SavesTeamEntry(int edition, const TeamRecord& t);
// Whether the two teams come out as the same bytes in the edition's team,
// squad and tactics entries: they differ in nothing the file stores.
bool SameStoredTeam(int edition, const TeamRecord& a, const TeamRecord& b);
bool SavesSquadEntry(int edition, const TeamRecord& t);
bool SavesTacticsEntry(int edition, const TeamRecord& t);

// Encode the records that the edition saves over their own entries; all other
// bytes stay. Return false, writing nothing, when the table would reach
// outside `data` or the edition is unknown. Records are not changed (a save
// leaves `changed` set).
bool EncodeTeamTable(int edition, std::span<uint8_t> data, uint32_t offset, std::span<const TeamRecord> teams);
bool EncodeSquadTable(int edition, std::span<uint8_t> data, uint32_t offset, uint32_t count,
                      std::span<const TeamRecord> teams);
bool EncodeTacticsTable(int edition, std::span<uint8_t> data, uint32_t offset, uint32_t count,
                        std::span<const TeamRecord> teams);

}  // namespace zem
