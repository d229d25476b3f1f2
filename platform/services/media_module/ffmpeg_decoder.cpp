// FFmpeg side of the media core, built as the module libplatform_media.so: demuxing,
// decoding, scaling to BGRA and resampling to 44.1 kHz stereo S16. Video and sound each
// read the file through a demuxer of their own, so seeking one never disturbs the other.
#include <algorithm>
#include <exception>
#include <mutex>
#include <string>

#include "platform/services/media.h"
#include "platform/services/media_module.h"
#include "platform/services/media_module/midi_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace services {
namespace {

constexpr int kMaxDimension = 8192;
constexpr int kMaxBadPackets = 64;
constexpr int kAudioRate = MediaDecoder::kAudioRate;
constexpr int kAudioChannels = MediaDecoder::kAudioChannels;

void quiet_ffmpeg() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

std::string av_error_text(int err) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, buf, sizeof buf);
    return buf;
}

// One demuxer and decoder for one stream of the file.
struct StreamReader {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int index = -1;
    AVRational time_base{1, 1000};
    int64_t start_pts = 0;
    bool input_ended = false;    // no more packets
    bool decoder_ended = false;  // drained

    ~StreamReader() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        if (fmt) avformat_close_input(&fmt);
    }

    // Opens the file and the best stream of `type`. error: what failed.
    MediaResult open(const std::string& path, AVMediaType type) {
        MediaResult r;
        int err = avformat_open_input(&fmt, path.c_str(), nullptr, nullptr);
        if (err < 0) {
            fmt = nullptr;
            r.error = MediaError::NotMedia;
            r.message = "not a sound or video file (" + av_error_text(err) + ")";
            return r;
        }
        err = avformat_find_stream_info(fmt, nullptr);
        if (err < 0) {
            r.error = MediaError::Corrupt;
            r.message = "damaged file (" + av_error_text(err) + ")";
            return r;
        }
        const AVCodec* decoder = nullptr;
        index = av_find_best_stream(fmt, type, -1, -1, &decoder, 0);
        if (index == AVERROR_STREAM_NOT_FOUND) {
            r.error = MediaError::NotMedia;
            r.message = "no stream";
            return r;
        }
        if (index < 0 || !decoder) {
            r.error = MediaError::UnknownCodec;
            r.message = "the file's codec is not known";
            return r;
        }
        AVStream* st = fmt->streams[index];
        if (type == AVMEDIA_TYPE_VIDEO &&
            (st->codecpar->width <= 0 || st->codecpar->height <= 0 || st->codecpar->width > kMaxDimension ||
             st->codecpar->height > kMaxDimension)) {
            r.error = MediaError::Corrupt;
            r.message = "impossible picture size";
            return r;
        }
        codec = avcodec_alloc_context3(decoder);
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        if (!codec || !packet || !frame || avcodec_parameters_to_context(codec, st->codecpar) < 0) {
            r.error = MediaError::Corrupt;
            r.message = "cannot set up the decoder";
            return r;
        }
        codec->thread_count = 1;
        err = avcodec_open2(codec, decoder, nullptr);
        if (err < 0) {
            r.error = MediaError::UnknownCodec;
            r.message = "cannot open the decoder (" + av_error_text(err) + ")";
            return r;
        }
        for (unsigned i = 0; i < fmt->nb_streams; ++i) {
            if (static_cast<int>(i) != index) fmt->streams[i]->discard = AVDISCARD_ALL;
        }
        time_base = st->time_base;
        start_pts = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
        return r;
    }

    int64_t duration_ms() const {
        AVStream* st = fmt->streams[index];
        if (st->duration != AV_NOPTS_VALUE && st->duration > 0) {
            return av_rescale_q(st->duration, st->time_base, AVRational{1, 1000});
        }
        if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0) return fmt->duration / 1000;
        return 0;
    }

    int64_t frame_ms(const AVFrame* f) const {
        int64_t pts = f->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) pts = f->pts;
        if (pts == AV_NOPTS_VALUE) return -1;
        return av_rescale_q(pts - start_pts, time_base, AVRational{1, 1000});
    }

    bool seek(int64_t ms) {
        int64_t ts = av_rescale_q(ms, AVRational{1, 1000}, time_base) + start_pts;
        int err = av_seek_frame(fmt, index, ts, AVSEEK_FLAG_BACKWARD);
        if (err < 0) err = av_seek_frame(fmt, index, ts, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
        avcodec_flush_buffers(codec);
        input_ended = false;
        decoder_ended = false;
        return err >= 0;
    }

    // The next decoded frame into `frame`; false at the end or when the data is too bad.
    bool next_frame() {
        int bad = 0;
        while (!decoder_ended) {
            int err = avcodec_receive_frame(codec, frame);
            if (err == 0) return true;
            if (err == AVERROR_EOF) {
                decoder_ended = true;
                break;
            }
            if (err != AVERROR(EAGAIN)) {
                if (++bad > kMaxBadPackets) return false;
            }
            if (input_ended) {
                // Drained already and still nothing: the end.
                decoder_ended = true;
                break;
            }
            err = av_read_frame(fmt, packet);
            if (err < 0) {
                input_ended = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == index) {
                int sent = avcodec_send_packet(codec, packet);
                if (sent < 0 && sent != AVERROR(EAGAIN) && ++bad > kMaxBadPackets) {
                    av_packet_unref(packet);
                    return false;
                }
            }
            av_packet_unref(packet);
        }
        return false;
    }
};

