// test_glinfo.cpp -- extension detection and the "OpenGL Situation:" report
#include "app/hl_event.h"
#include "core/hl_mnw.h"
#include "render/hl_glinfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Builds a capability record from a version and an extension string, copying each with snprintf so
// a long string is cut to the field's size and still ends in a null; detection then runs on the
// full extension text passed separately, not on the copy kept in the record.
gl_caps caps_for(const char* version, const char* ext)
{
    // Value-initialised so every flag and count starts at zero and only detection sets them.
    gl_caps c{};
    std::snprintf(c.version, sizeof c.version, "%s", version);
    std::snprintf(c.extensions, sizeof c.extensions, "%s", ext);
    MACIBM_detect_gl_caps(&c, ext);
    return c;
}

// Only the leading version number counts: "1.1.0" stays below 1.2, anything from "1.2" on gives 1
// whatever text follows it, and an empty or non-numeric string gives 0.
TEST(GlCaps, VersionAtLeastOnePointTwoGivesEdgeClamp)
{
    struct row {
        const char* version;
        int found_12;
    };
    const row rows[] = {{"1.1.0", 0}, {"1.2", 1}, {"1.5.0 NVIDIA", 1}, {"2.1 Mesa 22.3.6", 1},
                        {"4.6 (Compatibility Profile)", 1}, {"", 0}, {"garbage", 0}};
    for (const row& r : rows) {
        const gl_caps c = caps_for(r.version, "");
        EXPECT_EQ(c.found_opengl_12, r.found_12) << r.version;
        // Applying the record sets the global availability flags; with an empty extension list
        // tex_clamp_avail can only follow found_opengl_12.
        MACIBM_apply_gl_caps(c);
        EXPECT_EQ(tex_clamp_avail, r.found_12) << r.version;
    }
}

TEST(GlCaps, ExtensionsByName)
{
    // Version 1.1 is below 1.2, so edge clamp here can come only from the SGIS name; the ARB clamp
    // name is absent and stays 0.
    gl_caps c = caps_for("1.1", "GL_ARB_multitexture GL_EXT_texture_env_add GL_SGIS_texture_edge_clamp");
    EXPECT_EQ(c.found_mul_tex, 1);
    EXPECT_EQ(c.found_env_add, 1);
    EXPECT_EQ(c.found_clamp_SGI, 1);
    EXPECT_EQ(c.found_clamp_ARB, 0);
    EXPECT_EQ(c.found_dis_fog, 0);
    MACIBM_apply_gl_caps(c);
    EXPECT_EQ(tex_clamp_avail, 1);
    EXPECT_EQ(add_env_avail, 1);
    EXPECT_EQ(dis_fog_avail, 0);
    EXPECT_EQ(tex_comp_avail, 0);

    // Texture-add without multitexture is of no use.
    c = caps_for("1.1", "GL_ARB_texture_env_add GL_NV_fog_distance GL_EXT_texture_compression_s3tc");
    // The ARB texture-add name is present, but without multitexture add_env_avail stays 0;
    // tex_clamp_avail drops back to 0, so each apply overwrites the globals from the record rather
    // than adding to them.
    MACIBM_apply_gl_caps(c);
    EXPECT_EQ(add_env_avail, 0);
    EXPECT_EQ(dis_fog_avail, 1);
    EXPECT_EQ(tex_comp_avail, 1);
    EXPECT_EQ(tex_clamp_avail, 0);
}

// The multitexture name lies past what c.extensions can hold, so it is found only because
// detection searches the full string given as its second argument.
TEST(GlCaps, NameBeyondTheKeptFiveThousandCharactersIsStillFound)
{
    std::string ext(6000, 'x');
    ext += " GL_ARB_multitexture";
    gl_caps c{};
    std::snprintf(c.version, sizeof c.version, "1.1");
    std::snprintf(c.extensions, sizeof c.extensions, "%s", ext.c_str());
    MACIBM_detect_gl_caps(&c, ext.c_str());
    EXPECT_EQ(c.found_mul_tex, 1);
    // The kept copy is filled to its last usable byte, one less than the field size, leaving room
    // for the null.
    EXPECT_EQ(std::strlen(c.extensions), sizeof c.extensions - 1);
}

TEST(GlCaps, ReportLinesInOrder)
{
    gl_caps c = caps_for("2.1 Mesa", "GL_ARB_multitexture");
    std::snprintf(c.vendor, sizeof c.vendor, "Mesa");
    std::snprintf(c.renderer, sizeof c.renderer, "llvmpipe");
    c.num_tex_units = 8;
    c.max_iso = 16.0f;
    c.max_tex_size = 8192;
    std::ostringstream out;
    MACIBM_write_gl_report(c, out);

    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // One header line, then fixed-width labels each followed by a colon and the value with no
    // space; max_iso 16.0f prints as "16", and the found flags come between the extensions and the
    // three limits.
    const std::vector<std::string> expect = {
        "OpenGL Situation:",          "OpenGL Vendor    :Mesa",  "OpenGL Render    :llvmpipe",
        "OpenGL Version   :2.1 Mesa", "OpenGL Extensions:GL_ARB_multitexture",
        "found_opengl_12  :1",        "found_clamp_SGI  :0",     "found_clamp_ARB  :0",
        "found_mul_tex    :1",        "found_env_add    :0",     "found_dis_fog    :0",
        "num_tex_units    :8",        "max_iso_filtering:16",    "max texture size :8192",
    };
    EXPECT_EQ(lines, expect);
}

// The match is exact and case-sensitive: a longer name, lower case, another software renderer's
// name or an empty string all give false.
TEST(GlCaps, OnlyExactlyGenericIsTheSoftwareRenderer)
{
    EXPECT_TRUE(MACIBM_is_generic_renderer("GENERIC"));
    EXPECT_FALSE(MACIBM_is_generic_renderer("GENERIC2"));
    EXPECT_FALSE(MACIBM_is_generic_renderer("generic"));
    EXPECT_FALSE(MACIBM_is_generic_renderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_FALSE(MACIBM_is_generic_renderer(""));
}

} // namespace
