// JPEG through libjpeg, with our own source and destination managers over memory
// buffers and an error manager that returns here by longjmp instead of ending the
// program. Colour files decode to 24 bits, grey files to 8 bits with a grey ramp.
#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

#include "imagecontrol/engine/image_file.h"

namespace qz {

namespace {

// Progressive files may hold any number of scans; more than this is a damaged or
// hostile file, and stopping keeps the decoder from running for minutes.
constexpr int MaxScans = 256;

struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    EngineCode code;
    bool end_supplied = false;  // the file ended and an end marker was supplied
    bool data_short = false;    // a scan's coded data stopped before its pixels were complete
};

extern "C" void on_error_exit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    err->code = cinfo->err->msg_code == JERR_OUT_OF_MEMORY ? EngineCode::OutOfMemory : EngineCode::BadFile;
    longjmp(err->jump, 1);
}
// A file whose data has ended while its pixels are still missing is refused at once: what
// it promised beyond its data would only be decoded from nothing, at the cost of its size.
[[noreturn]] void refuse_short_file(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    err->code = EngineCode::BadFile;
    longjmp(err->jump, 1);
}

// Warnings (damaged data that the decoder can step over) stay silent; coded data that
// runs into a marker early is noted, and when that marker ends the file (its own end
// marker, or the one supplied at the end of its data) the file is refused there.
extern "C" void on_message(j_common_ptr cinfo, int level) {
    if (level == -1 && cinfo->err->msg_code == JWRN_HIT_MARKER) {
        auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
        err->data_short = true;
        const bool at_end =
            cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->unread_marker == JPEG_EOI;
        if (err->end_supplied || at_end) refuse_short_file(cinfo);
    }
}
extern "C" void on_output_message(j_common_ptr) {}

extern "C" void progress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor) {
        auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
        if (d->input_scan_number > MaxScans) {
            auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
            err->code = EngineCode::BadFile;
            longjmp(err->jump, 1);
        }
        // The end marker met by the coded data with more than the last row of blocks of
        // the scan still to come: the data is short (arithmetic coding decodes on from
        // nothing without a warning).
        if (d->unread_marker == JPEG_EOI && d->input_iMCU_row + 1 < d->total_iMCU_rows)
            refuse_short_file(cinfo);
    }
}

// Source manager over the whole file in memory. At the end of the data an end marker is
// supplied, so that a file missing only its end marker decodes whole; a file cut inside
// its coded data is still refused, as soon as its data is found short (see data_short).
constexpr JOCTET kEndMarker[2] = {0xFF, JPEG_EOI};
extern "C" void src_init(j_decompress_ptr) {}
extern "C" boolean src_fill(j_decompress_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    err->end_supplied = true;
    if (err->data_short) refuse_short_file(reinterpret_cast<j_common_ptr>(cinfo));
    cinfo->src->next_input_byte = kEndMarker;
    cinfo->src->bytes_in_buffer = sizeof kEndMarker;
    return TRUE;
}
extern "C" void src_skip(j_decompress_ptr cinfo, long n) {
    jpeg_source_mgr* src = cinfo->src;
    if (n <= 0) return;
    while (static_cast<size_t>(n) > src->bytes_in_buffer) {
        n -= static_cast<long>(src->bytes_in_buffer);
        src_fill(cinfo);
    }
    src->next_input_byte += n;
    src->bytes_in_buffer -= static_cast<size_t>(n);
}
extern "C" void src_term(j_decompress_ptr) {}

struct Decoder {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    jpeg_source_mgr src{};
    jpeg_progress_mgr prog{};
    bool created = false;
    ~Decoder() {
        if (created) jpeg_destroy_decompress(&cinfo);
    }
};

void setup_errors(jpeg_error_mgr* pub) {
    jpeg_std_error(pub);
    pub->error_exit = on_error_exit;
    pub->emit_message = on_message;
    pub->output_message = on_output_message;
}

