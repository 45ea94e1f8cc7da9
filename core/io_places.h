// io_places.h -- where the game reads its resources and where it keeps the player's files
//
// Two layouts. The portable one: "Orbrix Resources" beside the executable,
// writable, and everything (preferences, the player's ships, screenshots,
// movies) is read and written there, as in the build folder. The installed
// one: the stock files are only read (from ../share/games/orbrix/ beside the
// executable's folder, or from a portable folder the player may not write),
// and the player's own files go to the XDG folders of the player's home:
//   preferences                          $XDG_CONFIG_HOME/orbrix/
//   ships, regions, screenshots, movies  $XDG_DATA_HOME/orbrix/<folder>/
// In that layout the player's folder lies over the stock one: a file the
// player has wins over the stock file of the same name, a stock design saved
// again becomes the player's copy, and stored paths name files as
// "Orbrix Resources:<folder>:<name>" so that either place finds them again
// and the player's folder can be copied to another machine.
#pragma once

#include "core/io_utils.h"

// The stock resources (ends in a directory character; in the portable
// layout it is app_path + "Orbrix Resources:").
extern char res_path[IO_PATH_LEN];
// Root of the player's ships, regions, screenshots and movies (equal to
// res_path in the portable layout).
extern char user_path[IO_PATH_LEN];
// The preferences folder.
extern char cfg_path[IO_PATH_LEN];
// Where screenshots are written in the per-user layout.
extern char shot_dir[IO_PATH_LEN];
// Where screenshots go now: the game's folder (app_path) when portable.
const char* IO_screenshot_folder();
// The folder that holds README.md and COPYRIGHT.
extern char doc_path[IO_PATH_LEN];

// The installed resources relative to the executable's folder.
constexpr const char* IO_INSTALLED_RESOURCES = "../share/games/orbrix/";
// The installed documentation relative to the installed resources.
constexpr const char* IO_INSTALLED_DOCS = "../../doc/orbrix/";

// True when the player's files live apart from the stock ones.
bool IO_per_user();

// The per-user layout over the stock folder `res` (ending in '/'), with the
// player's files under `data` and the preferences in `config` (both ending
// in '/'). Also fills every folder path of the file layer.
void IO_init_per_user_paths(const char* res, const char* data, const char* config, const char* docs);

// Finds the resources of the executable in `exe_folder` and lays out every
// folder: the portable layout when "Orbrix Resources" beside it holds the
// game and may be written, else the per-user one. Answers false when
// neither place holds the game's interface image; `looked` then names both
// places.
bool IO_init_places(const char* exe_folder, char* looked, int dim);

// An XDG base folder: $var when it is an absolute path, else $HOME/<home_rel>;
// always ends in "orbrix/". "" when no home is known.
void IO_xdg_folder(const char* var, const char* home_rel, char* out, int dim);

// In the per-user layout, a path inside the player's folder or the stock one
// becomes the player's copy when there is one, else the stock file when
// there is one; any other path is copied unchanged.
void IO_prefer_players_copy(const char* path, char* out, int dim);

// In the per-user layout, a path inside the stock folder becomes the same
// place in the player's folder, in place: the stock files are never
// written. Answers whether it changed.
bool IO_players_copy(char* path, int dim);

// The top of the folder pop-up of the dialog browsing `folder`: the
// player's folder in the per-user layout, else the game's folder.
const char* IO_browse_root(const char* folder);

// In the per-user layout, the stock folder under a folder of the player's
// (into out). Answers false for any other folder and in the portable layout.
bool IO_stock_folder(const char* folder, char* out, int dim);

// In the per-user layout, creates a missing folder of the player's (and
// those above it) before a file is written into it; a folder that cannot be
// made is a warning alert naming it, and the answer is false. Folders
// outside the player's folders, and every folder in the portable layout,
// answer true untouched.
bool IO_make_players_folder(const char* folder);

// One line for the about box naming the player's folders in the per-user
// layout; "" in the portable one, where everything is in the game's folder.
void IO_players_files_line(char* out, int dim);

// The folder of a path (up to and including its last directory character).
void IO_folder_of(const char* path, char* out, int dim);
