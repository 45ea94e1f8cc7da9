// plat_movie.cpp -- movie files over FFmpeg: MJPEG frames in a QuickTime container at 1/600 s
#include "platform/plat_movie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cerrno>
#include <cstdio>
#include <string>

struct plat_movie {
    AVFormatContext* oc = nullptr;
    AVStream* st = nullptr;
    AVCodecContext* enc = nullptr;
    SwsContext* sws = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* pkt = nullptr;
    int width = 0, height = 0;
    int64_t next_pts = 0;
    bool header_written = false;
    bool file_begun = false;   // the file was opened by us, so a failed start removes it
    std::string path;
};

namespace {

// The JPEG quantiser for the codec's "normal" quality: small files that
// still read well when the player steps through them.
constexpr int NORMAL_QSCALE = 4;

void quiet_library()
{
    static bool done = false;
    if (!done) av_log_set_level(AV_LOG_ERROR);
    done = true;
}

void free_movie(plat_movie* m)
{
    if (!m) return;
    if (m->oc && m->oc->pb) avio_closep(&m->oc->pb);
    avformat_free_context(m->oc);
    avcodec_free_context(&m->enc);
    sws_freeContext(m->sws);
    av_frame_free(&m->frame);
    av_packet_free(&m->pkt);
    delete m;
}

plat_movie* fail(plat_movie* m, int* step, int* err, int s, int e)
{
    *step = s;
    *err = e;
    const bool begun = m && m->file_begun;
    const std::string path = m ? m->path : std::string();
    free_movie(m);
    // A start that failed half-way (a full disk) leaves no headless file.
    if (begun) std::remove(path.c_str());
    return nullptr;
}

} // namespace

bool PLAT_movie_available()
{
    quiet_library();
    return avcodec_find_encoder(AV_CODEC_ID_MJPEG) && av_guess_format("mov", nullptr, nullptr);
}

plat_movie* PLAT_movie_create(const char* path, int width, int height, int* step, int* err)
{
    quiet_library();
    *step = PLAT_MOVIE_OK;
    *err = 0;
    plat_movie* m = new plat_movie;
    m->width = width;
    m->height = height;
    m->path = path;

    int r = avformat_alloc_output_context2(&m->oc, nullptr, "mov", path);
    if (r < 0 || !m->oc) return fail(m, step, err, PLAT_MOVIE_TRACK, r);
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (!codec) return fail(m, step, err, PLAT_MOVIE_CODEC, AVERROR_ENCODER_NOT_FOUND);

    m->enc = avcodec_alloc_context3(codec);
    m->enc->width = width;
    m->enc->height = height;
    m->enc->time_base = AVRational{1, PLAT_MOVIE_TIMESCALE};
    m->enc->pix_fmt = AV_PIX_FMT_YUV420P;
    m->enc->color_range = AVCOL_RANGE_JPEG;   // JPEG's own full-range YUV
    m->enc->flags |= AV_CODEC_FLAG_QSCALE;
    m->enc->global_quality = FF_QP2LAMBDA * NORMAL_QSCALE;
    if (m->oc->oformat->flags & AVFMT_GLOBALHEADER) m->enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    r = avcodec_open2(m->enc, codec, nullptr);
    if (r < 0) return fail(m, step, err, PLAT_MOVIE_CODEC, r);

    m->st = avformat_new_stream(m->oc, nullptr);
    if (!m->st) return fail(m, step, err, PLAT_MOVIE_TRACK, AVERROR(ENOMEM));
    m->st->time_base = AVRational{1, PLAT_MOVIE_TIMESCALE};
    r = avcodec_parameters_from_context(m->st->codecpar, m->enc);
    if (r < 0) return fail(m, step, err, PLAT_MOVIE_TRACK, r);

    r = avio_open(&m->oc->pb, path, AVIO_FLAG_WRITE);
    if (r < 0) return fail(m, step, err, PLAT_MOVIE_FILE, r);
    m->file_begun = true;
    // The container would otherwise pick a finer clock of its own; the
    // track keeps the 1/600 s the sample durations are counted in.
    AVDictionary* opts = nullptr;
    av_dict_set_int(&opts, "video_track_timescale", PLAT_MOVIE_TIMESCALE, 0);
    r = avformat_write_header(m->oc, &opts);
    av_dict_free(&opts);
    if (r < 0) return fail(m, step, err, PLAT_MOVIE_TRACK, r);
    m->header_written = true;

    m->sws = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                            nullptr, nullptr, nullptr);
    m->frame = av_frame_alloc();
    m->pkt = av_packet_alloc();
    if (!m->sws || !m->frame || !m->pkt) return fail(m, step, err, PLAT_MOVIE_CODEC, AVERROR(ENOMEM));
    // Full-range output to match the JPEG colour range.
    const int* coefs = sws_getCoefficients(SWS_CS_ITU601);
    sws_setColorspaceDetails(m->sws, coefs, 1, coefs, 1, 0, 1 << 16, 1 << 16);
    m->frame->format = AV_PIX_FMT_YUV420P;
    m->frame->width = width;
    m->frame->height = height;
    m->frame->color_range = AVCOL_RANGE_JPEG;
    r = av_frame_get_buffer(m->frame, 0);
    if (r < 0) return fail(m, step, err, PLAT_MOVIE_CODEC, r);
    return m;
}

