// zemedit: the headless face of the editor's core. Opens, inspects, converts
// and saves EDIT files through exactly the code the editor window uses.
//
// Exit status: 0 success; 1 a file could not be opened, read, decrypted,
// decoded or written (stderr names the numeric failure code); 2 usage error;
// 3 `check` found a finding, or `compare` a difference.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "cli/json_dump.h"
#include "cli/json_edits.h"
#include "editfile/crypter_binding.h"
#include "editfile/decode_image.h"
#include "editfile/edition_layout.h"
#include "editfile/file_io.h"
#include "editfile/load_error.h"
#include "editfile/open_any_edition.h"
#include "editfile/open_save.h"
#include "editfile/sample_file.h"
#include "editfile/editor_state.h"
#include "reports/edit_comparison.h"
#include "reports/roster_export.h"
#include "squadfile/squad_file.h"
#include "rulecheck/team_check.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace zem {
namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
// Besides a bad command line this covers refused JSON edits, sample counts beyond the room and a
// team index a file does not have.
constexpr int kUsage = 2;
constexpr int kFound = 3;  // a check found a finding, a comparison a difference

#ifdef _WIN32
constexpr const char* kLibraryName = "libpesXcrypter.dll";
#else
constexpr const char* kLibraryName = "libpesXcrypter.so";
#endif