struct Video {
    StreamReader reader;
    SwsContext* sws = nullptr;
    AVFrame* best = nullptr;     // the frame chosen for the asked position
    AVFrame* pending = nullptr;  // a frame decoded past the asked position, kept for later
    bool has_pending = false;
    int64_t best_ms = -1;  // time of `best`, -1 when none
    int64_t last_asked = -1;
    bool at_end = false;

    ~Video() {
        sws_freeContext(sws);
        av_frame_free(&best);
        av_frame_free(&pending);
    }

    bool convert(const AVFrame* f, int64_t ms, VideoFrame& out) {
        const int w = reader.codec->width, h = reader.codec->height;
        if (f->width != w || f->height != h) return false;
        sws = sws_getCachedContext(sws, w, h, static_cast<AVPixelFormat>(f->format), w, h, AV_PIX_FMT_BGRA,
                                   SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws) return false;
        out.width = w;
        out.height = h;
        out.stride = w * 4;
        out.pixels.resize(static_cast<size_t>(out.stride) * h);
        uint8_t* dst[4] = {out.pixels.data(), nullptr, nullptr, nullptr};
        int dst_stride[4] = {out.stride, 0, 0, 0};
        if (sws_scale(sws, f->data, f->linesize, 0, h, dst, dst_stride) != h) return false;
        out.position_ms = ms;
        return true;
    }

    // Decodes forward until the frame after `ms`; `best` ends as the frame shown at `ms`.
    void decode_to(int64_t ms) {
        while (true) {
            if (!has_pending) {
                if (!reader.next_frame()) {
                    at_end = true;
                    return;
                }
                av_frame_unref(pending);
                av_frame_move_ref(pending, reader.frame);
                has_pending = true;
            }
            int64_t t = reader.frame_ms(pending);
            if (t < 0) t = best_ms < 0 ? 0 : best_ms + 1;
            if (best_ms >= 0 && t > ms) return;  // shown later; keep it pending
            av_frame_unref(best);
            av_frame_move_ref(best, pending);
            has_pending = false;
            best_ms = t;
            if (t >= ms) return;
        }
    }

