// Sound: the WAVE reader, the loudness and pitch arithmetic, the click, switching sound off and on.
#include "core/hl_types.h"
#include "devices/sound.h"
#include "devices/speech.h"
#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "core/io_utils.h"
#include "platform/plat_sound.h"
#include "platform/plat_speech.h"
#include "core/ren.h"
#include "tests/fixtures/clean_world.h"
#include "tests/test_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// --- WAVE fixtures ----------------------------------------------------------

void put16(std::string& s, unsigned v)
{
    // Writes the low 16 bits of v in little-endian order, low byte first, as RIFF fields are
    // stored: 0x5622 becomes the bytes 0x22, 0x56.
    s += (char)(v & 0xff);
    s += (char)(v >> 8 & 0xff);
}
// Two put16 calls, low half first, give a little-endian 32-bit field: 22050 becomes 22 56 00 00.
void put32(std::string& s, unsigned v)
{
    put16(s, v & 0xffff);
    put16(s, v >> 16);
}

// The defaults describe a WAVE file the reader accepts: mono, 16-bit PCM (tag 1) at 22050 Hz with
// 8 sample bytes. Each table case changes only the fields it tests.
struct wave_spec {
    unsigned tag = 1, channels = 1, rate = 22050, bits = 16;
    unsigned fmt_size = 16;     // bytes declared for the "fmt " chunk
    std::string fmt_tail;       // bytes after the 16 standard ones
    bool with_data = true;
    unsigned data_size = 8;     // declared
    unsigned data_given = 8;    // present
};

// Byte rate and block align are derived from the other fields: the defaults give 22050 × 1 × 16 /
// 8 = 44100 bytes per second and 2 bytes per frame.
std::string make_wave(const wave_spec& w)
{
    std::string s = "RIFF";
    put32(s, 0);   // the reader never trusts the RIFF size
    s += "WAVE";
    s += "fmt ";
    put32(s, w.fmt_size);
    std::string rec;
    put16(rec, w.tag);
    put16(rec, w.channels);
    put32(rec, w.rate);
    put32(rec, w.rate * w.channels * w.bits / 8);
    put16(rec, w.channels * w.bits / 8);
    put16(rec, w.bits);
    rec += w.fmt_tail;
    // The record is cut to the declared size, so fmt_size 14 drops the bits-per-sample field. A
    // declared size larger than the record plus tail would leave the chunk shorter than it claims.
    s += rec.substr(0, w.fmt_size);
    if (w.with_data) {
        s += "data";
        put32(s, w.data_size);
        // Sample bytes follow i × 37 + 11, so the first two are 11 and 48, which the long-fmt test
        // checks. data_given may be smaller than data_size to build a truncated file.
        for (unsigned i = 0; i < w.data_given; i++) s += (char)(i * 37 + 11);
    }
    return s;
}

fs::path scratch_dir()
{
    // The process id in the name keeps concurrent test runs out of each other's files;
    // create_directories does nothing when the directory already exists.
    fs::path d = fs::temp_directory_path() / ("orbrix_sound_" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
}

std::string write_file(const std::string& name, const std::string& bytes)
{
    const fs::path p = scratch_dir() / name;
    // The temporary stream is destroyed at the end of this statement, so the bytes are flushed and
    // the file closed before the path is returned and read.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
}

// --- alerts -----------------------------------------------------------------

struct fatal_reached {};
std::string alert_lines[4];
int alert_type = 0;
// Keeps only the latest alert's four lines and type, overwriting the previous one, so each check
// must follow the call it is about.
void record_alert(int, const char* l1, const char* l2, const char* l3, const char* l4, int type)
{
    alert_lines[0] = l1;
    alert_lines[1] = l2;
    alert_lines[2] = l3;
    alert_lines[3] = l4;
    alert_type = type;
}
// Throwing stops the fatal path at the call site, so tests can catch it with EXPECT_THROW and then
// inspect what record_alert kept.
void throw_fatal(const char*, const char*, int) { throw fatal_reached{}; }


// A world with sound up on OpenAL Soft's null output and the game's own
// three sound files loaded.
class SoundWorld : public ::testing::Test {
protected:
    // The hooks are installed before SOUND_init so any alert it raises is recorded. snd_dir must
    // be set before SOUND_fill_buffer, which loads the three files from it.
    void SetUp() override
    {
        clean_world();
        hooks.alert_display = record_alert;
        hooks.alert_fatal = throw_fatal;
        alert_type = 0;
        mnw.vol_rat = 1.0f;
        mnw.sound_avail = mnw.sound_on = SOUND_init();
        // A fatal failure here ends SetUp, and the test body does not run.
        ASSERT_EQ(mnw.sound_avail, 1) << "OpenAL Soft's null output did not open";
        std::snprintf(snd_dir, sizeof snd_dir, "%s/Orbrix Resources/sounds/", ORBRIX_SOURCE_DIR);
        SOUND_fill_buffer(SND_AVIONICS, "", "avionics.wav");
        SOUND_fill_buffer(SND_THRUSTERS, "", "thrusters.wav");
        SOUND_fill_buffer(SND_CLICK, "", "click.wav");
    }
    // Each test closes the device, so the next SetUp opens it afresh.
    void TearDown() override { SOUND_close(); }

    static void gain_pitch(int slot, float* gain, float* pitch) { PLAT_sound_gain_pitch(slot, gain, pitch); }
};

} // namespace

