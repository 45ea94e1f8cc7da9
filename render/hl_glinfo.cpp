// hl_glinfo.cpp -- what the OpenGL driver offers: extension flags and the start-up report
#include "render/hl_glinfo.h"
#include "core/hl_mnw.h"

#include <cstdio>
#include <cstring>
#include <ostream>

namespace {

bool has(const char* ext, const char* name) { return ext && std::strstr(ext, name) != nullptr; }

} // namespace

void MACIBM_detect_gl_caps(gl_caps* caps, const char* full_extensions)
{
    // "At least 1.2": a driver reporting 2.1 or 4.6 has everything 1.2
    // brought, so the test reads the version number rather than matching the
    // four 1.x prefixes.
    int major = 0, minor = 0;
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

void MACIBM_apply_gl_caps(const gl_caps& caps)
{
    tex_clamp_avail = (caps.found_opengl_12 || caps.found_clamp_SGI || caps.found_clamp_ARB) ? 1 : 0;
    add_env_avail = (caps.found_mul_tex && caps.found_env_add) ? 1 : 0;
    dis_fog_avail = caps.found_dis_fog ? 1 : 0;
    tex_comp_avail = (caps.found_comp_ARB || caps.found_comp_S3TC) ? 1 : 0;
}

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

bool MACIBM_is_generic_renderer(const char* renderer)
{
    return renderer && std::strncmp(renderer, "GENERIC", 500) == 0;
}

PFN_MultiTexCoord2f glMultiTexCoord2fARB_ptr = nullptr;
PFN_MultiTexCoord2fv glMultiTexCoord2fvARB_ptr = nullptr;
PFN_ActiveTexture glActiveTextureARB_ptr = nullptr;