bool PLAT_movie_add(plat_movie* m, const unsigned char* rgba, int duration, int* step, int* err)
{
    *step = PLAT_MOVIE_OK;
    *err = 0;
    int r = av_frame_make_writable(m->frame);
    if (r < 0) {
        *step = PLAT_MOVIE_COMPRESS;
        *err = r;
        return false;
    }
    // OpenGL hands rows bottom first; a negative stride turns the picture upright.
    const int row = m->width * 4;
    const uint8_t* src[1] = {rgba + (size_t)(m->height - 1) * row};
    const int src_stride[1] = {-row};
    sws_scale(m->sws, src, src_stride, 0, m->height, m->frame->data, m->frame->linesize);
    m->frame->pts = m->next_pts;

    r = avcodec_send_frame(m->enc, m->frame);
    if (r < 0) {
        *step = PLAT_MOVIE_COMPRESS;
        *err = r;
        return false;
    }
    // JPEG frames stand alone: each frame in gives exactly one packet out.
    while ((r = avcodec_receive_packet(m->enc, m->pkt)) == 0) {
        m->pkt->pts = m->pkt->dts = m->next_pts;
        m->pkt->duration = duration;
        m->pkt->stream_index = m->st->index;
        av_packet_rescale_ts(m->pkt, m->enc->time_base, m->st->time_base);
        const int w = av_interleaved_write_frame(m->oc, m->pkt);
        av_packet_unref(m->pkt);
        if (w < 0) {
            *step = PLAT_MOVIE_SAMPLE;
            *err = w;
            return false;
        }
    }
    if (r != AVERROR(EAGAIN) && r != AVERROR_EOF) {
        *step = PLAT_MOVIE_COMPRESS;
        *err = r;
        return false;
    }
    m->next_pts += duration;
    return true;
}

bool PLAT_movie_finish(plat_movie* m, int* err)
{
    *err = 0;
    if (!m) return false;
    int r = 0;
    if (m->header_written) r = av_write_trailer(m->oc);
    if (r >= 0 && m->oc->pb) r = avio_closep(&m->oc->pb);
    *err = r;
    free_movie(m);
    return r >= 0;
}

bool PLAT_movie_playable(const char* path, int* frames)
{
    quiet_library();
    *frames = 0;
    AVFormatContext* ic = nullptr;
    if (avformat_open_input(&ic, path, nullptr, nullptr) < 0) return false;
    bool ok = avformat_find_stream_info(ic, nullptr) >= 0 && ic->nb_streams == 1;
    AVPacket* pkt = av_packet_alloc();
    int r = 0;
    // Every frame the index promises must be in the file whole: a take
    // whose last writes failed may have an index but not the data.
    while (ok && pkt && (r = av_read_frame(ic, pkt)) >= 0) {
        if (pkt->flags & AV_PKT_FLAG_CORRUPT) ok = false;
        else (*frames)++;
        av_packet_unref(pkt);
    }
    if (ok && r != AVERROR_EOF) ok = false;
    av_packet_free(&pkt);
    avformat_close_input(&ic);
    return ok && *frames > 0;
}

int PLAT_movie_errno(int err)
{
    // FFmpeg hands system errors on as their negated numbers; its own
    // errors are tags far outside that range.
    return err < 0 && err > -4096 ? -err : 0;
}

void PLAT_movie_error_text(int err, char* out, int dim)
{
    if (dim <= 0) return;
    if (av_strerror(err, out, (size_t)dim) < 0) std::snprintf(out, (size_t)dim, "error %d", err);
}
