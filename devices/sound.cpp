// sound.cpp -- the game's sounds: WAVE reading, loading, play and stop, pitch and loudness, thruster roar
#include "devices/sound.h"

#include "core/hl_types.h"
#include "core/hl_util.h"
#include "devices/speech.h"
#include "core/hl_alert.h"
#include "devices/dev_status.h"
#include "core/hl_mnw.h"
#include "core/io_utils.h"
#include "platform/plat_sound.h"
#include "core/ren.h"

#include <cmath>
#include <cstring>
#include <new>

snd_struct snd;

namespace {

const char* const MODULE = "HL_SOUND";

void fatal(const char* l1, const char* l2, const char* l3, const char* l4, int line)
{
    __MACIBM_alert(0, l1, l2, l3, l4, ALERT_FATAL, MODULE, line);
}

bool read_u32(FILE* f, uint32_t* v)
{
    unsigned char b[4];
    if (std::fread(b, 1, 4, f) != 4) return false;
    *v = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
    return true;
}

uint16_t le16(const unsigned char* p) { return (uint16_t)(p[0] | p[1] << 8); }
uint32_t le32(const unsigned char* p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// The format record proper: everything after it in a longer chunk belongs
// to extensions this game does not read.
constexpr uint32_t FMT_RECORD = 20;
// The fields up to the bits per sample; a chunk without them is no format.
constexpr uint32_t FMT_MINIMUM = 16;

int read_wave(FILE* f, wave_sound* out)
{
    if (!UTIL_find4(f, 'R', 'I', 'F', 'F')) return WAVE_NOT_RIFF;
    if (!UTIL_find4(f, 'W', 'A', 'V', 'E')) return WAVE_NOT_WAVE;
    if (!UTIL_find4(f, 'f', 'm', 't', ' ')) return WAVE_NO_FMT;
    uint32_t fmt_size = 0;
    if (!read_u32(f, &fmt_size)) return WAVE_NO_FMT_SIZE;
    if (fmt_size < FMT_MINIMUM) return WAVE_BAD_FMT;
    unsigned char rec[FMT_RECORD] = {};
    const uint32_t take = fmt_size < FMT_RECORD ? fmt_size : FMT_RECORD;
    if (std::fread(rec, 1, take, f) != take) return WAVE_BAD_FMT;
    if (fmt_size > take && std::fseek(f, (long)(fmt_size - take), SEEK_CUR) != 0) return WAVE_BAD_FMT;
    wave_format& w = out->fmt;
    w.format_tag = le16(rec);
    w.channels = le16(rec + 2);
    w.sample_rate = le32(rec + 4);
    w.avg_bytes_per_sec = le32(rec + 8);
    w.block_align = le16(rec + 12);
    w.bits_per_sample = le16(rec + 14);
    w.extra_size = le16(rec + 16);
    if (w.format_tag != 1) return WAVE_NOT_PCM;
    if (w.sample_rate != SND_RATE) return WAVE_NOT_22050;

    if (!UTIL_find4(f, 'd', 'a', 't', 'a')) return WAVE_NO_DATA;
    uint32_t size = 0;
    if (!read_u32(f, &size)) return WAVE_NO_DATA_SIZE;
    if (size == 0) return WAVE_EMPTY_DATA;
    // A size that claims more than the file holds is a truncated file, not
    // a reason to ask for gigabytes first.
    const long here = std::ftell(f);
    if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return WAVE_SHORT_DATA;
    const long end = std::ftell(f);
    if (end < here || (uint64_t)(end - here) < size || std::fseek(f, here, SEEK_SET) != 0) return WAVE_SHORT_DATA;
    try {
        out->data.resize(size);
    } catch (const std::bad_alloc&) {
        return WAVE_NO_MEMORY;
    }
    if (std::fread(out->data.data(), 1, size, f) != size) return WAVE_SHORT_DATA;
    return WAVE_OK;
}

// Raises the fatal alert of a failed read; the path is the second line
// unless the message has four lines of its own.
void alert_wave(int result, const char* path, int line)
{
    switch (result) {
    case WAVE_CANNOT_OPEN: fatal("Cannot open a certain sound file!", path, "", "", line); break;
    case WAVE_NOT_RIFF: fatal("This is not a RIFF file.", path, "", "", line); break;
    case WAVE_NOT_WAVE: fatal("This is not a WAVE file.", path, "", "", line); break;
    case WAVE_NO_FMT: fatal("WAVE file has no fmt chunk.", path, "", "", line); break;
    case WAVE_NO_FMT_SIZE: fatal("Failed to read format size.", path, "", "", line); break;
    case WAVE_BAD_FMT: fatal("Failed to read format chunk opening sound.", path, "", "", line); break;
    case WAVE_NOT_PCM: fatal("The sound file is not a PCM file!", "It must be!", "", path, line); break;
    case WAVE_NOT_22050:
        fatal("This sound is not saved at 22050 hz! WAVs must be saved at 22050 hz! Open this sound with any sound "
              "editing program and save it with a frequency of 22050 hz!",
              "On Linux, sox does it in one line: sox in.wav -r 22050 out.wav (or open it in Audacity, "
              "set the project rate to 22050 Hz and export it as WAV).",
              "Notify the designer of this ship that their sounds are not all saved at 22050 hz, like they must be!",
              path, line);
        break;
    case WAVE_NO_DATA: fatal("WAVE file has no data chunk.", path, "", "", line); break;
    case WAVE_NO_DATA_SIZE: fatal("Failed to read data size.", path, "", "", line); break;
    case WAVE_EMPTY_DATA: fatal("The sound-file data chunk has no data.", path, "", "", line); break;
    case WAVE_NO_MEMORY: fatal("Out of ret_chan_enmemory opening sound.", path, "", "", line); break;
    case WAVE_SHORT_DATA: fatal("Failed to read data chunk opening sound.", path, "", "", line); break;
    default: break;
    }
}

bool device_ready() { return mnw.sound_avail && PLAT_sound_is_open(); }

} // namespace

// [SECTION] WAVE files --------------------------------------------------------------

bool UTIL_find4(FILE* f, char c1, char c2, char c3, char c4)
{
    const char want[4] = {c1, c2, c3, c4};
    char win[4] = {0, 0, 0, 0};
    int have = 0;
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        win[0] = win[1];
        win[1] = win[2];
        win[2] = win[3];
        win[3] = (char)c;
        if (have < 4) have++;
        if (have == 4 && std::memcmp(win, want, 4) == 0) return true;
    }
    return false;
}

