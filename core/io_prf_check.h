// io_prf_check.h -- what the preference files may bring back: value ranges, and ship and region paths stored relative to the game folder
#pragma once

#include "core/hl_types.h"

// Every value read from the general file outside the settings record is
// held to the range its settings window allows (or a sane one where there is
// none); a value out of range or not finite becomes its default.
void PRF_settle_general();
// The same for the resolution file's fields beyond the display size.
void PRF_settle_resolution();

// Paths of the settings record as they are stored: inside the game folder
// relative to it, in ':' form. Only the bytes up to each new terminator
// change, so a record reads back byte for byte.
void PRF_store_paths(set_struct& s);
// The reverse on reading: relative paths are put under the game folder, and
// an absolute path to a file that is gone but ran through an
// "Orbrix Resources" folder is moved onto this game's folder.
void PRF_resolve_paths(set_struct& s);
