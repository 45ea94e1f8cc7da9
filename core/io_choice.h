// io_choice.h -- small readable setting files beside the preferences: one "key value" line each
//
// The difficulty lives in such a file ("Orbrix Difficulty.txt") rather than
// in the general preferences, whose bytes stay as older versions wrote them.
#pragma once

// The value stored under `key` in the file at `path` (':' or '/' separated),
// as an index into names[0..n-1], compared without case. A missing file gives
// `fallback` quietly; a file that is there but damaged (no such key, a value
// not among the names, an unreadable line) gives `fallback` and says so in
// the error log.
int PRF_read_choice(const char* path, const char* key, const char* const* names, int n, int fallback);
// Writes "key value" as the whole file, through a temporary file renamed
// over it, so a failed write leaves the old file. False when it failed (also logged).
bool PRF_write_choice(const char* path, const char* key, const char* value);
// The same with n "key value" lines, in the order given.
bool PRF_write_choices(const char* path, const char* const* keys, const char* const* values, int n);