// The folder of the running executable, or an empty path when the system does not tell.
// CrypterPath then ends up with a relative "lib/..." path, which is again looked up under the
// working folder.
fs::path ProgramFolder() {
#ifdef _WIN32
  wchar_t buf[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameW(nullptr, buf, static_cast<DWORD>(std::size(buf)));
  // GetModuleFileNameW returns the buffer's size when the path was cut to fit, so a result equal
  // to the size is a failure and not a full path.
  if (n == 0 || n >= std::size(buf)) return {};
  return fs::path(buf).parent_path();
#else
  std::error_code ec;
  // On Linux this link points to the running program, however it was started. The error code form
  // keeps a missing link from throwing.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
#endif
}

// --crypter, else lib/<library> under the working folder, else beside the program.
fs::path CrypterPath(const std::string& option) {
  // A path given by the user is taken as it is, without a look whether it exists, so a mistyped
  // one is reported by the binding and not replaced by a default.
  if (!option.empty()) return fs::absolute(option);
  std::error_code ec;
  const fs::path here = DefaultCrypterPath();
  if (fs::exists(here, ec)) return here;
  const fs::path beside = ProgramFolder() / "lib" / kLibraryName;
  if (fs::exists(beside, ec)) return beside;
  // Neither place has the library. The first one is returned so that the failure message names a
  // path where it is expected.
  return here;
}

// Prints the failure and returns the exit status for it, so that a caller can write "return
// Report(...)". The colon before the detail appears only when there is one.
int Report(const LoadError& e) {
  std::fprintf(stderr, "zemedit: failure code %d: %s%s%s\n", e.code(), DescribeLoadError(e.kind),
               e.detail.empty() ? "" : ": ", e.detail.c_str());
  return kFailed;
}

// A refused file is told once, with the library's reason where it gives one.
int Report(CrypterFailure f, LoadErrorKind kind, std::optional<int> decrypt_status = std::nullopt) {
  // With NullData the reason is drawn from the status of the decryption, where there is one; the
  // other failures are described by their own kind.
  return Report(LoadError{kind, f == CrypterFailure::NullData ? DecryptReason(decrypt_status) : DescribeCrypterFailure(f)});
}

// The options the commands share. Main fills in the edition after parsing, from the text of
// --edition.
struct Common {
  int edition = 0;  // 0: --edition auto, the edition whose key opens the file
  std::string crypter;
};

// Opens `file` as `edition`, or with 0 as the edition whose key opens it
// (each tried, newest first); st.edition is then the edition found.
std::optional<LoadError> OpenAs(EditorState& st, const std::string& file, int edition) {
  if (edition != 0) return OpenEditFile(st, file, edition);
  return OpenEditFileAnyEdition(st, file).error;
}

// Binds the crypter library; prints its message on failure.
bool Bind(const Common& c, CrypterLibrary& lib) {
  // An empty result means the library is bound. CrypterPath is worked out again for the message,
  // to show which of the possible places was used.
  if (auto message = BindCrypter(CrypterPath(c.crypter), lib)) {
    std::fprintf(stderr, "zemedit: %s (%s)\n", message->c_str(), CrypterPath(c.crypter).string().c_str());
    return false;
  }
  return true;
}

// Binds the library or reports why it is not loaded.
int BindOrReport(const Common& c, CrypterLibrary& lib) {
  // On failure two lines reach stderr: the binding's own message from Bind, then the numbered
  // failure from Report.
  return Bind(c, lib) ? kOk : Report(LoadError{LoadErrorKind::CrypterFault, "the crypter library is not loaded"});
}

// Files above kMaxEditFileSize count as unreadable. The bytes are meant for use only when kOk
// comes back.
int ReadIn(const std::string& path, std::vector<uint8_t>& bytes) {
  if (const FileIoError e = ReadWholeFile(path, kMaxEditFileSize, bytes); e != FileIoError::None) {
    return Report(LoadError{LoadErrorKind::FileUnreadable, std::string(Describe(e)) + ": " + path});
  }
  return kOk;
}

// The library is bound first, because opening decrypts through st.crypter. st keeps a pointer to
// lib, so lib has to outlive it; callers declare lib before st, which makes st go first at the end
// of their scope.
int Open(const Common& c, CrypterLibrary& lib, EditorState& st, const std::string& file) {
  if (const int r = BindOrReport(c, lib); r != kOk) return r;
  st.crypter = &lib;
  if (auto e = OpenAs(st, file, c.edition)) return Report(*e);
  return kOk;
}

// Writes the whole result in one call and maps a failure to the exit status, with the path in the
// message.
int WriteOut(const fs::path& out, std::span<const uint8_t> bytes) {
  if (const FileIoError e = WriteFileReplacing(out, bytes); e != FileIoError::None) {
    return Report(LoadError{LoadErrorKind::WriteFailed, std::string(Describe(e)) + ": " + out.string()});
  }
  return kOk;
}

int Info(const Common& c, const std::string& file) {
  CrypterLibrary lib;
  EditorState st;
  if (const int r = Open(c, lib, st, file); r != kOk) return r;
  // LayoutOf gives a pointer, which is followed without a test: Open has succeeded, so st.edition
  // is an edition the program knows, also when auto found it.
  const EditionLayout& l = *LayoutOf(st.edition);
  std::error_code ec;
  std::printf("edition PES%d\n", st.edition);
  std::printf("file %s (%llu bytes)\n", file.c_str(), static_cast<unsigned long long>(fs::file_size(file, ec)));
  std::printf("decrypted %zu bytes%s\n", st.data.size(),
              st.session.Data().length ? "" : " (length not reported by the crypter library)");
  std::printf("players %zu (room %u)\n", st.players.size(), l.player_room);
  std::printf("teams %zu\n", st.teams.size());
  std::printf("%-10s %10s %6s %8s %10s\n", "table", "offset", "entry", "entries", "bytes");
  // An entry size of zero means the edition has no such table, and no row is printed. The size is
  // widened to 64 bits before it is multiplied, so a large table does not wrap at 32 bits.
  auto row = [](const char* name, const TableSpec& t, std::size_t n) {
    if (t.entry_size == 0) return;
    std::printf("%-10s %10u %6u %8zu %10llu\n", name, t.offset, t.entry_size, n,
                static_cast<unsigned long long>(uint64_t{t.entry_size} * n));
  };
  row("players", l.players, st.players.size());
  // Appearance entries are counted by players, squad and tactics entries by teams, since there is
  // one for each record.
  row("appearance", l.appearance, st.players.size());
  row("teams", l.teams, st.teams.size());
  row("squads", l.squads, st.teams.size());
  row("tactics", l.tactics, st.teams.size());
  return kOk;
}

int Dump(const Common& c, const std::string& file) {
  CrypterLibrary lib;
  EditorState st;
  if (const int r = Open(c, lib, st, file); r != kOk) return r;
  // The JSON goes out in pieces while the records are walked. The last piece is written before
  // this call returns, so the newline below comes after it.
  WriteDatabaseJson(std::cout, st.edition, st.players, st.teams);
  std::cout << '\n';
  return std::cout.good() ? kOk : kFailed;
}

int Decrypt(const Common& c, const std::string& file, const std::string& out) {
  CrypterLibrary lib;
  std::vector<uint8_t> bytes;
  if (const int r = BindOrReport(c, lib); r != kOk) return r;
  int edition = c.edition;
  if (edition == 0) {
    // The edition whose key decrypts the file; its tables need not be sound.
    // The file is read once, for the search and the decrypt.
    EditorState st;
    st.crypter = &lib;
    EditFileBytes read_once(file);
    const EditionFound found = OpenEditFileAnyEdition(st, read_once);
    // The test is whether a key opened the file, not whether an error was set. A file that
    // decrypts but then fails to load still goes on to be written, which is what makes this
    // command useful for damaged files.
    if (!found.decrypted) return Report(*found.error);
    edition = found.edition;
    // Takes the bytes already in memory, so both branches leave the still encrypted file in bytes
    // for the one decrypt call below.
    bytes.assign(read_once.bytes.begin(), read_once.bytes.end());
  } else if (const int r = ReadIn(file, bytes); r != kOk) {
    return r;
  }
  // The bytes are handed over here and must not be used afterwards.
  const CrypterResult<std::vector<uint8_t>> plain = DecryptImage(lib, edition, std::move(bytes));
  if (!plain.ok()) return Report(*plain.failure, LoadErrorKind::DecryptFailed, plain.decrypt_status);
  return WriteOut(out, plain.value);
}

int Encrypt(const Common& c, const std::string& in, const std::string& out) {
  CrypterLibrary lib;
  std::vector<uint8_t> image;
  if (const int r = BindOrReport(c, lib); r != kOk) return r;
  if (const int r = ReadIn(in, image); r != kOk) return r;
  // The edition is never 0 here, because the parser requires it for this command and refuses auto.
  // The input is encrypted as it stands, with no look at its tables.
  const CrypterResult<std::vector<uint8_t>> sealed = EncryptImage(lib, c.edition, image);
  if (!sealed.ok()) return Report(*sealed.failure, LoadErrorKind::EncryptFailed);
  return WriteOut(out, sealed.value);
}

int Resave(const Common& c, const std::string& file, const std::string& out, bool all) {
  CrypterLibrary lib;
  EditorState st;
  if (const int r = Open(c, lib, st, file); r != kOk) return r;
  // Sets the flag by hand on every record. Without --all the records keep the flags they have
  // after opening.
  if (all) {
    for (PlayerRecord& p : st.players) p.changed = 1;
    for (TeamRecord& t : st.teams) t.changed = 1;
  }
  // A file whose backup could not be made is not overwritten: nothing would be left of it.
  const SaveOutcome outcome = SaveWithBackup(st, out, WhenBackupFails::DoNotSave);
  // outcome.save holds an error only when the save failed, so an empty one is success.
  return outcome.save ? Report(*outcome.save) : kOk;
}

// The edits are read and parsed before the file is opened; anything refused
// leaves OUT unwritten.
int Apply(const Common& c, const std::string& file, const std::string& edits, const std::string& out) {
  // 1 << 30 bytes, a limit of 1 GiB for the edits file.
  constexpr uint64_t kMaxEditsSize = uint64_t{1} << 30;
  std::vector<uint8_t> text;
  if (const FileIoError e = ReadWholeFile(edits, kMaxEditsSize, text); e != FileIoError::None) {
    return Report(LoadError{LoadErrorKind::FileUnreadable, std::string(Describe(e)) + ": " + edits});
  }
  // Only a view of the bytes in text, which has to stay alive and unchanged until the edits have
  // been applied.
  const std::string_view json(reinterpret_cast<const char*>(text.data()), text.size());
  // A check of the syntax alone, without building a document. A malformed edits file is thus
  // reported even where the library is absent or the EDIT file cannot be opened.
  if (!nlohmann::json::accept(json)) {
    // Malformed: ApplyJsonEdits names where, without a file to open.
    EditorState none;
    // An empty state is enough, as ApplyJsonEdits returns from its parse step before it looks at
    // any record.
    const std::optional<EditsRefusal> refused = ApplyJsonEdits(none, json);
    std::fprintf(stderr, "zemedit: %s: at \"\": %s; nothing is written\n", edits.c_str(),
                 refused ? refused->message.c_str() : "malformed JSON");
    return kUsage;
  }
  CrypterLibrary lib;
  EditorState st;
  if (const int r = Open(c, lib, st, file); r != kOk) return r;
  // Errors of meaning, such as an unknown key or an id without a record, can be found only against
  // the opened file. Returning here comes before the save, so OUT is not touched.
  if (const std::optional<EditsRefusal> refused = ApplyJsonEdits(st, json)) {
    std::fprintf(stderr, "zemedit: %s: at \"%s\": %s; nothing is written\n", edits.c_str(), refused->path.c_str(),
                 refused->message.c_str());
    return kUsage;
  }
  // As resave: a file whose backup could not be made is not overwritten.
  const SaveOutcome outcome = SaveWithBackup(st, out, WhenBackupFails::DoNotSave);
  return outcome.save ? Report(*outcome.save) : kOk;
}

int Sample(const Common& c, const std::string& out, int players, int teams, uint32_t seed) {
  // A count beyond the room is a mistake in the command, not something to cut quietly.
  const EditionLayout& l = *LayoutOf(c.edition);
  // The parser refuses negative counts, so the casts to an unsigned type keep the values. The test
  // comes before the library is bound and needs only the edition's layout.
  if (static_cast<uint64_t>(players) > l.player_room || static_cast<uint64_t>(teams) > TeamRoomOf(l)) {
    std::fprintf(stderr, "zemedit: a PES%d file holds at most %u players and %u teams\n", c.edition, l.player_room,
                 TeamRoomOf(l));
    return kUsage;
  }
  CrypterLibrary lib;
  if (const int r = BindOrReport(c, lib); r != kOk) return r;
  SampleOptions options;
  options.edition = c.edition;
  options.players = players;
  options.teams = teams;
  options.seed = seed;
  // Builds the plain image in memory; an empty one is how a failure to fit comes back. Only then
  // is it encrypted and written, so a failure on the way leaves OUT alone.
  const std::vector<uint8_t> image = BuildDecryptedImage(c.edition, MakeSampleRecords(options));
  if (image.empty()) return Report(LoadError{LoadErrorKind::EncodeFailed, "the sample does not fit the layout"});
  const CrypterResult<std::vector<uint8_t>> sealed = EncryptImage(lib, c.edition, image);
  if (!sealed.ok()) return Report(*sealed.failure, LoadErrorKind::EncryptFailed);
  return WriteOut(out, sealed.value);
}

// Standard output carries exactly the bytes written: no LF to CR LF on Windows.
void BinaryStdout() {
#ifdef _WIN32
  // Has to be called before the first byte goes out, since it affects only what is written after
  // it. On other systems the function does nothing.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
}

// A failure of one of the two files of `compare`, naming which.
int ReportFile(const char* which, const std::string& path, const LoadError& e) {
  // The same text as Report, with the letter and the path in front, because the two arguments of
  // compare can fail for different reasons.
  std::fprintf(stderr, "zemedit: file %s (%s): failure code %d: %s%s%s\n", which, path.c_str(), e.code(),
               DescribeLoadError(e.kind), e.detail.empty() ? "" : ": ", e.detail.c_str());
  return kFailed;
}

// A text difference becomes a JSON string and a number a JSON number; is_text tells which half of
// the value counts.
nlohmann::ordered_json ValueJson(const FieldDifference& d, const ReportedValue& v) {
  if (d.is_text) return Utf8OfText(v.text);
  return v.number;
}

nlohmann::ordered_json ComparisonJson(int edition, const std::string& a, const std::string& b, const Comparison& c) {
  nlohmann::ordered_json j;
  j["edition"] = edition;
  j["a"] = a;
  j["b"] = b;
  j["differences"] = c.differences;
  j["report"] = Utf8OfText(c.report);
  // The lists are created before their loops, so a comparison without changes or warnings has "[]"
  // there and not null.
  j["changes"] = nlohmann::ordered_json::array();
  for (const SlotChange& s : c.changes) {
    nlohmann::ordered_json change;
    change["team"] = s.team;
    change["slot"] = s.slot;
    change["player_id"] = s.player_id;
    change["fields"] = nlohmann::ordered_json::array();
    for (const FieldDifference& d : s.fields) {
      nlohmann::ordered_json field;
      field["field"] = d.field;
      // Item 0 means the field has no item number and is written as null. Other values are passed
      // on unchanged.
      field["item"] = d.item == 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(d.item);
      field["a"] = ValueJson(d, d.a);
      field["b"] = ValueJson(d, d.b);
      change["fields"].push_back(std::move(field));
    }
    j["changes"].push_back(std::move(change));
  }
  j["warnings"] = nlohmann::ordered_json::array();
  for (const std::u16string& w : c.warnings) j["warnings"].push_back(Utf8OfText(w));
  return j;
}

// A is opened as the editor opens a file, B as the editor's comparison loads it.
int Compare(const Common& c, const std::string& a, const std::string& b, bool json) {
  CrypterLibrary lib;
  EditorState st;
  if (const int r = BindOrReport(c, lib); r != kOk) return r;
  st.crypter = &lib;
  if (auto e = OpenAs(st, a, c.edition)) return ReportFile("A", a, *e);
  // Holds either the comparison or the error of loading B. A was opened above, so an error here is
  // reported under B's name.
  const std::variant<Comparison, LoadError> result = CompareEditFiles(st, b);
  if (const LoadError* e = std::get_if<LoadError>(&result)) return ReportFile("B", b, *e);
  const Comparison& comparison = std::get<Comparison>(result);
  // Comes after both files have loaded and before any output, so the mode is set for everything
  // that is written.
  BinaryStdout();
  if (json) {
    // The paths of A and B come from the command line and need not be valid UTF-8. By default dump
    // throws on such a string; with replace it writes U+FFFD for the bad bytes.
    std::cout << ComparisonJson(st.edition, a, b, comparison).dump(1, ' ', false,
                                                                   nlohmann::ordered_json::error_handler_t::replace)
              << '\n';
  } else {
    std::string text;
    // The report's CR characters are dropped to leave LF line breaks. In the JSON form they stay,
    // as part of the report's text.
    for (const char ch : Utf8OfText(comparison.report)) {
      if (ch != '\r') text += ch;
    }
    // An empty report still gives one newline, and a report that ends in one gets no second.
    if (text.empty() || text.back() != '\n') text += '\n';
    std::cout << text;
  }
  // Flushing first makes a failed write, for example to a full disk, show in the stream's state.
  // That failure outranks the result: the status is 1 even where differences were found.
  std::cout.flush();
  if (!std::cout.good()) return kFailed;
  return comparison.differences ? kFound : kOk;
}

int Rosters(const Common& c, const std::string& file, const std::string& out) {
  CrypterLibrary lib;
  EditorState st;
  if (const int r = Open(c, lib, st, file); r != kOk) return r;
  const std::string bytes = ExportRosters(st.edition, st.players, st.teams);
  // "-" stands for standard output, so a file of that name has to be given with a folder, as
  // "./-".
  if (out == "-") {
    BinaryStdout();
    // Written by length and not as a C string, and flushed at once so that the test below sees a
    // failed write.
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size())).flush();
    return std::cout.good() ? kOk : kFailed;
  }
  return WriteOut(out, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// The team of `index` in file order, or a usage error.
int TeamIndexOrUsage(const EditorState& st, const std::string& file, int index) {
  // Must pass before the index is used on st.teams, which does not check it. With 8 teams, 0 to 7
  // are accepted.
  if (index >= 0 && index < TeamCount(st)) return kOk;
  std::fprintf(stderr, "zemedit: %s holds %d teams: --team must be 0 to %d\n", file.c_str(), TeamCount(st),
               TeamCount(st) - 1);
  return kUsage;
}

int SquadExport(const Common& c, const std::string& file, int team, const std::string& out) {
  CrypterLibrary lib;
  EditorState st;
  if (const int r = Open(c, lib, st, file); r != kOk) return r;
  if (const int r = TeamIndexOrUsage(st, file, team); r != kOk) return r;
  // The team index is known to be in range here. The state is only read; the EDIT file itself is
  // not saved.
  return WriteOut(out, ExportSquad(st.edition, st.players, st.teams[static_cast<std::size_t>(team)]));
}

int SquadImport(const Common& c, const std::string& file, int team, const std::string& in, const std::string& out,
                SettingsGroups groups) {
  CrypterLibrary lib;
  EditorState st;
  if (const int r = Open(c, lib, st, file); r != kOk) return r;
  if (const int r = TeamIndexOrUsage(st, file, team); r != kOk) return r;
  SquadFile squad;
  // The squad file is read into an object of its own, so a refused file ends the command before
  // any record is changed and before anything is saved.
  if (const std::optional<SquadFileRefusal> refused = ReadSquadFile(in, squad)) {
    std::string text = SquadVersionErrorText();
    // The message is worded in several lines for a dialog. Each CR LF becomes one space so that
    // the error takes one line on stderr; a replacement adds no new pair, so the loop ends.
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, " ");
    std::fprintf(stderr, "zemedit: %s %s (%s: %s)\n", kSquadVersionErrorCaption, text.c_str(), in.c_str(),
                 Describe(*refused));
    return kFailed;
  }
  // Changes the records in memory only; the file is written by the save below. groups decides
  // which kinds of settings are taken over.
  ImportSquad(squad, st.edition, st.players, st.teams[static_cast<std::size_t>(team)], groups);
  // As resave: a file whose backup could not be made is not overwritten.
  const SaveOutcome outcome = SaveWithBackup(st, out, WhenBackupFails::DoNotSave);
  return outcome.save ? Report(*outcome.save) : kOk;
}