// [SECTION] the WAVE reader -------------------------------------------------------

TEST(WaveReader, TableOfFiles)
{
    wave_spec good;
    wave_spec hifi;
    hifi.rate = 44100;
    wave_spec adpcm;
    adpcm.tag = 2;
    wave_spec no_data;
    no_data.with_data = false;
    wave_spec zero_data;
    zero_data.data_size = zero_data.data_given = 0;
    wave_spec long_fmt;   // an extensible-style record: 40 bytes, only 20 are ours
    long_fmt.fmt_size = 40;
    long_fmt.fmt_tail = std::string(24, '\x7f');
    wave_spec short_fmt;
    short_fmt.fmt_size = 14;
    wave_spec truncated;
    truncated.data_size = 4000;
    truncated.data_given = 10;
    wave_spec huge_claim;   // a size field that asks for 4 GB
    huge_claim.data_size = 0xffffffffu;

    // A failed read is expected to leave data empty; only accepted files report their sample byte
    // count.
    const struct {
        const char* name;
        std::string bytes;
        int result;
        size_t data_bytes;
    } cases[] = {
        {"good", make_wave(good), WAVE_OK, 8},
        {"44100 Hz", make_wave(hifi), WAVE_NOT_22050, 0},
        {"not PCM", make_wave(adpcm), WAVE_NOT_PCM, 0},
        {"no data chunk", make_wave(no_data), WAVE_NO_DATA, 0},
        {"empty data chunk", make_wave(zero_data), WAVE_EMPTY_DATA, 0},
        {"long fmt chunk", make_wave(long_fmt), WAVE_OK, 8},
        {"fmt chunk shorter than 16", make_wave(short_fmt), WAVE_BAD_FMT, 0},
        {"truncated samples", make_wave(truncated), WAVE_SHORT_DATA, 0},
        {"data size past the end", make_wave(huge_claim), WAVE_SHORT_DATA, 0},
        {"no data size", make_wave(no_data) + "data\x01", WAVE_NO_DATA_SIZE, 0},
        {"fmt without size", std::string("RIFF\0\0\0\0WAVEfmt \x10", 17), WAVE_NO_FMT_SIZE, 0},
        {"not RIFF", std::string("JUNKJUNK"), WAVE_NOT_RIFF, 0},
        {"not WAVE", std::string("RIFF\0\0\0\0AVI LIST", 16), WAVE_NOT_WAVE, 0},
        {"no fmt chunk", std::string("RIFF\0\0\0\0WAVEdata", 16), WAVE_NO_FMT, 0},
    };
    for (const auto& c : cases) {
        // A fresh wave_sound for each case, so data.size() reflects only this read and not bytes
        // left by the previous case.
        wave_sound w;
        // Every case rewrites the same case.wav before it is read.
        const std::string path = write_file("case.wav", c.bytes);
        EXPECT_EQ(SOUND_read_wave(path.c_str(), &w), c.result) << c.name;
        EXPECT_EQ(w.data.size(), c.data_bytes) << c.name;
    }
    // A path that was never written must give WAVE_CANNOT_OPEN, not a parse result.
    wave_sound w;
    EXPECT_EQ(SOUND_read_wave((scratch_dir() / "absent.wav").c_str(), &w), WAVE_CANNOT_OPEN);
}

