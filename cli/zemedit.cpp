// zemedit: the headless face of the editor's core. Opens, inspects, converts
// and saves EDIT files through exactly the code the editor window uses.
//
// Exit status: 0 success; 1 a file could not be opened, read, decrypted,
// decoded or written (stderr names the numeric failure code); 2 usage error.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "cli/json_dump.h"
#include "editfile/crypter_binding.h"
#include "editfile/decode_image.h"
#include "editfile/edition_layout.h"
#include "editfile/file_io.h"
#include "editfile/load_error.h"
#include "editfile/open_save.h"
#include "editfile/sample_file.h"
#include "model/editor_state.h"
#include "squadfile/squad_file.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace zem {
namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

#ifdef _WIN32
constexpr const char* kLibraryName = "libpesXcrypter.dll";
#else
constexpr const char* kLibraryName = "libpesXcrypter.so";
#endif

fs::path ProgramFolder() {
#ifdef _WIN32
  wchar_t buf[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameW(nullptr, buf, static_cast<DWORD>(std::size(buf)));
  if (n == 0 || n >= std::size(buf)) return {};
  return fs::path(buf).parent_path();
#else
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
#endif
}

// --crypter, else lib/<library> under the working folder, else beside the program.
fs::path CrypterPath(const std::string& option) {
  if (!option.empty()) return fs::absolute(option);
  std::error_code ec;
  const fs::path here = DefaultCrypterPath();
  if (fs::exists(here, ec)) return here;
  const fs::path beside = ProgramFolder() / "lib" / kLibraryName;
  if (fs::exists(beside, ec)) return beside;
  return here;
}

int Report(const LoadError& e) {
  std::fprintf(stderr, "zemedit: failure code %d: %s%s%s\n", e.code(), DescribeLoadError(e.kind),
               e.detail.empty() ? "" : ": ", e.detail.c_str());
  return kFailed;
}

// A refused file is told once, with the library's reason where it gives one.
int Report(CrypterFailure f, LoadErrorKind kind, std::optional<int> decrypt_status = std::nullopt) {
  return Report(LoadError{kind, f == CrypterFailure::NullData ? DecryptReason(decrypt_status) : DescribeCrypterFailure(f)});
}

struct Common {
  int edition = 0;
  std::string crypter;
};

// Binds the crypter library; prints its message on failure.
bool Bind(const Common& c, CrypterLibrary& lib) {
  if (auto message = BindCrypter(CrypterPath(c.crypter), lib)) {
    std::fprintf(stderr, "zemedit: %s (%s)\n", message->c_str(), CrypterPath(c.crypter).string().c_str());
    return false;
  }
  return true;
}

// Binds the library or reports why it is not loaded.
int BindOrReport(const Common& c, CrypterLibrary& lib) {
  return Bind(c, lib) ? kOk : Report(LoadError{LoadErrorKind::CrypterFault, "the crypter library is not loaded"});
}

int ReadIn(const std::string& path, std::vector<uint8_t>& bytes) {
  if (const FileIoError e = ReadWholeFile(path, kMaxEditFileSize, bytes); e != FileIoError::None) {
    return Report(LoadError{LoadErrorKind::FileUnreadable, std::string(Describe(e)) + ": " + path});
  }
  return kOk;
}

int Open(const Common& c, CrypterLibrary& lib, EditorState& st, const std::string& file) {
  if (const int r = BindOrReport(c, lib); r != kOk) return r;
  st.crypter = &lib;
  if (auto e = OpenEditFile(st, file, c.edition)) return Report(*e);
  return kOk;
}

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
  const EditionLayout& l = *LayoutOf(c.edition);
  std::error_code ec;
  std::printf("edition PES%d\n", c.edition);
  std::printf("file %s (%llu bytes)\n", file.c_str(), static_cast<unsigned long long>(fs::file_size(file, ec)));
  std::printf("decrypted %zu bytes%s\n", st.data.size(),
              st.session.Data().length ? "" : " (length not reported by the crypter library)");
  std::printf("players %zu (room %u)\n", st.players.size(), l.player_room);
  std::printf("teams %zu\n", st.teams.size());
  std::printf("%-10s %10s %6s %8s %10s\n", "table", "offset", "entry", "entries", "bytes");
  auto row = [](const char* name, const TableSpec& t, std::size_t n) {
    if (t.entry_size == 0) return;
    std::printf("%-10s %10u %6u %8zu %10llu\n", name, t.offset, t.entry_size, n,
                static_cast<unsigned long long>(uint64_t{t.entry_size} * n));
  };
  row("players", l.players, st.players.size());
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
  std::cout << DatabaseToJson(c.edition, st.players, st.teams).dump(1) << '\n';
  return std::cout.good() ? kOk : kFailed;
}