// The report as text for a terminal or a file: UTF-8, LF line breaks.
std::string ReportText(std::u16string_view report) {
  std::string text = Utf8OfText(report);
  std::erase(text, '\r');
  return text;
}

// Checks the chosen teams (all listed ones without --team) of every file, one
// file open at a time. A file that cannot be opened is told and the others
// are still checked; a --team index outside a file's teams stops the run.
int Check(const Common& c, const std::vector<std::string>& files, const std::vector<int>& chosen, bool json) {
  CrypterLibrary lib;
  // Calls Bind and not BindOrReport, because with --json each file must still get its line on
  // stdout before the failure is reported once on stderr.
  if (!Bind(c, lib)) {
    const LoadError e{LoadErrorKind::CrypterFault, "the crypter library is not loaded"};
    for (const std::string& file : files) {
      if (!json) break;
      // The braced pairs make a JSON object. dump() without an argument writes it on a single
      // line, which keeps the output at one object per line.
      std::cout << nlohmann::ordered_json{{"file", file}, {"error", e.code()}, {"message", e.detail}}.dump() << '\n';
    }
    return Report(e);
  }
  bool unopened = false, findings = false;
  // One object serves for all teams and files. Its contents belong to the team checked last, so
  // they have to be written out before the next CheckTeam call.
  TeamCheck check;
  for (const std::string& file : files) {
    EditorState st;
    st.crypter = &lib;
    if (std::optional<LoadError> e = OpenAs(st, file, c.edition)) {
      unopened = true;
      const std::string message = std::string(DescribeLoadError(e->kind)) + (e->detail.empty() ? "" : ": " + e->detail);
      std::fprintf(stderr, "zemedit: %s: failure code %d: %s\n", file.c_str(), e->code(), message.c_str());
      // The file's failure goes to stderr in either mode. With --json it also gets a line on
      // stdout, so a reader of that stream finds one object for each file.
      if (json) {
        std::cout << nlohmann::ordered_json{{"file", file}, {"error", e->code()}, {"message", message}}.dump() << '\n';
      }
      continue;
    }
    // A fresh copy for each file: without --team it is filled with this file's own listed teams,
    // which must not carry over to the next file.
    std::vector<int> teams = chosen;
    if (teams.empty()) {
      for (int t = 0; t < TeamCount(st); ++t) {
        if (st.teams[static_cast<std::size_t>(t)].listed) teams.push_back(t);
      }
    }
    // All indices are tested before the first team is checked, so a bad one stops the run with no
    // output for this file. Results of earlier files have already been written by then.
    for (int t : teams) {
      if (t < 0 || t >= TeamCount(st)) {
        std::fprintf(stderr, "zemedit: --team %d: %s holds teams 0 to %d\n", t, file.c_str(), TeamCount(st) - 1);
        return kUsage;
      }
    }
    // Built once for the file and lent to every CheckTeam call, instead of being made anew for
    // each team. It belongs to this file's players and ends with them.
    const PlayerLookup lookup(st.players);
    nlohmann::ordered_json out;
    if (json) {
      out["file"] = file;
      out["edition"] = st.edition;
      out["teams"] = nlohmann::ordered_json::array();
    } else {
      std::cout << file << '\n';
    }
    int errors = 0;
    for (int t : teams) {
      CheckTeam(st.edition, st.players, st.teams, t, check, &lookup);
      errors += check.errors;
      if (json) {
        // With --json the results are collected and written after the last team, as one line. As
        // text each report goes out as soon as it is made.
        out["teams"].push_back(TeamCheckToJson(t, st.teams[static_cast<std::size_t>(t)], st.players, check));
      } else {
        std::cout << ReportText(check.Report()) << '\n';
      }
    }
    if (json) {
      out["errors"] = errors;
      std::cout << out.dump() << '\n';
    }
    // Once set it stays set, so a later file without errors does not hide the findings of an
    // earlier one.
    findings = findings || errors > 0;
  }
  std::cout.flush();
  if (!std::cout.good()) return kFailed;
  // A file that could not be opened outranks findings: if one file fails and another has errors,
  // the status is 1 and not 3.
  return unopened ? kFailed : findings ? kFound : kOk;
}