TEST(WaveReader, LongFormatChunkSkipsItsTailAndKeepsTheSamples)
{
    wave_spec s;
    s.fmt_size = 40;
    s.fmt_tail = std::string(24, 'd');   // "dddd..." must not be taken for the data chunk
    wave_sound w;
    // The reader must skip all 40 declared bytes; the tail of 'd' bytes sits exactly where the
    // data chunk would start if only 16 or 20 were skipped.
    ASSERT_EQ(SOUND_read_wave(write_file("long.wav", make_wave(s)).c_str(), &w), WAVE_OK);
    EXPECT_EQ(w.fmt.channels, 1);
    EXPECT_EQ(w.fmt.bits_per_sample, 16);
    EXPECT_EQ(w.fmt.extra_size, 0x6464);   // the record's 20 bytes include the first two of the tail
    ASSERT_EQ(w.data.size(), 8u);
    // 11 and 48 are make_wave's pattern for i = 0 and i = 1, so the samples came from the real
    // data chunk.
    EXPECT_EQ(w.data[0], 11);
    EXPECT_EQ(w.data[1], 48);
}

TEST(WaveReader, ShippedSoundsAreLoadableLoopsAndAClick)
{
    const char* names[3] = {"avionics.wav", "thrusters.wav", "click.wav"};
    for (const char* n : names) {
        wave_sound w;
        const std::string p = std::string(ORBRIX_SOURCE_DIR) + "/Orbrix Resources/sounds/" + n;
        ASSERT_EQ(SOUND_read_wave(p.c_str(), &w), WAVE_OK) << n;
        EXPECT_EQ(w.fmt.channels, 1) << n;
        EXPECT_EQ(w.fmt.bits_per_sample, 16) << n;
        // Bounds on the duration: a click must be between 5 ms and 100 ms, and each loop must be
        // longer than half a second.
        const float secs = SOUND_wave_seconds(w);
        if (std::strcmp(n, "click.wav") == 0) {
            EXPECT_GT(secs, 0.005f);
            EXPECT_LT(secs, 0.1f);
        } else {
            EXPECT_GT(secs, 0.5f) << n;
            // Seamless: the step from the last sample back to the first is no
            // bigger than the loudest step inside the loop.
            const auto* pcm = reinterpret_cast<const int16_t*>(w.data.data());
            // Sample count: two bytes per sample, given the mono 16-bit format checked above.
            const size_t n_s = w.data.size() / 2;
            int max_step = 0;
            // Differences of int16_t values are computed in int, so even 32767 − (−32768) = 65535
            // fits without overflow.
            for (size_t i = 1; i < n_s; i++) max_step = std::max(max_step, std::abs(pcm[i] - pcm[i - 1]));
            EXPECT_LE(std::abs(pcm[0] - pcm[n_s - 1]), max_step) << n;
        }
    }
}

// Duration is bytes ÷ (channels × bits / 8) ÷ rate: 44100 ÷ 2 ÷ 22050 = 1 s, and with 8 bits 44100
// ÷ 1 ÷ 22050 = 2 s.
TEST(WaveReader, DurationCountsSampleFramesNotBytes)
{
    wave_sound w;
    w.fmt.channels = 1;
    w.fmt.sample_rate = 22050;
    w.fmt.bits_per_sample = 16;
    w.data.resize(44100);
    EXPECT_FLOAT_EQ(SOUND_wave_seconds(w), 1.0f);
    w.fmt.bits_per_sample = 8;
    EXPECT_FLOAT_EQ(SOUND_wave_seconds(w), 2.0f);
}

// [SECTION] loading through the game --------------------------------------------------

