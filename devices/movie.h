// movie.h -- recording what the window shows into a movie file, and the movie settings window
//
// Recording alternates between idle and recording through MOV_toggle; while
// recording, the event loop copies the frame (MOV_capture_frame) whenever the
// chosen frame period has passed, draws the recording sign over the window
// (MOV_draw_sign), and stores the copy after the buffer swap (MOV_addframe),
// so the sign is seen by the player and never by the movie.
#pragma once

// Units per second of the movie's clock, and the longest a stored frame may
// last (a long pause does not freeze the movie for seconds).
constexpr int MOV_TIMESCALE = 600;
constexpr int MOV_MAX_SAMPLE = 60;

void MOV_init();
// The take's size and rate and the take count (mnw.movie_dx, movie_dy,
// movie_framerate, movie_take) are the recorder's; the defaults come before
// the general preferences, the movie window asks through the setters.
void MOV_defaults();
void MOV_set_format(float framerate, int dx, int dy);
void MOV_new_file();   // a new file starts its takes again from 1
void MOV_toggle();
void MOV_startrecord();
void MOV_capture_frame();
void MOV_draw_sign();
void MOV_addframe();
void MOV_stoprecord();
void MOV_close();
// A take that cannot be written (a full disk, a folder the player may not
// write to, a codec that refuses) stops the recording with one warning that
// names the file and says why; the game goes on. What was stored is kept
// when it plays, and removed when it does not.
//
// The cause of a movie library error in words ("the disk is full").
void MOV_cause_words(int err, char* out, int dim);

// The file of take `take` of the chosen path: the path without a trailing
// ".smo" (any case), then " take-N.smo".
void MOV_take_path(const char* entered_path, int take, char* out, int dim);
// Whether a frame drawn at `now` is stored when the last one was stored at
// `last`; if so, *units is its duration (1..MOV_MAX_SAMPLE).
bool MOV_sample_due(float now, float last, float framerate, int* units);
// The recording sign's line: the take's file name without its folders, two
// spaces, the running time as minutes:seconds.
void MOV_sign_text(const char* take_path, float seconds, char* out, int dim);