int SOUND_read_wave(const char* host_path, wave_sound* out)
{
    std::memset(&out->fmt, 0, sizeof out->fmt);
    out->data.clear();
    FILE* f = std::fopen(host_path, "rb");
    if (!f) return WAVE_CANNOT_OPEN;
    const int r = read_wave(f, out);
    std::fclose(f);
    if (r != WAVE_OK) out->data.clear();
    return r;
}

float SOUND_wave_seconds(const wave_sound& w)
{
    // Bytes per second from the frame layout, not the byte count alone:
    // a 16-bit file has two bytes per sample and lasts half as long as its
    // size in bytes over the rate would say.
    const int frame = w.fmt.channels * ((w.fmt.bits_per_sample + 7) / 8);
    if (frame <= 0 || w.fmt.sample_rate == 0) return 0.0f;
    return (float)((double)w.data.size() / ((double)w.fmt.sample_rate * frame));
}

// [SECTION] start-up and loading ------------------------------------------------------

int SOUND_init()
{
    std::memset(&snd, 0, sizeof snd);
    snd.snd_loops[SND_AVIONICS] = 1;
    snd.snd_loops[SND_THRUSTERS] = 1;
    snd.snd_loops[SND_CLICK] = 0;
    DEV_showinit("Will init sound.");
    DEV_showinit("Will create direct sound 8.");
    char why[200] = "";
    if (!PLAT_sound_open(why, sizeof why)) {
        // A machine without sound (a server, a muted laptop) still flies.
        if (xer.is_open()) xer << "Sound is off for this run: " << why << "\n";
        return 0;
    }
    DEV_showinit("Will set coop sound level.");
    PLAT_sound_set_mix_gain(SND_MIX_GAIN);
    return 1;
}