int Main(int argc, char** argv) {
  CLI::App app{"zemedit: open, inspect, convert and save PES16-PES21 EDIT files"};
  // Exactly one command has to be given. This is why the commands below can share their option
  // variables.
  app.require_subcommand(1);
  Common common;
  // Commands that read an EDIT file take --edition auto, also when it is left
  // out; those that make one (sample, encrypt) need the edition.
  std::string edition_option = "auto";
  // Makes the validator for --edition in two forms. An empty string from the inner function means
  // the value is accepted, any other is the error shown to the user.
  const auto edition_check = [](bool auto_allowed) {
    return CLI::Validator(
        [auto_allowed](std::string& v) -> std::string {
          if (auto_allowed && v == "auto") return "";
          int n = 0;
          std::size_t used = 0;
          try {
            // stoi stops at the first character that is no digit: "17x" gives 17 with used = 2.
            // Comparing used with the length of the text refuses such a value.
            n = std::stoi(v, &used);
          } catch (const std::exception&) {
            // Reached for text without a leading number and for numbers too large for int. n is
            // still 0 then, as stoi assigned nothing.
            used = 0;
          }
          if (used == v.size() && IsEdition(n)) return "";
          return "the edition is " + std::to_string(kFirstEdition) + " to " + std::to_string(kLastEdition) +
                 (auto_allowed ? ", or auto" : "");
        },
        auto_allowed ? "16..21|auto" : "16..21");
  };
  // Every command writes to the same edition_option and common, captured by reference, so both
  // have to live until parsing is done. Commands that make a file pass false, which removes auto
  // and makes the option required.
  auto add_common = [&](CLI::App* sub, bool reads_edit_file = true) {
    CLI::Option* edition = sub->add_option("--edition", edition_option,
                                           reads_edit_file ? "edition of the file, 16 to 21, or auto (the default): "
                                                             "each edition's key is tried, newest first"
                                                           : "edition of the file, 16 to 21");
    edition->check(edition_check(reads_edit_file));
    if (!reads_edit_file) edition->required();
    sub->add_option("--crypter", common.crypter,
                    std::string("the crypter library (default: lib/") + kLibraryName +
                        " under the working folder, then beside the program)");
  };
  // Shared by the commands: file takes FILE in most of them and A in compare.
  std::string file, out, in, edits;
  bool all = false;
  int players = 0, teams = 8;
  uint32_t seed = 1;

  CLI::App* info = app.add_subcommand("info", "counts, table offsets and sizes, as text");
  add_common(info);
  info->add_option("FILE", file, "EDIT file")->required();
  CLI::App* dump = app.add_subcommand("dump", "every player and team record as JSON on stdout");
  add_common(dump);
  dump->add_option("FILE", file, "EDIT file")->required();
  CLI::App* decrypt = app.add_subcommand("decrypt", "write the decrypted bytes");
  add_common(decrypt);
  decrypt->add_option("FILE", file, "EDIT file")->required();
  decrypt->add_option("OUT", out, "output file")->required();
  CLI::App* encrypt = app.add_subcommand("encrypt", "encrypt decrypted bytes into an EDIT file");
  add_common(encrypt, false);
  encrypt->add_option("IN", in, "decrypted bytes")->required();
  encrypt->add_option("OUT", out, "EDIT file to write")->required();
  CLI::App* resave = app.add_subcommand("resave", "open and save to OUT");
  add_common(resave);
  resave->add_option("FILE", file, "EDIT file")->required();
  resave->add_option("OUT", out, "EDIT file to write")->required();
  resave->add_flag("--all", all, "mark every player and team changed first");
  CLI::App* apply = app.add_subcommand("apply", "apply the edits of a JSON file and save to OUT");
  add_common(apply);
  apply->add_option("FILE", file, "EDIT file")->required();
  apply->add_option("EDITS", edits, "JSON edits")->required();
  apply->add_option("OUT", out, "EDIT file to write")->required();
  CLI::App* sample = app.add_subcommand("sample", "write a sample EDIT file");
  add_common(sample, false);
  sample->add_option("OUT", out, "EDIT file to write")->required();
  sample->add_option("--players", players, "number of players (default: the squads and a few more)")
      ->check(CLI::NonNegativeNumber);
  sample->add_option("--teams", teams, "number of teams")->check(CLI::NonNegativeNumber);
  sample->add_option("--seed", seed, "seed of the random choices");
  std::string second;
  bool json = false;
  CLI::App* compare = app.add_subcommand(
      "compare", "compare A with B of the same edition, as the editor's comparison reports it (exit 3: differences)");
  add_common(compare);
  compare->add_option("A", file, "EDIT file, as the open file")->required();
  compare->add_option("B", second, "EDIT file to compare it with")->required();
  compare->add_flag("--json", json, "the report and its differences as JSON");
  CLI::App* rosters = app.add_subcommand("rosters", "write every roster as the editor's EDIT.tsv");
  add_common(rosters);
  rosters->add_option("FILE", file, "EDIT file")->required();
  // Not the shared out, because this one has a default, the usual roster file name, that holds
  // when --out is not given.
  std::string roster_out(kRosterFileName);
  rosters->add_option("--out", roster_out, "file to write, - for standard output (default: EDIT.tsv)");

  CLI::App* squad = app.add_subcommand("squad", "a team's squad to a .sqd file and back, as Save squad and Load squad");
  // A command with commands of its own: "squad" alone is a usage error, it needs export or import
  // after it. The common options belong to those two.
  squad->require_subcommand(1);
  int team = 0;
  bool no_gameplay = false, no_aesthetic = false;
  CLI::App* squad_export = squad->add_subcommand("export", "write team N's squad settings file");
  add_common(squad_export);
  squad_export->add_option("FILE", file, "EDIT file")->required();
  squad_export->add_option("--team", team, "team index, 0-based in file order")->required()->check(CLI::NonNegativeNumber);
  squad_export->add_option("OUT", out, ".sqd file to write")->required();
  CLI::App* squad_import = squad->add_subcommand("import", "apply a squad settings file onto team N and save to OUT");
  add_common(squad_import);
  squad_import->add_option("FILE", file, "EDIT file")->required();
  squad_import->add_option("--team", team, "team index, 0-based in file order")->required()->check(CLI::NonNegativeNumber);
  squad_import->add_option("IN", in, ".sqd file to apply")->required();
  squad_import->add_option("OUT", out, "EDIT file to write")->required();
  squad_import->add_flag("--no-gameplay", no_gameplay, "leave the players' gameplay settings");
  squad_import->add_flag("--no-aesthetic", no_aesthetic, "leave the aesthetic settings and the shirt numbers");

  std::vector<std::string> files;
  std::vector<int> chosen;
  CLI::App* check = app.add_subcommand("check", "check teams against the league's squad rules");
  add_common(check);
  check->add_option("FILE", files, "EDIT files")->required();
  // Without allow_extra_args(false) an option that fills a vector would take all the values after
  // it, and in "check --team 3 A B" the file names would be read as team indices. This way each
  // --team takes one value.
  check->add_option("--team", chosen, "index of a team to check (0-based, file order); may be repeated")
      ->allow_extra_args(false)
      ->check(CLI::NonNegativeNumber);
  check->add_flag("--json", json, "one JSON object per file per line");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A request for help also arrives as a ParseError, with exit code 0. The library's own error
    // codes are all mapped to 2.
    const int code = app.exit(e);  // prints the help or the error
    return code == 0 ? kOk : kUsage;
  }
  // The conversion cannot fail here, as the validator has passed any text that came from the user.
  // 0 stands for auto from here on.
  common.edition = edition_option == "auto" ? 0 : std::stoi(edition_option);
  // A command converts to true when it was given on the command line, so at most one of these
  // branches is taken.
  if (*info) return Info(common, file);
  if (*dump) return Dump(common, file);
  if (*decrypt) return Decrypt(common, file, out);
  if (*encrypt) return Encrypt(common, in, out);
  if (*resave) return Resave(common, file, out, all);
  if (*apply) return Apply(common, file, edits, out);
  if (*sample) return Sample(common, out, players, teams, seed);
  if (*compare) return Compare(common, file, second, json);
  if (*rosters) return Rosters(common, file, roster_out);
  // The two inner commands are tested directly; squad itself has nothing to run.
  if (*squad_export) return SquadExport(common, file, team, out);
  if (*squad_import) {
    // The groups are bits joined with "or". Each --no flag puts kNoSettings in place of its group:
    // --no-gameplay alone leaves the aesthetic group, and no flag leaves both.
    const auto groups = static_cast<SettingsGroups>((no_gameplay ? kNoSettings : kGameplaySettings) |
                                                    (no_aesthetic ? kNoSettings : kAestheticSettings));
    return SquadImport(common, file, team, in, out, groups);
  }
  if (*check) return Check(common, files, chosen, json);
  return kUsage;
}

}  // namespace
}  // namespace zem

int main(int argc, char** argv) {
  try {
    // Exceptions that no command handles, such as a file system error from making a path absolute,
    // end here as one line on stderr and status 1, the same value as kFailed.
    return zem::Main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zemedit: %s\n", e.what());
    return 1;
  }
}
