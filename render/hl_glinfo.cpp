// hl_glinfo.cpp -- what the OpenGL driver offers: extension flags, the start-up report, the state set once
#include "render/hl_glinfo.h"
#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "core/ren.h"
#include "platform/plat.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <ostream>

#ifndef GL_MAX_TEXTURE_UNITS_ARB
// Defined only when the included gl.h lacks it, so the texture-unit query below still builds
// against an OpenGL 1.1 header.
#define GL_MAX_TEXTURE_UNITS_ARB 0x84E2
#endif
#ifndef GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif

namespace {

// A null list never matches. Otherwise the name counts wherever it appears in the space-separated
// list.
bool has(const char* ext, const char* name) { return ext && std::strstr(ext, name) != nullptr; }

// What start-up found; the log's report is written from it.
gl_caps g_caps;

// A null string from the driver becomes "". snprintf cuts longer text to dim-1 characters and
// always ends it with a terminator.
void copy_gl_string(char* dst, int dim, GLenum which)
{
    const char* s = (const char*)glGetString(which);
    std::snprintf(dst, dim, "%s", s ? s : "");
}

} // namespace

void MACIBM_detect_gl_caps(gl_caps* caps, const char* full_extensions)
{
    // "At least 1.2": a driver reporting 2.1 or 4.6 has everything 1.2
    // brought, so the test reads the version number rather than matching the
    // four 1.x prefixes.
    int major = 0, minor = 0;
    // "4.6.0 NVIDIA" reads as 4 and 6 and sets the flag. "1.1" reads as 1 and 1 and clears it. A
    // string without "number.number" at its start also clears it.
    if (std::sscanf(caps->version, "%d.%d", &major, &minor) == 2)
        caps->found_opengl_12 = (major > 1 || (major == 1 && minor >= 2)) ? 1 : 0;
    else
        caps->found_opengl_12 = 0;
    // Drivers list well over 5000 characters of extensions today; the record
    // keeps the first 5000 for the log, the search runs over all of them.
    const char* e = full_extensions ? full_extensions : caps->extensions;
    caps->found_clamp_SGI = has(e, "GL_SGI_texture_edge_clamp") || has(e, "GL_SGIS_texture_edge_clamp");
    caps->found_clamp_ARB = has(e, "GL_ARB_texture_edge_clamp") || has(e, "GL_EXT_texture_edge_clamp");
    caps->found_mul_tex = has(e, "GL_ARB_multitexture");
    caps->found_env_add = has(e, "GL_ARB_texture_env_add") || has(e, "GL_EXT_texture_env_add");
    caps->found_dis_fog = has(e, "GL_NV_fog_distance");
    caps->found_comp_ARB = has(e, "GL_ARB_texture_compression");
    caps->found_comp_S3TC = has(e, "GL_EXT_texture_compression_s3tc");
}

// Edge clamping counts as present when core 1.2 or either clamp extension is found. Additive
// texture environment is counted only together with multitexture.
void MACIBM_apply_gl_caps(const gl_caps& caps)
{
    tex_clamp_avail = (caps.found_opengl_12 || caps.found_clamp_SGI || caps.found_clamp_ARB) ? 1 : 0;
    add_env_avail = (caps.found_mul_tex && caps.found_env_add) ? 1 : 0;
    dis_fog_avail = caps.found_dis_fog ? 1 : 0;
    tex_comp_avail = (caps.found_comp_ARB || caps.found_comp_S3TC) ? 1 : 0;
}

// The two compression flags are left out of the report. The extension line is the copy kept in the
// record, at most 4999 characters.
void MACIBM_write_gl_report(const gl_caps& caps, std::ostream& out)
{
    out << "OpenGL Situation:\n";
    out << "OpenGL Vendor    :" << caps.vendor << "\n";
    out << "OpenGL Render    :" << caps.renderer << "\n";
    out << "OpenGL Version   :" << caps.version << "\n";
    out << "OpenGL Extensions:" << caps.extensions << "\n";
    out << "found_opengl_12  :" << caps.found_opengl_12 << "\n";
    out << "found_clamp_SGI  :" << caps.found_clamp_SGI << "\n";
    out << "found_clamp_ARB  :" << caps.found_clamp_ARB << "\n";
    out << "found_mul_tex    :" << caps.found_mul_tex << "\n";
    out << "found_env_add    :" << caps.found_env_add << "\n";
    out << "found_dis_fog    :" << caps.found_dis_fog << "\n";
    out << "num_tex_units    :" << caps.num_tex_units << "\n";
    out << "max_iso_filtering:" << caps.max_iso << "\n";
    out << "max texture size :" << caps.max_tex_size << "\n";
    out.flush();
}

// The bound of 500 reaches past the end of "GENERIC", so only a renderer string exactly equal to
// "GENERIC" matches, not one that merely begins with it.
bool MACIBM_is_generic_renderer(const char* renderer)
{
    return renderer && std::strncmp(renderer, "GENERIC", 500) == 0;
}

