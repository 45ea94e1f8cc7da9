// io_paths.h -- stored paths relative to the game folder, re-basing moved installs, and why a file cannot be read
//
// The preferences keep the player's ship and region files. Paths inside the
// game folder are stored the way the game's own constants write them
// ("Orbrix Resources:spaceships:hornet.spa") and resolved against `app_path`
// when used, so a moved or copied game folder keeps working on its own
// files. Paths outside the game folder stay absolute. In the installed
// layout (core/io_places.h) the same name stands for the player's copy when
// there is one, else the stock file.
#pragma once

#include <cstddef>

// The folder every stored resource path runs through.
constexpr const char* IO_RESOURCE_FOLDER = "Orbrix Resources";

// True for a path that starts at the root of the file system (in any of the
// directory-character spellings).
bool IO_path_is_absolute(const char* path);

// The path to open: a relative stored path is put under `app_path`, an
// absolute one is copied. The result keeps the stored spelling of the folder
// separators; the file layer converts them when it opens the file.
void IO_resolve_path(const char* stored, char* out, int dim);

// The path to store: one inside the game folder becomes relative to it in
// ':' form, any other is copied unchanged. Writes at most dim bytes,
// terminator included.
void IO_store_path(const char* path, char* out, int dim);

// An absolute path whose file no longer exists but that runs through an
// "Orbrix Resources" folder is moved onto this game's folder, in place
// (relative form under app_path). Answers whether it was changed.
bool IO_rebase_path(char* path, int dim);

// The system spelling of a path for messages: '/' between folders.
void IO_host_path(const char* path, char* out, int dim);

// Why the file at `host_path` cannot be read as a file of `ftype` with
// `version` (the header of the file layer) and, when expected_bytes is not
// 0, exactly that long. Answers nullptr when nothing is wrong with it.
const char* IO_why_unreadable(const char* host_path, int ftype, int version, long expected_bytes);
