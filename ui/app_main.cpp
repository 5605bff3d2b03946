/*
 * Windows entry point; RunEditor's result becomes the exit code.
 */
#include <windows.h>

#include "ui/shell.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) { return zem::RunEditor(instance, show); }