// These stay null until OGL_set_fixed_state fetches them.
PFN_MultiTexCoord2f glMultiTexCoord2fARB_ptr = nullptr;
PFN_MultiTexCoord2fv glMultiTexCoord2fvARB_ptr = nullptr;
PFN_ActiveTexture glActiveTextureARB_ptr = nullptr;

// Needs a current context, since every glGetString and glGet here reads from it. The record is
// zeroed first, so fields the driver leaves unset stay 0 or "".
void OGL_detect_driver()
{
    std::memset(&g_caps, 0, sizeof g_caps);
    copy_gl_string(g_caps.vendor, sizeof g_caps.vendor, GL_VENDOR);
    copy_gl_string(g_caps.renderer, sizeof g_caps.renderer, GL_RENDERER);
    copy_gl_string(g_caps.version, sizeof g_caps.version, GL_VERSION);
    // Read again rather than taken from the truncated copy, so detection searches the driver's
    // complete list.
    const char* ext = (const char*)glGetString(GL_EXTENSIONS);
    std::snprintf(g_caps.extensions, sizeof g_caps.extensions, "%s", ext ? ext : "");
    // Detection must run before apply, because apply reads the found_ flags it sets.
    MACIBM_detect_gl_caps(&g_caps, ext);
    MACIBM_apply_gl_caps(g_caps);

    GLint units = 0, max_tex = 0;
    GLfloat iso = 0.0f;
    // A driver without the multitexture query raises an error instead of writing a value, and the
    // count is then forced to 0.
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    if (glGetError() != GL_NO_ERROR) units = 0;
    // The same holds for anisotropy: without the extension the query errors and the maximum stays
    // 0.
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &iso);
    if (glGetError() != GL_NO_ERROR) iso = 0.0f;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_tex);
    g_caps.num_tex_units = units;
    g_caps.max_iso = iso;
    g_caps.max_tex_size = max_tex;
    // ren's copies are the ones the drawing code reads; g_caps keeps its own for the report.
    ren.num_tex_units = units;
    ren.max_iso = iso;
    ren.max_tex_size = max_tex;

    // Nothing is written when the error log is not open.
    if (xer.is_open()) MACIBM_write_gl_report(g_caps, xer);

    if (MACIBM_is_generic_renderer(g_caps.renderer))
        __MACIBM_alert(-1, "I can not find a 3-D accelerator card that can handle OpenGL that has correctly installed drivers.",
                       "I will still let you run the simulator, but the frame rate will NOT allow for a good simulation.",
                       "Install a 3-D accelerator card with OpenGL drivers from its maker for smooth flight.",
                       "Error.out beside the game names the OpenGL renderer that was found.", ALERT_WARNING, "INIT",
                       __LINE__);
}

void OGL_set_fixed_state()
{
    const GLfloat ambient[4] = {0.1f, 0.1f, 0.1f, 1.0f};   // the scene's base ambient, before the sun
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    // Alignment 1 lets pixel rows of any width move without padding. An RGB row 3 bytes times an
    // odd width would otherwise be padded to 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Once alpha testing is switched on, this drops only fully transparent texels.
    glAlphaFunc(GL_GREATER, 0.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glHint(GL_FOG_HINT, GL_FASTEST);
    // Clockwise winding is front-facing, matching the 3-D geometry that culling serves.
    glFrontFace(GL_CW);
    // Back faces are the ones culled; the 3-D scene switches culling on for
    // itself, so the flat 2-D layer and the start-up screen never lose a quad
    // to its winding.
    glCullFace(GL_BACK);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DITHER);
    glDisable(GL_COLOR_LOGIC_OP);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_NORMALIZE);
    glDisable(GL_SCISSOR_TEST);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);

    // Fetched by name through the platform layer; a driver lacking the extension leaves the
    // pointer null.
    glMultiTexCoord2fARB_ptr = (PFN_MultiTexCoord2f)PLAT_gl_proc("glMultiTexCoord2fARB");
    glMultiTexCoord2fvARB_ptr = (PFN_MultiTexCoord2fv)PLAT_gl_proc("glMultiTexCoord2fvARB");
    glActiveTextureARB_ptr = (PFN_ActiveTexture)PLAT_gl_proc("glActiveTextureARB");
}

const char* OGL_driver_text(gl_driver_text which)
{
    // Any value other than vendor or renderer asks for the version.
    const GLenum name = which == DRIVER_VENDOR ? GL_VENDOR : which == DRIVER_RENDERER ? GL_RENDERER : GL_VERSION;
    const char* s = (const char*)glGetString(name);
    return s ? s : "";
}

// With two errors pending and most 5, it returns 2 and first holds the earlier code.
int OGL_take_errors(unsigned int* first, int most)
{
    int errors = 0;
    *first = GL_NO_ERROR;
    for (GLenum e = glGetError(); e != GL_NO_ERROR && errors < most; e = glGetError(), errors++)
        if (*first == GL_NO_ERROR) *first = e;
    return errors;
}