int Decrypt(const Common& c, const std::string& file, const std::string& out) {
  CrypterLibrary lib;
  std::vector<uint8_t> bytes;
  if (const int r = BindOrReport(c, lib); r != kOk) return r;
  if (const int r = ReadIn(file, bytes); r != kOk) return r;
  const CrypterResult<std::vector<uint8_t>> plain = DecryptImage(lib, c.edition, std::move(bytes));
  if (!plain.ok()) return Report(*plain.failure, LoadErrorKind::DecryptFailed, plain.decrypt_status);
  return WriteOut(out, plain.value);
}

int Encrypt(const Common& c, const std::string& in, const std::string& out) {
  CrypterLibrary lib;
  std::vector<uint8_t> image;
  if (const int r = BindOrReport(c, lib); r != kOk) return r;
  if (const int r = ReadIn(in, image); r != kOk) return r;
  const CrypterResult<std::vector<uint8_t>> sealed = EncryptImage(lib, c.edition, image);
  if (!sealed.ok()) return Report(*sealed.failure, LoadErrorKind::EncryptFailed);
  return WriteOut(out, sealed.value);
}

int Resave(const Common& c, const std::string& file, const std::string& out, bool all) {
  CrypterLibrary lib;
  EditorState st;
  if (const int r = Open(c, lib, st, file); r != kOk) return r;
  if (all) {
    for (PlayerRecord& p : st.players) p.changed = 1;
    for (TeamRecord& t : st.teams) t.changed = 1;
  }
  // A file whose backup could not be made is not overwritten: nothing would be left of it.
  const SaveOutcome outcome = SaveWithBackup(st, out, WhenBackupFails::DoNotSave);
  return outcome.save ? Report(*outcome.save) : kOk;
}

int Sample(const Common& c, const std::string& out, int players, int teams, uint32_t seed) {
  // A count beyond the room is a mistake in the command, not something to cut quietly.
  const EditionLayout& l = *LayoutOf(c.edition);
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
  const std::vector<uint8_t> image = BuildDecryptedImage(c.edition, MakeSampleRecords(options));
  if (image.empty()) return Report(LoadError{LoadErrorKind::EncodeFailed, "the sample does not fit the layout"});
  const CrypterResult<std::vector<uint8_t>> sealed = EncryptImage(lib, c.edition, image);
  if (!sealed.ok()) return Report(*sealed.failure, LoadErrorKind::EncryptFailed);
  return WriteOut(out, sealed.value);
}

// The team of `index` in file order, or a usage error.
int CheckTeam(const EditorState& st, const std::string& file, int index) {
  if (index >= 0 && index < TeamCount(st)) return kOk;
  std::fprintf(stderr, "zemedit: %s holds %d teams: --team must be 0 to %d\n", file.c_str(), TeamCount(st),
               TeamCount(st) - 1);
  return kUsage;
}