int check_snd_range(int snd_en)
{
    if (snd_en < 0 || snd_en >= SND_COUNT) {
        fatal("checkrange  sound  out of range hi!", "", "", "", __LINE__);
        return 0;
    }
    return 1;
}

int snd_to_cha(int snd_en)
{
    if (snd_en < 0 || snd_en >= SND_COUNT) {
        fatal("Bad sound enum to find a channel for!", "", "", "", __LINE__);
        return 0;
    }
    return snd_en;
}

void SOUND_fill_buffer(int snd_en, const char* /*unused*/, const char* file)
{
    if (!check_snd_range(snd_en) || !device_ready()) return;
    char path[IO_PATH_LEN];
    if (std::snprintf(path, sizeof path, "%s%s", snd_dir, file ? file : "") >= (int)sizeof path)
        path[sizeof path - 1] = 0;
    set_dir_chars(path);

    wave_sound w;
    const int r = SOUND_read_wave(path, &w);
    if (r != WAVE_OK) {
        alert_wave(r, path, __LINE__);
        return;
    }
    snd.buffer_inited[snd_en] = 0;
    snd.buffer_playing[snd_en] = 0;
    // The sound device takes mono or stereo in 8 or 16 bits, in whole frames;
    // anything else is the file's fault, and the alert says which file.
    char what[160] = "";
    const int frame = w.fmt.channels * ((w.fmt.bits_per_sample + 7) / 8);
    const int bytes = frame > 0 ? (int)(w.data.size() / frame * frame) : 0;
    if (w.fmt.channels != 1 && w.fmt.channels != 2)
        std::snprintf(what, sizeof what, "It has %d channels; a sound must be mono or stereo.", w.fmt.channels);
    else if (w.fmt.bits_per_sample != 8 && w.fmt.bits_per_sample != 16)
        std::snprintf(what, sizeof what, "It has %d bits per sample; a sound must have 8 or 16.",
                      w.fmt.bits_per_sample);
    else if (bytes <= 0)
        std::snprintf(what, sizeof what, "Its data holds %d bytes, less than one sample frame of %d bytes.",
                      (int)w.data.size(), frame);
    if (what[0]) {
        fatal("Direct Sound Buffer Creation Failed", path, what, "", __LINE__);
        return;
    }
    if (!PLAT_sound_load(snd_en, w.data.data(), bytes, w.fmt.channels, w.fmt.bits_per_sample, (int)w.fmt.sample_rate)) {
        fatal("Direct Sound Buffer Creation Failed", path, "The sound device refused its samples.", "", __LINE__);
        return;
    }
    snd.buffer_inited[snd_en] = 1;
    snd.sound_duration[snd_en] = SOUND_wave_seconds(w);
}

void SOUND_load_world_sounds()
{
    SOUND_fill_buffer(SND_AVIONICS, "", "avionics.wav");
    SOUND_fill_buffer(SND_THRUSTERS, "", "thrusters.wav");
    SOUND_fill_buffer(SND_CLICK, "", "click.wav");
}

// [SECTION] playing ---------------------------------------------------------------

void SOUND_frq_vol_units(float frq_rat, float vol_rat, int* hz, int* hdb)
{
    // Inside the cockpit with the headset on the sounds are muffled.
    if (mnw.headset_on && !ren.view_is_external) vol_rat *= 0.4f;
    // Full volume plays a sound at its recorded level: the files are made
    // so that everything the game plays at once peaks near -3 dBFS.
    const float v = fltlim(vol_rat * mnw.vol_rat, 0.0f, 100.0f);
    const float f = fltlim(frq_rat, 0.0f, 100.0f);
    *hdb = (int)fltlim((float)intround(-5000.0f + 5000.0f * std::sqrt(v)), -5000.0f, 0.0f);
    *hz = (int)fltlim((float)intround(f * (float)SND_RATE), 100.0f, 100000.0f);
}