    bool frame_at(int64_t ms, VideoFrame& out) {
        if (ms < 0) ms = 0;
        const bool forward = best_ms >= 0 && ms >= best_ms && (ms - best_ms) < 2000;
        if (!forward) {
            reader.seek(ms);
            av_frame_unref(best);
            has_pending = false;
            best_ms = -1;
            at_end = false;
        }
        if (!at_end || has_pending) decode_to(ms);
        last_asked = ms;
        if (best_ms < 0) return false;
        if (out.position_ms == best_ms && !out.empty()) return true;
        return convert(best, best_ms, out);
    }
};

struct Audio {
    StreamReader reader;
    SwrContext* swr = nullptr;
    std::vector<int16_t> ready;  // converted samples not handed out yet
    size_t ready_pos = 0;
    int64_t skip_until_ms = -1;  // after a seek: samples before this are dropped

    ~Audio() { swr_free(&swr); }

    bool setup() {
        AVChannelLayout in_layout;
        if (reader.codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC ||
            reader.codec->ch_layout.nb_channels == 0) {
            av_channel_layout_default(&in_layout, std::max(1, reader.codec->ch_layout.nb_channels));
        } else if (av_channel_layout_copy(&in_layout, &reader.codec->ch_layout) < 0) {
            return false;
        }
        AVChannelLayout out_layout;
        av_channel_layout_default(&out_layout, kAudioChannels);
        int err = swr_alloc_set_opts2(&swr, &out_layout, AV_SAMPLE_FMT_S16, kAudioRate, &in_layout,
                                      reader.codec->sample_fmt, reader.codec->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&in_layout);
        av_channel_layout_uninit(&out_layout);
        if (err < 0 || reader.codec->sample_rate <= 0) return false;
        // A mono sound plays at its recorded level on both sides.
        if (reader.codec->ch_layout.nb_channels == 1) {
            const double both[2] = {1.0, 1.0};
            swr_set_matrix(swr, both, 1);
        }
        return swr_init(swr) >= 0;
    }

    // Converts one more decoded frame into `ready`; false at the end.
    bool decode_more() {
        if (!reader.next_frame()) return false;
        AVFrame* f = reader.frame;
        const int out_max = swr_get_out_samples(swr, f->nb_samples);
        if (out_max <= 0) return true;
        std::vector<int16_t> buf(static_cast<size_t>(out_max) * kAudioChannels);
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(buf.data())};
        int got =
            swr_convert(swr, out, out_max, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
        if (got < 0) return true;
        size_t first = 0;
        if (skip_until_ms >= 0) {
            const int64_t t = reader.frame_ms(f);
            if (t >= 0 && t < skip_until_ms) {
                first = static_cast<size_t>(std::min<int64_t>(got, (skip_until_ms - t) * kAudioRate / 1000));
            }
            skip_until_ms = -1;
        }
        if (ready_pos > 0) {
            ready.erase(ready.begin(), ready.begin() + static_cast<std::ptrdiff_t>(ready_pos));
            ready_pos = 0;
        }
        ready.insert(ready.end(), buf.begin() + static_cast<std::ptrdiff_t>(first * kAudioChannels),
                     buf.begin() + static_cast<std::ptrdiff_t>(got) * kAudioChannels);
        return true;
    }
};

class FfmpegDecoder final : public MediaDecoder {
  public:
    static std::unique_ptr<FfmpegDecoder> open(const std::string& path, MediaResult& r);

    int64_t duration_ms() const override { return duration_ms_; }
    bool has_video() const override { return video_ != nullptr; }
    bool has_audio() const override { return audio_ != nullptr; }
    int width() const override { return video_ ? video_->reader.codec->width : 0; }
    int height() const override { return video_ ? video_->reader.codec->height : 0; }
    bool video_frame_at(int64_t ms, VideoFrame& out) override { return video_ && video_->frame_at(ms, out); }
    bool seek_audio(int64_t ms) override;
    size_t read_audio(std::vector<int16_t>& out, size_t max_frames) override;

  private:
    std::unique_ptr<Video> video_;
    std::unique_ptr<Audio> audio_;
    int64_t duration_ms_ = 0;
};

