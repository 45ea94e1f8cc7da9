// hl_dialog.h -- the self-drawn open/save dialog that browses one folder per file kind
#pragma once

// open_save 998 opens, 999 saves. On success file holds the chosen name and
// path the full path, and the result is true; cancel gives false and leaves
// both untouched.
bool dialog_opensave(int open_save, int file_type, char* file, char* path);

