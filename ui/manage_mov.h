// manage_mov.h -- the movie recording window (window 7): frame rate, movie size, file
#pragma once

// Draws the window and applies the player's changes; run once per frame
// while the window is in front.
void manage_mov();
