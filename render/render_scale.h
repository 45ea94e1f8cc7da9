// render_scale.h -- the 3-D scene drawn at a fraction of the screen's pixels, and the pilot that picks the fraction
//
// On a software rasteriser, or a weak card at a large desktop, the cost of a
// frame is the pixels the scene fills. The scene (stars to the own ship's
// inside) is drawn into the lower left of the back buffer at `scale` times
// the screen's width and height, then stretched over the whole screen; the
// HUD, the menus and every window are drawn after that at full size, so text
// stays sharp. At a scale of 1 nothing is copied: the picture is the same as
// without this module.
#pragma once

// The scale is a fraction of the screen's width (and height): 0.5 fills a quarter of the pixels.
constexpr float RSCALE_MIN = 0.5f;
constexpr float RSCALE_MAX = 1.0f;
// The pilot moves the scale in whole steps, so a steady load gives a steady picture.
constexpr float RSCALE_STEP = 0.05f;
// Target frame rates the player can choose; 0 holds the scale the player fixed.
constexpr int RSCALE_TARGET_OFF = 0;
constexpr int RSCALE_TARGET_DEFAULT = 60;
constexpr int RSCALE_TARGET_MAX = 240;

// The pilot's memory between frames. Pure bookkeeping: tests and the bench
// feed it frame times of their choosing.
struct rscale_pilot {
    float scale = RSCALE_MAX;
    double window_start = -1.0;   // start of the current measuring window, seconds
    double window_busy = 0.0;     // drawing time summed over the window
    int window_frames = 0;
    int roomy_windows = 0;        // windows in a row with room to spare
    // With the swap held to the display's refresh, a frame that keeps up
    // shows no spare time: the pilot tries one step up now and then, and
    // waits longer after each try that did not keep up.
    double probe_wait = 0.0;
    double last_probe = -1.0;
    float probe_from = 0.0f;      // the scale before a try, 0 when none is running
    // A step down that bought no time is taken back, and the scale it came
    // from is held as a floor for a while: when the pixels are not what a
    // frame costs, a smaller scene only blurs the picture.
    float down_from = 0.0f;       // the scale before the last step down, 0 when none is judged
    double mean_before = 0.0;     // the frame's mean then
    float floor = 0.0f;           // no step below this scale until floor_until
    double floor_until = -1.0;
};

// Measuring window: the pilot decides at most once per window.
constexpr double RSCALE_WINDOW_SECONDS = 0.5;

// One flight frame done. `busy` is the time the frame took to draw, the rest
// between frames left out; `swap_paced` says the buffer swap waits for the
// display, so that `busy` cannot fall below a refresh period. Returns the
// scale for the next frame.
float RSCALE_note_frame(rscale_pilot* p, double now, double busy, int target_fps, bool swap_paced);

// The game's own pilot and the player's choices (the Rendering window).
struct rscale_settings {
    int target_fps;      // RSCALE_TARGET_OFF: the fixed scale holds
    float fixed_scale;   // the scale when the target is off
};
const rscale_settings& RSCALE_settings();
void RSCALE_set_target(int fps);
void RSCALE_set_fixed_scale(float scale);
void RSCALE_defaults();
// The choices in their own small file beside the preferences ("frame_rate 60",
// "scale 100"): a missing file keeps the defaults, a damaged line its default.
void RSCALE_load(const char* path);
bool RSCALE_save(const char* path);
// The frame rates the player can pick, RSCALE_TARGET_OFF first.
constexpr int RSCALE_TARGET_CHOICES[] = {RSCALE_TARGET_OFF, 30, 60, 90, 120, 144};
constexpr int RSCALE_TARGET_COUNT = (int)(sizeof RSCALE_TARGET_CHOICES / sizeof RSCALE_TARGET_CHOICES[0]);

// The scale the next scene is drawn at, and the mean drawing time the pilot last measured (ms).
float RSCALE_current();
float RSCALE_measured_ms();
// Called by the driver after each flight frame with the frame's drawing time.
void RSCALE_frame_done(double now, double busy, bool swap_paced);

// Around the scene: begin sets the scale OGL_viewport applies to 3-D views;
// end stretches what was drawn over the scene's whole rectangle and puts the
// viewport back to full size for the HUD.
void RSCALE_scene_begin();
void RSCALE_scene_end();
// The factor OGL_viewport applies to a 3-D view's pixels: 1 outside a scaled scene.
float RSCALE_viewport_factor();
// A viewport (x, y, width, height in pixels) shrunk by f, as the scene's copy reads it back.
void RSCALE_shrink_viewport(int vp[4], float f);