int SquadExport(const Common& c, const std::string& file, int team, const std::string& out) {
  CrypterLibrary lib;
  EditorState st;
  if (const int r = Open(c, lib, st, file); r != kOk) return r;
  if (const int r = CheckTeam(st, file, team); r != kOk) return r;
  return WriteOut(out, ExportSquad(c.edition, st.players, st.teams[static_cast<std::size_t>(team)]));
}

int SquadImport(const Common& c, const std::string& file, int team, const std::string& in, const std::string& out,
                SettingsGroups groups) {
  CrypterLibrary lib;
  EditorState st;
  if (const int r = Open(c, lib, st, file); r != kOk) return r;
  if (const int r = CheckTeam(st, file, team); r != kOk) return r;
  SquadFile squad;
  if (const std::optional<SquadFileRefusal> refused = ReadSquadFile(in, squad)) {
    std::string text = SquadVersionErrorText();
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, " ");
    std::fprintf(stderr, "zemedit: %s %s (%s: %s)\n", kSquadVersionErrorCaption, text.c_str(), in.c_str(),
                 Describe(*refused));
    return kFailed;
  }
  ImportSquad(squad, c.edition, st.players, st.teams[static_cast<std::size_t>(team)], groups);
  // As resave: a file whose backup could not be made is not overwritten.
  const SaveOutcome outcome = SaveWithBackup(st, out, WhenBackupFails::DoNotSave);
  return outcome.save ? Report(*outcome.save) : kOk;
}

int Main(int argc, char** argv) {
  CLI::App app{"zemedit: open, inspect, convert and save PES16-PES21 EDIT files"};
  app.require_subcommand(1);
  Common common;
  auto add_common = [&](CLI::App* sub) {
    sub->add_option("--edition", common.edition, "edition of the file, 16 to 21")
        ->required()
        ->check(CLI::Range(kFirstEdition, kLastEdition));
    sub->add_option("--crypter", common.crypter,
                    std::string("the crypter library (default: lib/") + kLibraryName +
                        " under the working folder, then beside the program)");
  };
  std::string file, out, in;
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
  add_common(encrypt);
  encrypt->add_option("IN", in, "decrypted bytes")->required();
  encrypt->add_option("OUT", out, "EDIT file to write")->required();
  CLI::App* resave = app.add_subcommand("resave", "open and save to OUT");
  add_common(resave);
  resave->add_option("FILE", file, "EDIT file")->required();
  resave->add_option("OUT", out, "EDIT file to write")->required();
  resave->add_flag("--all", all, "mark every player and team changed first");
  CLI::App* sample = app.add_subcommand("sample", "write a sample EDIT file");
  add_common(sample);
  sample->add_option("OUT", out, "EDIT file to write")->required();
  sample->add_option("--players", players, "number of players (default: the squads and a few more)")
      ->check(CLI::NonNegativeNumber);
  sample->add_option("--teams", teams, "number of teams")->check(CLI::NonNegativeNumber);
  sample->add_option("--seed", seed, "seed of the random choices");

  CLI::App* squad = app.add_subcommand("squad", "a team's squad to a .sqd file and back, as Save squad and Load squad");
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

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);  // prints the help or the error
    return code == 0 ? kOk : kUsage;
  }
  if (*info) return Info(common, file);
  if (*dump) return Dump(common, file);
  if (*decrypt) return Decrypt(common, file, out);
  if (*encrypt) return Encrypt(common, in, out);
  if (*resave) return Resave(common, file, out, all);
  if (*sample) return Sample(common, out, players, teams, seed);
  if (*squad_export) return SquadExport(common, file, team, out);
  if (*squad_import) {
    const auto groups = static_cast<SettingsGroups>((no_gameplay ? kNoSettings : kGameplaySettings) |
                                                    (no_aesthetic ? kNoSettings : kAestheticSettings));
    return SquadImport(common, file, team, in, out, groups);
  }
  return kUsage;
}

}  // namespace
}  // namespace zem

int main(int argc, char** argv) {
  try {
    return zem::Main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zemedit: %s\n", e.what());
    return 1;
  }
}
