// plat_movie.h -- the platform's movie writer: QuickTime (.mov) files of JPEG-compressed frames
//
// One video track, frames given as RGBA rows bottom row first (as OpenGL
// reads them), each stored with its own duration in units of 1/600 s.
#pragma once

constexpr int PLAT_MOVIE_TIMESCALE = 600;

// Which step of writing a movie failed.
enum {
    PLAT_MOVIE_OK = 0,
    PLAT_MOVIE_FILE,      // the file could not be created
    PLAT_MOVIE_TRACK,     // the container refused the track or its header
    PLAT_MOVIE_CODEC,     // no JPEG encoder, or it refused the frame size
    PLAT_MOVIE_COMPRESS,  // a frame could not be compressed
    PLAT_MOVIE_SAMPLE,    // a compressed frame could not be stored
    PLAT_MOVIE_FINISH,    // the index could not be written
};

struct plat_movie;

// True when the JPEG encoder and the QuickTime container are present.
bool PLAT_movie_available();
// Creates (replacing) the file for frames of width x height. Null on
// failure, with *step and *err (the library's error number) set; a file
// begun before the failure is removed again.
plat_movie* PLAT_movie_create(const char* path, int width, int height, int* step, int* err);
// Compresses one frame and stores it lasting `duration` units.
bool PLAT_movie_add(plat_movie* m, const unsigned char* rgba, int duration, int* step, int* err);
// Writes the index, closes the file and frees the writer (also on failure).
bool PLAT_movie_finish(plat_movie* m, int* err);
// Whether the file reads back as a movie with at least one whole frame
// (what a player's movie program needs); *frames gets the frames read.
bool PLAT_movie_playable(const char* path, int* frames);
// The system's error number behind a library error, 0 when it is not one.
int PLAT_movie_errno(int err);
// The library's own words for an error that is not a system one.
void PLAT_movie_error_text(int err, char* out, int dim);
