// frame_grab.h -- the movie's frames on the card: the capture texture, the copy off the back buffer, the scaled read-back
//
// A frame due for the movie is copied off the back buffer before the
// recording sign is drawn over it (OGL_grab_copy), and after the swap it is
// scaled to the movie's size on the card and read back (OGL_grab_scaled).
#pragma once

// Creates the capture texture (TEX_MOVIE) at its first size, black.
void OGL_grab_init();
// The frame as drawn so far, copied into the capture texture; a screen that
// outgrew the texture gets a larger one first.
void OGL_grab_copy();
// Scales the copied frame to dx x dy and reads it back into `out` (RGBA,
// bottom row first). Leaves the 2-D layer's view as the next frame expects.
void OGL_grab_scaled(int dx, int dy, unsigned char* out);