// The decoding steps that may jump back; no object with a destructor lives here.
EngineCode run_decode(Decoder& d, std::span<const uint8_t> data, ZImage& img) {
    if (setjmp(d.err.jump)) return d.err.code;
    jpeg_create_decompress(&d.cinfo);
    d.created = true;
    d.src.init_source = src_init;
    d.src.fill_input_buffer = src_fill;
    d.src.skip_input_data = src_skip;
    d.src.resync_to_restart = jpeg_resync_to_restart;
    d.src.term_source = src_term;
    d.src.next_input_byte = data.data();
    d.src.bytes_in_buffer = data.size();
    d.cinfo.src = &d.src;
    d.prog.progress_monitor = progress;
    d.cinfo.progress = &d.prog;
    d.cinfo.mem->max_memory_to_use = static_cast<long>(engine_limits().max_bytes);
    jpeg_read_header(&d.cinfo, TRUE);

    const int32_t w = static_cast<int32_t>(d.cinfo.image_width),
                  h = static_cast<int32_t>(d.cinfo.image_height);
    if (w < 1 || h < 1 || w > engine_limits().max_side || h > engine_limits().max_side)
        return EngineCode::BadFile;
    if (!picture_size_allowed(w, h)) return EngineCode::OutOfMemory;
    // Every block of a Huffman-coded scan takes at least one bit: a file with fewer bits
    // than its smallest component has blocks cannot hold the picture it declares.
    if (!d.cinfo.arith_code) {
        uint64_t fewest = UINT64_MAX;
        for (int c = 0; c < d.cinfo.num_components; ++c)
            fewest = std::min<uint64_t>(fewest, uint64_t(d.cinfo.comp_info[c].width_in_blocks) *
                                                    d.cinfo.comp_info[c].height_in_blocks);
        if (uint64_t(data.size()) * 8 < fewest) return EngineCode::BadFile;
    }
    const bool grey = d.cinfo.num_components == 1;
    const bool cmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
    d.cinfo.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGR;
    d.cinfo.dct_method = JDCT_ISLOW;
    // The image is allocated by our own code; its failure comes back as an exception
    // only after libjpeg's state is complete again (it is between calls here).
    img.create(w, h, grey ? 8 : 24);
    if (grey)
        for (int i = 0; i < 256; ++i)
            img.color_table()[i] =
                DibColor{static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0};
    jpeg_start_decompress(&d.cinfo);

    if (!cmyk) {
        JSAMPROW rows[16];
        while (d.cinfo.output_scanline < d.cinfo.output_height) {
            const int32_t y0 = static_cast<int32_t>(d.cinfo.output_scanline);
            const int n =
                static_cast<int>(std::min<JDIMENSION>(16, d.cinfo.output_height - d.cinfo.output_scanline));
            for (int i = 0; i < n; ++i) rows[i] = img.row(y0 + i);
            jpeg_read_scanlines(&d.cinfo, rows, static_cast<JDIMENSION>(n));
        }
    } else {
        // CMYK as written by print programs (inverted): colour = 255 - ink, darkened by black.
        JSAMPLE* line = static_cast<JSAMPLE*>((*d.cinfo.mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(&d.cinfo), JPOOL_IMAGE, static_cast<size_t>(w) * 4));
        const bool inverted = d.cinfo.saw_Adobe_marker;
        while (d.cinfo.output_scanline < d.cinfo.output_height) {
            const int32_t y = static_cast<int32_t>(d.cinfo.output_scanline);
            JSAMPROW row = line;
            jpeg_read_scanlines(&d.cinfo, &row, 1);
            uint8_t* out = img.row(y);
            for (int32_t x = 0; x < w; ++x) {
                int c = line[4 * x], m = line[4 * x + 1], yy = line[4 * x + 2], k = line[4 * x + 3];
                if (!inverted) c = 255 - c, m = 255 - m, yy = 255 - yy, k = 255 - k;
                out[3 * x] = static_cast<uint8_t>(yy * k / 255);
                out[3 * x + 1] = static_cast<uint8_t>(m * k / 255);
                out[3 * x + 2] = static_cast<uint8_t>(c * k / 255);
            }
        }
    }
    jpeg_finish_decompress(&d.cinfo);
    if (d.err.end_supplied && d.err.data_short) return EngineCode::BadFile;
    return EngineCode::Ok;
}

