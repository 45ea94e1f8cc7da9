// render_scale.cpp -- the scene at a fraction of the screen's pixels: the pilot that picks it, the stretch back
//
// Index of this file:
// [SECTION] the pilot (pure)
// [SECTION] the game's pilot and the player's choices
// [SECTION] drawing the scene small and stretching it
#include "render/render_scale.h"

#include "core/hl_mnw.h"
#include "core/io_choice.h"
#include "core/hl_util.h"
#include "core/ren.h"
#include "render/hl_graph.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

// [SECTION] the pilot (pure) --------------------------------------------------------

namespace {

// Over budget: the mean frame took more than this share of the target's period.
constexpr double OVER_BUDGET = 0.95;
// With the swap held to the display, a frame that misses a refresh waits for
// the next one: a mean this far over the period is a miss, not a held swap.
constexpr double MISSED_REFRESH = 1.2;
// A step down aims the mean at this share of the period, and a step up is
// taken only when the bigger scene is still expected under it: the gap
// between this and OVER_BUDGET keeps the scale from see-sawing.
constexpr double AIM = 0.8;
// Windows in a row with room to spare before a step up: a moment's calm
// (the camera turning to empty sky) does not pump the picture.
constexpr int ROOMY_WINDOWS = 2;
// Tries of one step up while the swap is paced: first after this long, then
// twice as long after each try that did not keep up, up to the longest.
constexpr double PROBE_FIRST = 2.0;
constexpr double PROBE_LONGEST = 32.0;
// A step down must make the frame at least this much quicker to be kept, and
// one that did not keeps the pilot above that scale for this long.
constexpr double WORTH_A_STEP = 0.95;
constexpr double FLOOR_SECONDS = 30.0;

float on_step(float s)
{
    // Whole steps only, so a scale never drifts by rounding.
    return fltlim(std::round(s / RSCALE_STEP) * RSCALE_STEP, RSCALE_MIN, RSCALE_MAX);
}

float step_down(float s, double mean, double budget)
{
    // The pixels filled go as the square of the scale.
    const float want = s * (float)std::sqrt(AIM * budget / mean);
    const float floored = std::floor(want / RSCALE_STEP + 1e-4f) * RSCALE_STEP;
    return on_step(std::min(floored, s - RSCALE_STEP));
}

} // namespace

float RSCALE_note_frame(rscale_pilot* p, double now, double busy, int target_fps, bool swap_paced)
{
    if (target_fps <= RSCALE_TARGET_OFF) return p->scale;
    if (p->window_start < 0.0 || now < p->window_start) {
        p->window_start = now;
        p->window_busy = 0.0;
        p->window_frames = 0;
        if (p->probe_wait <= 0.0) p->probe_wait = PROBE_FIRST;
        if (p->last_probe < 0.0) p->last_probe = now;
    }
    p->window_busy += std::max(busy, 0.0);
    p->window_frames++;
    if (now - p->window_start < RSCALE_WINDOW_SECONDS) return p->scale;

    const double mean = p->window_busy / p->window_frames;
    p->window_start = now;
    p->window_busy = 0.0;
    p->window_frames = 0;
    const double budget = 1.0 / target_fps;
    const float s = p->scale;

    // A try of one step up ends with the window after it.
    if (p->probe_from > 0.0f) {
        if (mean > budget * MISSED_REFRESH) {
            p->scale = p->probe_from;
            p->probe_wait = std::min(p->probe_wait * 2.0, PROBE_LONGEST);
        }
        p->probe_from = 0.0f;
        p->last_probe = now;
        return p->scale;
    }

    // The window after a step down says whether it bought anything.
    if (p->down_from > 0.0f) {
        const float from = p->down_from;
        p->down_from = 0.0f;
        if (mean > p->mean_before * WORTH_A_STEP) {
            p->scale = from;
            p->floor = from;
            p->floor_until = now + FLOOR_SECONDS;
            return p->scale;
        }
    }

    const double over = swap_paced ? MISSED_REFRESH : OVER_BUDGET;
    if (mean > budget * over) {
        p->roomy_windows = 0;
        const float lowest = now < p->floor_until ? std::max(p->floor, RSCALE_MIN) : RSCALE_MIN;
        if (s > lowest + 0.5f * RSCALE_STEP) {
            p->scale = std::max(swap_paced ? on_step(s - RSCALE_STEP) : step_down(s, mean, budget), lowest);
            // With the swap paced a frame's time comes in whole refreshes, and a
            // single step may rightly show no gain yet: only unpaced steps are judged.
            p->down_from = swap_paced ? 0.0f : s;
            p->mean_before = mean;
            p->last_probe = now;
        }
        return p->scale;
    }
    if (s >= RSCALE_MAX) {
        p->roomy_windows = 0;
        return p->scale;
    }
    if (swap_paced) {
        // Keeping up says nothing of the room left: try a step and see.
        if (now - p->last_probe >= p->probe_wait) {
            p->probe_from = s;
            p->scale = on_step(s + RSCALE_STEP);
            p->last_probe = now;
        }
        return p->scale;
    }
    // Counting the whole frame as pixels overstates what a step up costs, so
    // this errs on the side of staying put.
    const float up = on_step(s + RSCALE_STEP);
    const double grown = mean * (double)(up / s) * (double)(up / s);
    if (grown < budget * AIM) {
        if (++p->roomy_windows >= ROOMY_WINDOWS) {
            p->scale = up;
            p->roomy_windows = 0;
        }
    } else {
        p->roomy_windows = 0;
    }
    return p->scale;
}