std::unique_ptr<FfmpegDecoder> FfmpegDecoder::open(const std::string& path, MediaResult& r) {
    quiet_ffmpeg();
    r = {};
    auto d = std::make_unique<FfmpegDecoder>();
    auto video = std::make_unique<Video>();
    MediaResult vr = video->reader.open(path, AVMEDIA_TYPE_VIDEO);
    if (vr.error == MediaError::NotMedia && vr.message != "no stream") {
        r = vr;  // not a media file at all
        return nullptr;
    }
    auto audio = std::make_unique<Audio>();
    MediaResult ar = audio->reader.open(path, AVMEDIA_TYPE_AUDIO);
    if (vr.ok()) {
        video->best = av_frame_alloc();
        video->pending = av_frame_alloc();
        VideoFrame probe;
        if (!video->best || !video->pending || !video->frame_at(0, probe)) {
            r.error = MediaError::Corrupt;
            r.message = "the video cannot be decoded";
            return nullptr;
        }
        d->duration_ms_ = video->reader.duration_ms();
        d->video_ = std::move(video);
    }
    if (ar.ok()) {
        if (!audio->setup()) {
            ar.error = MediaError::UnknownCodec;
            ar.message = "the sound's format cannot be converted";
        } else if (!audio->decode_more()) {
            ar.error = MediaError::Corrupt;
            ar.message = "the sound cannot be decoded";
        } else {
            d->duration_ms_ = std::max(d->duration_ms_, audio->reader.duration_ms());
            d->audio_ = std::move(audio);
        }
    }
    if (!d->video_ && !d->audio_) {
        // Neither stream plays: report what was wrong with the one the file has.
        const MediaResult& why = (vr.message == "no stream") ? ar : vr;
        r.error = why.error == MediaError::None ? MediaError::Corrupt : why.error;
        r.message = why.message.empty() ? "nothing in the file can be played" : why.message;
        if (vr.message == "no stream" && ar.message == "no stream") r.error = MediaError::NotMedia;
        return nullptr;
    }
    return d;
}

bool FfmpegDecoder::seek_audio(int64_t ms) {
    if (!audio_) return false;
    if (ms < 0) ms = 0;
    audio_->reader.seek(ms);
    swr_free(&audio_->swr);
    audio_->ready.clear();
    audio_->ready_pos = 0;
    audio_->skip_until_ms = ms;
    return audio_->setup();
}

size_t FfmpegDecoder::read_audio(std::vector<int16_t>& out, size_t max_frames) {
    if (!audio_) return 0;
    Audio& a = *audio_;
    size_t given = 0;
    while (given < max_frames) {
        size_t avail = (a.ready.size() - a.ready_pos) / kAudioChannels;
        if (avail == 0) {
            if (!a.decode_more()) break;
            continue;
        }
        size_t take = std::min(avail, max_frames - given);
        auto from = a.ready.begin() + static_cast<std::ptrdiff_t>(a.ready_pos);
        out.insert(out.end(), from, from + static_cast<std::ptrdiff_t>(take * kAudioChannels));
        a.ready_pos += take * kAudioChannels;
        given += take;
    }
    return given;
}

}  // namespace
}  // namespace services

// The module's entry point (see media_module.h). Nothing escapes it as an exception.
extern "C" __attribute__((visibility("default"))) services::MediaDecoder* tolvar_media_open_decoder_v1(
    const char* path, services::MediaResult* result) {
    using namespace services;
    MediaResult local;
    MediaResult& r = result ? *result : local;
    try {
        const std::string file = path ? path : "";
        if (is_midi_file(file)) return open_midi_decoder(file, r).release();
        return FfmpegDecoder::open(file, r).release();
    } catch (const std::exception& e) {
        r.error = MediaError::Corrupt;
        r.message = std::string("the file cannot be opened (") + e.what() + ")";
    }
    return nullptr;
}
