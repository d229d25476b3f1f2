#include "media.h"

#include <cmath>
#include <map>
#include <stdexcept>

#include "bytes.h"

namespace bookc {
namespace {

// Appends a chunk with its id, size and even padding.
void chunk(std::string& s, const char* id, const std::string& body) {
    s.append(id, 4);
    put32(s, static_cast<uint32_t>(body.size()));
    s += body;
    if (body.size() % 2) s += '\0';
}

std::string list(const char* type, const std::string& body) {
    std::string s(type, 4);
    s += body;
    return s;
}

std::string dib_frame(const Image& img) {
    int stride = (img.width() * 3 + 3) & ~3;
    std::string s;
    s.reserve(static_cast<size_t>(stride) * img.height());
    for (int y = img.height() - 1; y >= 0; --y) {
        size_t start = s.size();
        for (int x = 0; x < img.width(); ++x) {
            Rgb c = img.at(x, y);
            s += static_cast<char>(c.b);
            s += static_cast<char>(c.g);
            s += static_cast<char>(c.r);
        }
        s.resize(start + stride, '\0');
    }
    return s;
}

}  // namespace

double note_frequency(const std::string& name) {
    if (name.empty() || name == "R" || name == "r") return 0.0;
    static const std::map<char, int> kSemis = {{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4},
                                               {'G', -2}, {'A', 0},  {'B', 2}};
    auto it = kSemis.find(static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))));
    if (it == kSemis.end()) throw std::runtime_error("bad note name: " + name);
    int semi = it->second;
    size_t i = 1;
    if (i < name.size() && name[i] == '#') {
        ++semi;
        ++i;
    } else if (i < name.size() && name[i] == 'b') {
        --semi;
        ++i;
    }
    if (i >= name.size()) throw std::runtime_error("bad note name: " + name);
    int octave = std::stoi(name.substr(i));
    return 440.0 * std::pow(2.0, (semi + 12 * (octave - 4)) / 12.0);
}

std::vector<int16_t> render_tones(const std::vector<Note>& notes, int rate) {
    std::vector<int16_t> out;
    for (const Note& n : notes) {
        int count = rate * n.milliseconds / 1000;
        int attack = std::max(1, rate / 200), release = std::max(1, rate / 50);
        for (int i = 0; i < count; ++i) {
            double env = std::min({1.0, double(i) / attack, double(count - i) / release});
            double t = double(i) / rate;
            double v =
                n.frequency > 0
                    ? (std::sin(2 * M_PI * n.frequency * t) + 0.3 * std::sin(4 * M_PI * n.frequency * t)) /
                          1.3
                    : 0.0;
            out.push_back(static_cast<int16_t>(std::lround(v * env * 0.6 * 32767)));
        }
    }
    return out;
}

std::string encode_wav(const std::vector<int16_t>& samples, int rate, int channels) {
    std::string fmt;
    put16(fmt, 1);  // PCM
    put16(fmt, static_cast<uint16_t>(channels));
    put32(fmt, static_cast<uint32_t>(rate));
    put32(fmt, static_cast<uint32_t>(rate * channels * 2));
    put16(fmt, static_cast<uint16_t>(channels * 2));
    put16(fmt, 16);
    std::string data;
    data.reserve(samples.size() * 2);
    for (int16_t v : samples) put16(data, static_cast<uint16_t>(v));
    std::string body = "WAVE";
    chunk(body, "fmt ", fmt);
    chunk(body, "data", data);
    std::string file;
    chunk(file, "RIFF", body);
    return file;
}

std::string encode_avi(int width, int height, int fps, int count, AviCodec codec,
                       const std::function<Image(int)>& frame) {
    const bool mjpeg = codec == AviCodec::Mjpeg;
    const char* frame_id = mjpeg ? "00dc" : "00db";
    std::string movi = "movi";
    std::string index;
    uint32_t largest = 0;
    for (int i = 0; i < count; ++i) {
        Image img = frame(i);
        if (img.width() != width || img.height() != height)
            throw std::runtime_error("video frame of the wrong size");
        std::string data = mjpeg ? encode_jpeg(img, 80) : dib_frame(img);
        index.append(frame_id, 4);
        put32(index, 0x10);                                // AVIIF_KEYFRAME
        put32(index, static_cast<uint32_t>(movi.size()));  // offset from the "movi" type
        put32(index, static_cast<uint32_t>(data.size()));
        largest = std::max<uint32_t>(largest, static_cast<uint32_t>(data.size()));
        chunk(movi, frame_id, data);
    }

    std::string avih;
    put32(avih, static_cast<uint32_t>(1000000 / fps));
    put32(avih, largest * static_cast<uint32_t>(fps));
    put32(avih, 0);
    put32(avih, 0x10);  // AVIF_HASINDEX
    put32(avih, static_cast<uint32_t>(count));
    put32(avih, 0);
    put32(avih, 1);
    put32(avih, largest + 8);
    put32(avih, static_cast<uint32_t>(width));
    put32(avih, static_cast<uint32_t>(height));
    for (int i = 0; i < 4; ++i) put32(avih, 0);

    std::string strh = "vids";
    strh += mjpeg ? "MJPG" : std::string("\0\0\0\0", 4);
    put32(strh, 0);
    put16(strh, 0);
    put16(strh, 0);
    put32(strh, 0);
    put32(strh, 1);
    put32(strh, static_cast<uint32_t>(fps));
    put32(strh, 0);
    put32(strh, static_cast<uint32_t>(count));
    put32(strh, largest + 8);
    put32(strh, 0xFFFFFFFF);
    put32(strh, 0);
    put16(strh, 0);
    put16(strh, 0);
    put16(strh, static_cast<uint16_t>(width));
    put16(strh, static_cast<uint16_t>(height));

    std::string strf;
    put32(strf, 40);
    put32(strf, static_cast<uint32_t>(width));
    put32(strf, static_cast<uint32_t>(height));
    put16(strf, 1);
    put16(strf, 24);
    if (mjpeg)
        strf += "MJPG";
    else
        put32(strf, 0);
    put32(strf, static_cast<uint32_t>(mjpeg ? width * height * 3 : ((width * 3 + 3) & ~3) * height));
    put32(strf, 0);
    put32(strf, 0);
    put32(strf, 0);
    put32(strf, 0);

    std::string strl_body;
    chunk(strl_body, "strh", strh);
    chunk(strl_body, "strf", strf);
    std::string hdrl_body;
    chunk(hdrl_body, "avih", avih);
    chunk(hdrl_body, "LIST", list("strl", strl_body));

    std::string body = "AVI ";
    chunk(body, "LIST", list("hdrl", hdrl_body));
    chunk(body, "LIST", movi);
    chunk(body, "idx1", index);
    std::string file;
    chunk(file, "RIFF", body);
    return file;
}

}  // namespace bookc