// [SECTION] the game's pilot and the player's choices ------------------------------

namespace {

rscale_pilot pilot;
rscale_settings settings = {RSCALE_TARGET_DEFAULT, RSCALE_MAX};
float measured_ms = 0.0f;
double measured_since = -1.0;
double measured_busy = 0.0;
int measured_frames = 0;

// Between RSCALE_scene_begin and RSCALE_scene_end: the factor 3-D views take.
float scene_factor = 1.0f;
int scene_tex_side = 0;

} // namespace

const rscale_settings& RSCALE_settings() { return settings; }

void RSCALE_set_target(int fps)
{
    settings.target_fps = fps <= RSCALE_TARGET_OFF ? RSCALE_TARGET_OFF : std::min(fps, RSCALE_TARGET_MAX);
    // A new target starts the pilot afresh from the full picture.
    pilot = rscale_pilot{};
}

void RSCALE_set_fixed_scale(float scale) { settings.fixed_scale = on_step(scale); }

void RSCALE_defaults()
{
    settings = {RSCALE_TARGET_DEFAULT, RSCALE_MAX};
    pilot = rscale_pilot{};
}

namespace {

constexpr const char* KEY_TARGET = "frame_rate";
constexpr const char* KEY_SCALE = "scale";
constexpr int SCALE_CHOICES = (int)((RSCALE_MAX - RSCALE_MIN) / RSCALE_STEP + 0.5f) + 1;

// The names the file uses: "off" or a rate; a scale in whole percent.
void target_name(int fps, char* out, int n)
{
    if (fps <= RSCALE_TARGET_OFF) std::snprintf(out, n, "off");
    else std::snprintf(out, n, "%d", fps);
}

} // namespace

void RSCALE_load(const char* path)
{
    char names[RSCALE_TARGET_COUNT][16];
    const char* target_names[RSCALE_TARGET_COUNT];
    int fallback = 0;
    for (int i = 0; i < RSCALE_TARGET_COUNT; i++) {
        target_name(RSCALE_TARGET_CHOICES[i], names[i], sizeof names[i]);
        target_names[i] = names[i];
        if (RSCALE_TARGET_CHOICES[i] == RSCALE_TARGET_DEFAULT) fallback = i;
    }
    char percents[SCALE_CHOICES][16];
    const char* scale_names[SCALE_CHOICES];
    for (int i = 0; i < SCALE_CHOICES; i++) {
        std::snprintf(percents[i], sizeof percents[i], "%d", (int)std::lround(100.0f * (RSCALE_MIN + i * RSCALE_STEP)));
        scale_names[i] = percents[i];
    }
    const int t = PRF_read_choice(path, KEY_TARGET, target_names, RSCALE_TARGET_COUNT, fallback);
    const int s = PRF_read_choice(path, KEY_SCALE, scale_names, SCALE_CHOICES, SCALE_CHOICES - 1);
    RSCALE_set_target(RSCALE_TARGET_CHOICES[t]);
    RSCALE_set_fixed_scale(RSCALE_MIN + s * RSCALE_STEP);
}

bool RSCALE_save(const char* path)
{
    char target[16], scale[16];
    target_name(settings.target_fps, target, sizeof target);
    std::snprintf(scale, sizeof scale, "%d", (int)std::lround(100.0f * settings.fixed_scale));
    const char* keys[2] = {KEY_TARGET, KEY_SCALE};
    const char* values[2] = {target, scale};
    return PRF_write_choices(path, keys, values, 2);
}