TEST_F(SoundWorld, BadFilesStopTheGameWithTheirMessage)
{
    wave_spec hifi;
    hifi.rate = 44100;
    write_file("hifi.wav", make_wave(hifi));
    // SetUp has already loaded the shipped sounds; from here on, files are loaded from the scratch
    // directory instead.
    std::snprintf(snd_dir, sizeof snd_dir, "%s/", scratch_dir().c_str());
    const struct {
        const char* file;
        const char* line1_starts;
        int path_line;
    } cases[] = {
        {"hifi.wav", "This sound is not saved at 22050 hz!", 3},
        {"absent.wav", "Cannot open a certain sound file!", 1},
    };
    for (const auto& c : cases) {
        alert_type = 0;
        EXPECT_THROW(SOUND_fill_buffer(SND_CLICK, "", c.file), fatal_reached) << c.file;
        EXPECT_EQ(alert_type, ALERT_FATAL);
        // rfind(prefix, 0) == 0 checks that line one starts with the expected text; path_line is
        // the alert line that must name the file.
        EXPECT_EQ(alert_lines[0].rfind(c.line1_starts, 0), 0u) << alert_lines[0];
        EXPECT_NE(alert_lines[c.path_line].find(c.file), std::string::npos) << alert_lines[c.path_line];
    }
    // Sound index 3 is rejected as too high, through the same fatal hook.
    EXPECT_THROW(check_snd_range(3), fatal_reached);
    EXPECT_EQ(alert_lines[0], "checkrange  sound  out of range hi!");

    // Damage the sound device cannot take: the alert names the file and the fault.
    const struct {
        const char* file;
        unsigned channels, bits, data;
        const char* why;
    } device_cases[] = {
        {"six.wav", 6, 16, 24, "It has 6 channels; a sound must be mono or stereo."},
        {"none.wav", 0, 16, 8, "It has 0 channels; a sound must be mono or stereo."},
        {"odd_bits.wav", 1, 12, 8, "It has 12 bits per sample; a sound must have 8 or 16."},
        {"crumb.wav", 2, 16, 3, "Its data holds 3 bytes, less than one sample frame of 4 bytes."},
    };
    // These files are 22050 Hz PCM, so reading them succeeds; the failure comes when the buffer is
    // created. For crumb.wav, 2 channels × 16 bits make a 4-byte frame, and 3 bytes is less than
    // one frame.
    for (const auto& c : device_cases) {
        wave_spec w;
        w.channels = c.channels;
        w.bits = c.bits;
        w.data_size = w.data_given = c.data;
        write_file(c.file, make_wave(w));
        EXPECT_THROW(SOUND_fill_buffer(SND_CLICK, "", c.file), fatal_reached) << c.file;
        EXPECT_EQ(alert_lines[0], "Direct Sound Buffer Creation Failed");
        EXPECT_NE(alert_lines[1].find(c.file), std::string::npos) << alert_lines[1];
        EXPECT_EQ(alert_lines[2], c.why);
    }
}

// [SECTION] loudness and pitch ----------------------------------------------------------

TEST_F(SoundWorld, LoudnessAndPitchArithmetic)
{
    // Ratio 1.0 maps to the recording's 22050 Hz. Zero or negative ratios clamp to 100 Hz and
    // −5000, while 10× saturates at 100000 Hz and 0. The headset lowers the level only in the
    // cockpit view.
    const struct {
        const char* name;
        float master;
        int headset, external;
        float frq, vol;
        int hz, hdb;
    } cases[] = {
        {"full", 1.0f, 0, 0, 1.0f, 1.0f, 22050, 0},
        {"silent and stopped", 1.0f, 0, 0, 0.0f, 0.0f, 100, -5000},
        {"headset in the cockpit", 1.0f, 1, 0, 1.0f, 1.0f, 22050, -1838},
        {"headset, outside view", 1.0f, 1, 1, 1.0f, 1.0f, 22050, 0},
        {"half master volume", 0.5f, 0, 0, 1.0f, 1.0f, 22050, -1464},
        {"past the top", 1.0f, 0, 0, 10.0f, 10.0f, 100000, 0},
        {"negative ratios", 1.0f, 0, 0, -1.0f, -1.0f, 100, -5000},
    };
    for (const auto& c : cases) {
        // Master volume, headset and view are globals that SOUND_frq_vol_units reads, so each case
        // sets all three.
        mnw.vol_rat = c.master;
        mnw.headset_on = c.headset;
        ren.view_is_external = c.external;
        int hz = 0, hdb = 0;
        SOUND_frq_vol_units(c.frq, c.vol, &hz, &hdb);
        EXPECT_EQ(hz, c.hz) << c.name;
        EXPECT_EQ(hdb, c.hdb) << c.name;
    }
}

TEST_F(SoundWorld, MixerGetsGainAndPitchOfThePlayedSound)
{
    ASSERT_EQ(SOUND_play_buffer(SND_AVIONICS, 1.0f, 1.0f), 0);
    float gain = 0, pitch = 0;
    gain_pitch(SND_AVIONICS, &gain, &pitch);
    EXPECT_NEAR(gain, 1.0f, 1e-4);   // full volume: the recorded level
    EXPECT_NEAR(pitch, 1.0f, 1e-6);
    // A frequency ratio of 0.5 halves the pitch the mixer reports, from 22050 to 11025 Hz against
    // the 22050 Hz recording.
    EXPECT_EQ(SOUND_set_frq_vol(SND_AVIONICS, 0.5f, 1.0f), 0);
    gain_pitch(SND_AVIONICS, &gain, &pitch);
    EXPECT_NEAR(pitch, 0.5f, 1e-4);
}