// Destination manager: a growing buffer.
struct Encoder {
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    jpeg_destination_mgr dest{};
    std::vector<uint8_t> out;
    bool created = false;
    ~Encoder() {
        if (created) jpeg_destroy_compress(&cinfo);
    }
};

constexpr size_t Chunk = 65536;
Encoder* encoder_of(j_compress_ptr c) {
    return static_cast<Encoder*>(c->client_data);
}
extern "C" void dest_init(j_compress_ptr c) {
    Encoder* e = encoder_of(c);
    e->out.resize(Chunk);
    e->dest.next_output_byte = e->out.data();
    e->dest.free_in_buffer = e->out.size();
}
extern "C" boolean dest_empty(j_compress_ptr c) {
    Encoder* e = encoder_of(c);
    const size_t used = e->out.size();
    e->out.resize(used + Chunk);
    e->dest.next_output_byte = e->out.data() + used;
    e->dest.free_in_buffer = Chunk;
    return TRUE;
}
extern "C" void dest_term(j_compress_ptr c) {
    Encoder* e = encoder_of(c);
    e->out.resize(e->out.size() - e->dest.free_in_buffer);
}

EngineCode run_encode(Encoder& e, const ZImage& image, int quality, std::vector<uint8_t>& line) {
    if (setjmp(e.err.jump)) return e.err.code;
    jpeg_create_compress(&e.cinfo);
    e.created = true;
    e.cinfo.client_data = &e;
    e.dest.init_destination = dest_init;
    e.dest.empty_output_buffer = dest_empty;
    e.dest.term_destination = dest_term;
    e.cinfo.dest = &e.dest;
    e.cinfo.image_width = static_cast<JDIMENSION>(image.width());
    e.cinfo.image_height = static_cast<JDIMENSION>(image.height());
    e.cinfo.input_components = 3;
    e.cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&e.cinfo);
    jpeg_set_quality(&e.cinfo, quality, TRUE);
    jpeg_start_compress(&e.cinfo, TRUE);
    while (e.cinfo.next_scanline < e.cinfo.image_height) {
        const int32_t y = static_cast<int32_t>(e.cinfo.next_scanline);
        JSAMPROW row;
        if (image.bits() == 24) {
            row = const_cast<uint8_t*>(image.row(y));
        } else {
            for (int32_t x = 0; x < image.width(); ++x) {
                const COLORREF c = image.pixel_color(x, y);
                line[3 * x] = static_cast<uint8_t>(GetBValue(c));
                line[3 * x + 1] = static_cast<uint8_t>(GetGValue(c));
                line[3 * x + 2] = static_cast<uint8_t>(GetRValue(c));
            }
            row = line.data();
        }
        jpeg_write_scanlines(&e.cinfo, &row, 1);
    }
    jpeg_finish_compress(&e.cinfo);
    return EngineCode::Ok;
}

}  // namespace

ZImage decode_jpeg(std::span<const uint8_t> data) {
    Decoder d;
    setup_errors(&d.err.pub);
    d.cinfo.err = &d.err.pub;
    ZImage img;
    const EngineCode code = run_decode(d, data, img);
    if (code != EngineCode::Ok) fail(code);
    return img;
}

std::vector<uint8_t> encode_jpeg(const ZImage& image, int quality) {
    if (image.is_empty()) fail(EngineCode::NoImage);
    Encoder e;
    setup_errors(&e.err.pub);
    e.cinfo.err = &e.err.pub;
    std::vector<uint8_t> line(static_cast<size_t>(image.width()) * 3);
    const EngineCode code = run_encode(e, image, quality, line);
    if (code != EngineCode::Ok) fail(code == EngineCode::BadFile ? EngineCode::WriteFailed : code);
    return std::move(e.out);
}

}  // namespace qz