float RSCALE_current() { return settings.target_fps > RSCALE_TARGET_OFF ? pilot.scale : settings.fixed_scale; }

float RSCALE_measured_ms() { return measured_ms; }

void RSCALE_frame_done(double now, double busy, bool swap_paced)
{
    RSCALE_note_frame(&pilot, now, busy, settings.target_fps, swap_paced);
    // The readout: the mean over about a second, whatever the pilot does.
    if (measured_since < 0.0 || now < measured_since) measured_since = now;
    measured_busy += std::max(busy, 0.0);
    measured_frames++;
    if (now - measured_since >= 1.0) {
        measured_ms = (float)(1000.0 * measured_busy / measured_frames);
        measured_since = now;
        measured_busy = 0.0;
        measured_frames = 0;
    }
}

// [SECTION] drawing the scene small and stretching it ------------------------------

namespace {

// The scene's rectangle on the screen in pixels, as OGL_viewport places a 3-D
// view of the whole scene, shrunk by f.
struct pixel_rect {
    int x, y, w, h;
};

pixel_rect scene_rect(float f)
{
    ogl_perspective p;
    OGL_perspective_of(-1.0f, -1.0f, 1.0f, 1.0f, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix, mnw.y2_pix, 1.0f, 2.0f, 1.0f,
                       &p);
    if (f < 1.0f) RSCALE_shrink_viewport(p.vp, f);
    return {p.vp[0], p.vp[1], p.vp[2], p.vp[3]};
}

// The copy's texture: a power of two as GL 1.1 asks, grown when the scaled
// scene outgrows it, never shrunk.
bool fit_scene_texture(int w, int h)
{
    int need = 256;
    while (need < w || need < h) need *= 2;
    if (ren.max_tex_size > 0 && need > ren.max_tex_size) return false;
    OGL_bind(TEX_SCENE, 0);
    if (need == scene_tex_side) return true;
    scene_tex_side = need;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, need, need, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    // Smooth stretching, and no wrap-around bleeding in at the edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ren.tex_dx_tot[TEX_SCENE] = ren.tex_dy_tot[TEX_SCENE] = (float)need;
    ren.tex_dx_vis[TEX_SCENE] = ren.tex_dy_vis[TEX_SCENE] = (float)need;
    return true;
}

} // namespace

float RSCALE_viewport_factor() { return scene_factor; }

void RSCALE_shrink_viewport(int vp[4], float f)
{
    vp[0] = (int)((float)vp[0] * f);
    vp[1] = (int)((float)vp[1] * f);
    vp[2] = std::max(1, (int)((float)vp[2] * f));
    vp[3] = std::max(1, (int)((float)vp[3] * f));
}

void RSCALE_scene_begin()
{
    const float s = RSCALE_current();
    // A scale a hair under one would cost a copy for no pixels saved.
    scene_factor = s < RSCALE_MAX - 0.5f * RSCALE_STEP ? std::max(s, RSCALE_MIN) : 1.0f;
}

void RSCALE_scene_end()
{
    const float f = scene_factor;
    scene_factor = 1.0f;
    if (f >= 1.0f) return;
    const pixel_rect small = scene_rect(f);
    const pixel_rect full = scene_rect(1.0f);
    OGL_setstate(OGL_FOG_OFF, 1, OGL_LIT_OFF, OGL_AL_NONE, OGL_DEPTH_OFF, OGL_DWRITE_OFF);
    if (!fit_scene_texture(small.w, small.h)) return;
    glReadBuffer(GL_BACK);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, small.x, small.y, small.w, small.h);

    glViewport(0, 0, mnw.x_res_now, mnw.y_res_now);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, mnw.x_res_now, 0.0, mnw.y_res_now, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    const float side = (float)scene_tex_side;
    const float s = (float)small.w / side, t = (float)small.h / side;
    const float x0 = (float)full.x, y0 = (float)full.y;
    const float x1 = (float)(full.x + full.w), y1 = (float)(full.y + full.h);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x0, y0);
    glTexCoord2f(0.0f, t);
    glVertex2f(x0, y1);
    glTexCoord2f(s, t);
    glVertex2f(x1, y1);
    glTexCoord2f(s, 0.0f);
    glVertex2f(x1, y0);
    glEnd();
    glEnable(GL_CULL_FACE);
}