TEST_F(SoundWorld, ThrusterRoarFollowsTheEngines)
{
    // Two main engines pushing along -z, one thruster firing both ways in x.
    veh[0].engn_type[10] = veh[0].engn_type[11] = veh[0].engn_type[0] = 2;
    veh[0].engn_thrust[10] = veh[0].engn_thrust[11] = 1000.0f;
    veh[0].engn_thrust[0] = 50.0f;
    veh[0].engn_diruse[10][2] = veh[0].engn_diruse[11][2] = -1.0f;
    veh[0].engn_diruse[0][0] = 1.0f;
    // Starts the avionics and thruster loops, which SOUND_maintain then adjusts.
    SOUND_start_stop(1);

    // All idle: the roar sits at the lowest frequency and the quietest level.
    SOUND_maintain();
    float gain = 0, pitch = 0;
    gain_pitch(SND_THRUSTERS, &gain, &pitch);
    // The idle pitch is 100 Hz over the 22050 Hz recording. The gain 10^−2.5 ≈ 0.0032 is −5000
    // from the arithmetic table read as hundredths of a decibel.
    EXPECT_NEAR(pitch, 100.0f / 22050.0f, 1e-5);
    EXPECT_NEAR(gain, std::pow(10.0f, -2.5f), 1e-5);
    gain_pitch(SND_AVIONICS, &gain, &pitch);
    EXPECT_NEAR(pitch, 1.0f, 1e-6);

    // Both main engines at full: r = sqrt(2 / 3).
    flt[0].engn_thrust[10][2] = flt[0].engn_thrust[11][2] = 1000.0f;
    EXPECT_NEAR(SOUND_thrust_ratio(), std::sqrt(2.0f / 3.0f), 1e-3);
    SOUND_maintain();
    float full_gain = 0, full_pitch = 0;
    gain_pitch(SND_THRUSTERS, &full_gain, &full_pitch);
    // The reported pitch equals the thrust ratio r, just as a frequency ratio of 0.5 gave pitch
    // 0.5 above.
    EXPECT_NEAR(full_pitch, std::sqrt(2.0f / 3.0f), 1e-3);
    EXPECT_GT(full_gain, 0.05f);

    // A design with no rated thrust must not poison the ratio.
    veh[0].engn_thrust[0] = 0.0f;
    // Actual thrust on an engine rated at zero would divide by zero if it were not handled, so the
    // test only asks for a finite ratio.
    flt[0].engn_thrust[0][0] = 10.0f;
    EXPECT_TRUE(std::isfinite(SOUND_thrust_ratio()));
}

// [SECTION] the click and switching ---------------------------------------------------

TEST_F(SoundWorld, ClickIsNotRestartedWithinItsOwnLength)
{
    // sound_duration is filled when the click is loaded in SetUp; the test measures everything
    // against mnw.REAL_time, not the wall clock.
    const float len = snd.sound_duration[SND_CLICK];
    ASSERT_GT(len, 0.0f);
    mnw.REAL_time = 10.0f;
    SOUND_play_buffer(SND_CLICK, 1.0f, 1.0f);
    EXPECT_TRUE(PLAT_sound_playing(SND_CLICK));
    EXPECT_FALSE(PLAT_sound_looping(SND_CLICK));
    // Stopping the click by hand makes a second start visible as playing again.
    PLAT_sound_stop(SND_CLICK);   // so that a second start would show

    mnw.REAL_time = 10.0f + len * 0.5f;
    SOUND_play_buffer(SND_CLICK, 1.0f, 1.0f);
    // Half a length later the request is ignored, so the click stays stopped.
    EXPECT_FALSE(PLAT_sound_playing(SND_CLICK));

    mnw.REAL_time = 10.0f + len * 1.01f;
    SOUND_play_buffer(SND_CLICK, 1.0f, 1.0f);
    // Just past one length, the click may start again.
    EXPECT_TRUE(PLAT_sound_playing(SND_CLICK));
}

