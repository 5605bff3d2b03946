// Opening a file without the Load dialogs: the file named on the command
// line, a file dropped on the window, an entry of the recent files in the
// File menu. Each goes through the unsaved-work question like any open, and
// the edition is found by trying each edition's key.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <filesystem>
#include <optional>

namespace zem {

struct App;

// The file the program was started with: the first argument after the
// program's name, made absolute against the working folder; none without one.
std::optional<std::filesystem::path> FileOfCommandLine(const wchar_t* commandLine);
// Opens FileOfCommandLine(commandLine), if there is one.
void OpenFromCommandLine(App& app, const wchar_t* commandLine);

// WM_DROPFILES: opens the first file of the drop and releases the drop.
void OpenDroppedFile(App& app, HDROP drop);

// An open of `path` (any edition) after the unsaved-work question; nothing
// when the user cancels it.
void OpenFileAnyEdition(App& app, const std::filesystem::path& path);

// The recent files: read from app.recentFilesPath at start-up, `path` put
// first after each successful open (and the settings file rewritten; a file
// that cannot be written changes nothing else), shown in the File menu
// below "E&xit" after a separator, as "&1 PATH" .. "&4 PATH".
void LoadRecentFileList(App& app);
void NoteRecentFile(App& app, const std::filesystem::path& path);
void ShowRecentFilesInMenu(App& app);
// Entry `index` (from 0) of the list chosen in the menu: opened as any
// edition; a file that no longer exists is taken off the list, with a message.
void OpenRecentFileCommand(App& app, int index);

}  // namespace zem
