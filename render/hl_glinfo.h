// hl_glinfo.h -- what the OpenGL driver offers (version, extensions, limits, the report of them) and the state set once
#pragma once

#include <iosfwd>

struct gl_caps {
    char vendor[500];
    char renderer[500];
    char version[500];
    char extensions[5000];
    int found_opengl_12;
    int found_clamp_SGI, found_clamp_ARB;
    int found_mul_tex, found_env_add, found_dis_fog;
    int found_comp_ARB, found_comp_S3TC;
    int num_tex_units;
    float max_iso;
    int max_tex_size;
};
// Fills the found_ flags from the version and extension strings (the full
// extension string is searched, even where it is longer than the record keeps).
void MACIBM_detect_gl_caps(gl_caps* caps, const char* full_extensions);
// The capability flags the drawing code tests.
void MACIBM_apply_gl_caps(const gl_caps& caps);
// The "OpenGL Situation:" block of the error log.
void MACIBM_write_gl_report(const gl_caps& caps, std::ostream& out);
// True when the renderer string names the system's software renderer.
bool MACIBM_is_generic_renderer(const char* renderer);

// Start-up, once the context is current: reads what the driver offers into
// the capability flags and ren's limits, writes the report to the error log,
// and warns when the renderer is the system's software one.
void OGL_detect_driver();
// The state that holds for the whole run, and the extension entry points.
void OGL_set_fixed_state();

// The driver's own words, as the settings window shows them ("" when it
// gives none).
enum gl_driver_text { DRIVER_VENDOR, DRIVER_RENDERER, DRIVER_VERSION };
const char* OGL_driver_text(gl_driver_text which);

// Takes the errors OpenGL has noted (at most `most`): how many, and the
// code of the first (0 when none).
int OGL_take_errors(unsigned int* first, int most);

// Extension entry points fetched once the context is up; null when the
// driver lacks them (test add_env_avail before using them). GLenum is an
// unsigned int and GLfloat a float, so no GL header is needed here.
typedef void (*PFN_MultiTexCoord2f)(unsigned int, float, float);
typedef void (*PFN_MultiTexCoord2fv)(unsigned int, const float*);
typedef void (*PFN_ActiveTexture)(unsigned int);
extern PFN_MultiTexCoord2f glMultiTexCoord2fARB_ptr;
extern PFN_MultiTexCoord2fv glMultiTexCoord2fvARB_ptr;
extern PFN_ActiveTexture glActiveTextureARB_ptr;