TEST_F(SoundWorld, SoundOffStopsAllThreeAndOnRestartsOnlyTheLoops)
{
    SOUND_start_stop(1);
    SOUND_play_buffer(SND_CLICK, 1.0f, 1.0f);
    // At this point every slot, loops and click alike, is playing.
    for (int s = 0; s < SND_COUNT; s++) EXPECT_TRUE(PLAT_sound_playing(s)) << s;
    EXPECT_TRUE(PLAT_sound_looping(SND_AVIONICS));
    EXPECT_TRUE(PLAT_sound_looping(SND_THRUSTERS));

    SOUND_start_stop(0);
    for (int s = 0; s < SND_COUNT; s++) {
        EXPECT_FALSE(PLAT_sound_playing(s)) << s;
        // The playing flags are cleared along with the mixer, so a later start does not take the
        // slots for running.
        EXPECT_EQ(snd.buffer_playing[s], 0) << s;
    }

    SOUND_start_stop(1);
    EXPECT_TRUE(PLAT_sound_playing(SND_AVIONICS));
    EXPECT_TRUE(PLAT_sound_playing(SND_THRUSTERS));
    // The click is a one-shot and is not restarted; only the two loops come back.
    EXPECT_FALSE(PLAT_sound_playing(SND_CLICK));

    // The player's switch: nothing starts while sound_on is clear.
    SOUND_start_stop(0);
    // With the player's switch off, start requests are refused even though the device is
    // available.
    mnw.sound_on = 0;
    SOUND_start_stop(1);
    EXPECT_FALSE(PLAT_sound_playing(SND_AVIONICS));
}

TEST_F(SoundWorld, StartingAPlayingLoopDoesNotRewindIt)
{
    SOUND_play_buffer(SND_AVIONICS, 1.0f, 1.0f);
    EXPECT_EQ(snd.buffer_playing[SND_AVIONICS], 1);
    // A second start is ignored; the loop keeps playing.
    EXPECT_EQ(SOUND_play_buffer(SND_AVIONICS, 1.0f, 1.0f), 0);
    EXPECT_TRUE(PLAT_sound_playing(SND_AVIONICS));
}

// [SECTION] speech -------------------------------------------------------------------------

TEST(Speech, StartsWithTheDefaultVoiceAndIsQuietWithoutData)
{
    // Zeroing mnw clears voice_avail and the other flags left by earlier tests.
    std::memset(&mnw, 0, sizeof mnw);
    const fs::path empty = scratch_dir() / "no_voices";
    fs::create_directories(empty);
    ::setenv("ESPEAK_DATA_PATH", empty.c_str(), 1);
    // An empty voice data directory makes SPEECH_init return 0 with no voice open; clearing the
    // variable then lets the default data load.
    EXPECT_EQ(SPEECH_init(), 0);
    EXPECT_FALSE(PLAT_speech_is_open());
    ::unsetenv("ESPEAK_DATA_PATH");

    ASSERT_EQ(SPEECH_init(), 1) << "espeak-ng data is missing (package espeak-ng-data)";
    EXPECT_EQ(PLAT_speech_volume(), 100);
    EXPECT_GT(PLAT_speech_rate(), 0);
    EXPECT_STRNE(PLAT_speech_voice(), "");
    mnw.voice_avail = 1;
    // voice_avail = 1 is what makes SOUND_close release the voice.
    SOUND_close();   // releases the voice even with no sound device
    EXPECT_FALSE(PLAT_speech_is_open());
}

// [SECTION] no sound device --------------------------------------------------------------

TEST(SoundNoDevice, GameRunsSilentlyWithOneLogLine)
{
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    // This test runs only under the environment its separate target sets, where OpenAL Soft has no
    // output.
    if (!drivers || std::strcmp(drivers, "no_such_output") != 0)
        GTEST_SKIP() << "runs as devices_sound_no_device, where OpenAL has no output";
    std::memset(&mnw, 0, sizeof mnw);
    hooks.alert_display = record_alert;
    hooks.alert_fatal = throw_fatal;
    alert_type = 0;
    MACIBM_open_logs();
    mnw.sound_avail = mnw.sound_on = SOUND_init();
    EXPECT_EQ(mnw.sound_avail, 0);
    // Every call is now a no-op, even with the player's switch on and a
    // sound file that does not exist.
    mnw.sound_on = 1;
    std::snprintf(snd_dir, sizeof snd_dir, "%s/", scratch_dir().c_str());
    // With sound unavailable, loading a missing file raises no alert; alert_type staying 0
    // confirms it.
    SOUND_fill_buffer(SND_AVIONICS, "", "absent.wav");
    EXPECT_EQ(SOUND_play_buffer(SND_AVIONICS, 1.0f, 1.0f), 0);
    SOUND_start_stop(1);
    SOUND_maintain();
    SOUND_start_stop(0);
    SOUND_close();
    EXPECT_EQ(alert_type, 0);
    MACIBM_close_logs();
    const std::string log = file_text("Error.out");
    // Exactly one newline in Error.out means exactly one logged line for the whole silent session.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("Sound is off"), std::string::npos) << log;
}
