// ship_files.h -- ship design files (.SPA) and region files (.REG)
#pragma once

#include "core/io_utils.h"   // FILE_OPEN, FILE_SAVE

constexpr int SPA_VERSION = 2;
constexpr int REG_VERSION = 1;
constexpr int SPA_FILE_BYTES = 143141;

// FILE_OPEN reads slot s from set.spa_path[s] (falling back to "default.spa"),
// FILE_SAVE writes it there. Returns 1 when the operation ran, 0 when a save could
// not be written (the old file is then untouched) or open_save is neither.
int load_save_ship(int open_save, int s);
// The design in memory differs from its file (set.is_dirty): an editor click
// or an undo step marks it, a save or a load clears it.
void SHIP_set_dirty(int dirty);
// Slot s's file is to be loaded at the next frame (set.spa_flag): the combat
// set-up asks, the frame update loads it, the load clears the request.
void SHIP_request_load(int s);
void SHIP_clear_load_request(int s);

// True while slot s flies the default design in place of its ship file,
// which could not be read: that file is never written over (save under
// another name).
bool ship_stands_in(int s);

// Clears the region and rebuilds it from set.reg_path.
void load_space_region();

// Reverses the bytes of every 4-byte word of a design record in place.
void spa_reverse_words(void* record, int bytes);