void SND_set_on(int on) { mnw.sound_on = on; }

void SND_set_volume(float vol_rat) { mnw.vol_rat = vol_rat; }

int SOUND_set_frq_vol(int snd_en, float frq_rat, float vol_rat)
{
    if (!check_snd_range(snd_en)) return 0;
    if (!mnw.sound_on || !device_ready() || !snd.buffer_inited[snd_en] || !snd.buffer_playing[snd_en]) return 0;
    int hz = 0, hdb = 0;
    SOUND_frq_vol_units(frq_rat, vol_rat, &hz, &hdb);
    const float gain = std::pow(10.0f, (float)hdb / 2000.0f);
    const float pitch = (float)hz / (float)SND_RATE;
    return PLAT_sound_set_gain_pitch(snd_en, gain, pitch) ? 0 : 1;
}

int SOUND_play_buffer(int snd_en, float frq_rat, float vol_rat)
{
    if (!check_snd_range(snd_en)) return 0;
    if (!mnw.sound_on || !device_ready() || !snd.buffer_inited[snd_en]) return 0;
    if (snd.snd_loops[snd_en] && snd.buffer_playing[snd_en]) return 0;
    snd.buffer_playing[snd_en] = 1;
    if (!snd.snd_loops[snd_en]) {
        const int cha = snd_to_cha(snd_en);
        // A click while the last one still sounds is not restarted.
        if (mnw.REAL_time < snd.chan_expiration[cha]) return 0;
        snd.chan_expiration[cha] = mnw.REAL_time + snd.sound_duration[snd_en];
    }
    SOUND_set_frq_vol(snd_en, frq_rat, vol_rat);
    return PLAT_sound_play(snd_en, snd.snd_loops[snd_en] != 0) ? 0 : 1;
}

void SOUND_stop_buffer(int snd_en)
{
    if (!check_snd_range(snd_en) || !device_ready()) return;
    if (!snd.buffer_inited[snd_en]) return;
    PLAT_sound_stop(snd_en);
    snd.buffer_playing[snd_en] = 0;
}

void SOUND_start_stop(int play)
{
    if (play) {
        SOUND_play_buffer(SND_AVIONICS, 1.0f, 0.0f);
        SOUND_play_buffer(SND_THRUSTERS, 1.0f, 0.0f);
    } else {
        for (int s = 0; s < SND_COUNT; s++) SOUND_stop_buffer(s);
    }
}

float SOUND_thrust_ratio()
{
    float count = 0.0001f, sum = 0.0f;
    for (int e = 0; e < MAX_ENGINES; e++) {
        if (veh[0].engn_type[e] == ENGN_NONE) continue;
        const float rated = veh[0].engn_thrust[e];
        for (int k = 0; k < 3; k++) {
            if (!(std::fabs(veh[0].engn_diruse[e][k]) > 0.01f)) continue;
            count += 1.0f;
            // A design with no rated thrust adds nothing rather than a NaN.
            if (rated > 0.0f) sum += std::fabs(flt[0].engn_thrust[e][k]) / rated;
        }
    }
    const float r = std::sqrt(sum / count);
    return std::isfinite(r) ? r : 0.0f;
}

void SOUND_maintain()
{
    if (!mnw.sound_avail) return;
    // The ratio counts every engine direction, so main engines at full give
    // a ratio well below 1 on a ship with thrusters; the roar's level follows
    // its root, which reaches full loudness with the main engines.
    const float r = SOUND_thrust_ratio();
    SOUND_set_frq_vol(SND_THRUSTERS, r, std::sqrt(r));
    SOUND_set_frq_vol(SND_AVIONICS, 1.0f, 1.0f);
}

void SOUND_close()
{
    if (mnw.voice_avail) SPEECH_close();
    if (!mnw.sound_avail) return;
    PLAT_sound_close();
    std::memset(&snd, 0, sizeof snd);
}
