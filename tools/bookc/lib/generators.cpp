#include "generators.h"

#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "files.h"
#include "media.h"
#include "midi.h"

namespace bookc {
namespace {

struct Spec {
    std::string kind;
    int w = 320, h = 240;
    std::vector<Rgb> colours;
    std::map<std::string, std::string> options;
    std::vector<std::string> words;

    Rgb colour(size_t i, Rgb fallback) const { return i < colours.size() ? colours[i] : fallback; }
    int option(const std::string& key, int fallback) const {
        auto it = options.find(key);
        return it == options.end() ? fallback : std::stoi(it->second);
    }
    std::string text() const {
        auto it = options.find("text");
        if (it == options.end()) return {};
        std::string t = it->second;
        for (char& c : t)
            if (c == '_') c = ' ';
        return t;
    }
    bool flag(const std::string& w) const {
        for (const auto& x : words)
            if (x == w) return true;
        return false;
    }
};

Spec parse(const std::string& line) {
    Spec s;
    std::istringstream in(line);
    in >> s.kind;
    std::string word;
    while (in >> word) {
        size_t x = word.find('x');
        if (word[0] == '#' && word.size() == 7) {
            unsigned v = static_cast<unsigned>(std::stoul(word.substr(1), nullptr, 16));
            s.colours.push_back({uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
        } else if (x != std::string::npos && x > 0 && std::isdigit(static_cast<unsigned char>(word[0])) &&
                   word.find_first_not_of("0123456789x") == std::string::npos) {
            s.w = std::stoi(word.substr(0, x));
            s.h = std::stoi(word.substr(x + 1));
        } else if (size_t eq = word.find('='); eq != std::string::npos) {
            s.options[word.substr(0, eq)] = word.substr(eq + 1);
        } else {
            s.words.push_back(word);
        }
    }
    if (s.kind.empty()) throw std::runtime_error("empty generator line");
    return s;
}

void stars(Image& img, unsigned seed, int count) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> xs(0, img.width() - 1), ys(0, img.height() - 1), br(120, 255);
    for (int i = 0; i < count; ++i) {
        auto b = static_cast<uint8_t>(br(rng));
        // One order of draws, whatever the compiler: the book's pictures are the same from every build.
        const int y = ys(rng);
        const int x = xs(rng);
        img.set(x, y, {b, b, static_cast<uint8_t>(std::min(255, b + 20))});
    }
}

// Smooth value noise in [0, 1].
double noise(double x, double y, unsigned seed) {
    auto hash = [seed](int i, int j) {
        uint32_t h = static_cast<uint32_t>(i) * 374761393u + static_cast<uint32_t>(j) * 668265263u +
                     seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
    };
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    double fx = x - xi, fy = y - yi;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    double a = hash(xi, yi), b = hash(xi + 1, yi), c = hash(xi, yi + 1), d = hash(xi + 1, yi + 1);
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

double fractal(double x, double y, unsigned seed) {
    double sum = 0, amp = 0.5;
    for (int o = 0; o < 5; ++o) {
        sum += amp * noise(x, y, seed + o);
        x *= 2;
        y *= 2;
        amp /= 2;
    }
    return sum / 0.97;
}

void caption(Image& img, const Spec& s) {
    std::string t = s.text();
    if (t.empty()) return;
    int scale = std::max(1, std::min(4, img.width() / (Image::text_width(t, 1) + 20)));
    int x = (img.width() - Image::text_width(t, scale)) / 2;
    int y = img.height() - 7 * scale - 8;
    img.text(x + 1, y + 1, t, scale, {0, 0, 0});
    img.text(x, y, t, scale, s.colour(9, {255, 255, 240}));
}

Image draw(const Spec& s) {
    Image img(s.w, s.h);
    unsigned seed = static_cast<unsigned>(s.option("seed", 7));
    const std::string& k = s.kind;
    if (k == "gradient") {
        img.vertical_gradient(s.colour(0, {30, 60, 140}), s.colour(1, {200, 220, 255}));
    } else if (k == "planet") {
        img.fill_rect(0, 0, s.w, s.h, {4, 4, 16});
        stars(img, seed, s.w * s.h / 300);
        double r = std::min(s.w, s.h) * 0.3;
        Rgb c = s.colour(0, {200, 170, 120});
        if (s.flag("rings"))
            img.ellipse_ring(s.w / 2.0, s.h / 2.0, r * 1.9, r * 0.45, r * 0.12, s.colour(1, {220, 200, 160}));
        img.shaded_disc(s.w / 2.0, s.h / 2.0, r, c);
        if (s.flag("bands"))
            for (int i = -3; i <= 3; ++i)
                for (int x = int(s.w / 2.0 - r); x < int(s.w / 2.0 + r); ++x) {
                    int y = int(s.h / 2.0 + i * r / 4);
                    double dx = (x - s.w / 2.0) / r, dy = (y - s.h / 2.0) / r;
                    if (dx * dx + dy * dy < 0.95) img.blend(x, y, s.colour(2, {150, 100, 60}), 0.5);
                }
        if (s.flag("rings")) {
            // The front half of the ring passes over the disc.
            for (int y = int(s.h / 2.0); y < s.h; ++y)
                for (int x = 0; x < s.w; ++x) {
                    double nx = (x + 0.5 - s.w / 2.0) / (r * 1.9), ny = (y + 0.5 - s.h / 2.0) / (r * 0.45);
                    double d = std::abs(std::sqrt(nx * nx + ny * ny) - 1.0) * r * 0.45;
                    if (d < r * 0.12) img.blend(x, y, s.colour(1, {220, 200, 160}), 0.8);
                }
        }
        for (int m = 0; m < s.option("moons", 0); ++m)
            img.shaded_disc(s.w / 2.0 + r * (1.5 + 0.4 * m) * (m % 2 ? -1 : 1), s.h / 2.0 - r * 0.6 + m * 9,
                            3 + m % 3, {210, 210, 200});
    } else if (k == "sun") {
        img.fill_rect(0, 0, s.w, s.h, {10, 0, 0});
        double r = std::min(s.w, s.h) * 0.32;
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                double d = std::hypot(x - s.w / 2.0, y - s.h / 2.0) / r;
                if (d > 1) img.blend(x, y, {255, 160, 40}, std::max(0.0, 0.8 - (d - 1) * 1.2));
            }
        img.shaded_disc(s.w / 2.0, s.h / 2.0, r, {255, 220, 90});
    } else if (k == "starfield") {
        img.vertical_gradient(s.colour(0, {0, 0, 10}), s.colour(1, {10, 10, 40}));
        stars(img, seed, s.w * s.h / 80);
    } else if (k == "galaxy") {
        img.fill_rect(0, 0, s.w, s.h, {2, 2, 10});
        stars(img, seed, s.w * s.h / 120);
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                double dx = (x - s.w / 2.0) / (s.w * 0.45), dy = (y - s.h / 2.0) / (s.h * 0.3);
                double r = std::hypot(dx, dy), a = std::atan2(dy, dx);
                double arm = std::pow(std::max(0.0, std::cos(2 * a - 5 * r)), 4) * std::exp(-2.5 * r);
                double core = std::exp(-r * r * 40);
                img.blend(x, y, {200, 190, 255}, std::min(1.0, arm * 1.5 + core));
            }
    } else if (k == "map") {
        // A world-map-like picture: sea, land masses from noise, a latitude-longitude grid.
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                double v = fractal(x * 6.0 / s.w, y * 3.0 / s.h, seed);
                double lat = std::abs(y - s.h / 2.0) / (s.h / 2.0);
                v -= lat > 0.85 ? -0.3 : 0.0;
                Rgb sea = mix({20, 70, 150}, {60, 120, 200}, v);
                Rgb land = v > 0.7 ? Rgb{150, 130, 90} : mix({70, 140, 60}, {170, 160, 90}, (v - 0.55) * 4);
                if (lat > 0.85) land = {235, 240, 245};
                img.set(x, y, v > 0.55 ? land : sea);
            }
        for (int i = 1; i < 12; ++i)
            for (int y = 0; y < s.h; ++y) img.blend(i * s.w / 12, y, {255, 255, 255}, 0.25);
        for (int i = 1; i < 6; ++i)
            for (int x = 0; x < s.w; ++x) img.blend(x, i * s.h / 6, {255, 255, 255}, 0.25);
    } else if (k == "strata") {
        static const Rgb kLayers[] = {
            {170, 120, 80}, {200, 170, 120}, {140, 100, 70}, {210, 190, 150}, {120, 90, 60}};
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                double band =
                    (y + 12 * std::sin(x * 0.03) + 6 * fractal(x * 0.05, y * 0.05, seed)) / (s.h / 7.0);
                int li = static_cast<int>(std::floor(band)) % 5;
                img.set(x, y,
                        mix(kLayers[li < 0 ? li + 5 : li], {0, 0, 0}, 0.15 * noise(x * 0.3, y * 0.3, seed)));
            }
        img.fill_rect(0, 0, s.w, s.h / 8, {150, 190, 230});
    } else if (k == "waves") {
        img.vertical_gradient({150, 200, 240}, {20, 60, 120});
        for (int y = s.h / 3; y < s.h; y += 6)
            for (int x = 0; x < s.w; ++x)
                img.blend(x, y + int(3 * std::sin(x * 0.08 + y * 0.5)), {230, 240, 255}, 0.5);
    } else if (k == "mountain") {
        img.vertical_gradient(s.colour(0, {120, 170, 230}), s.colour(1, {230, 240, 250}));
        for (int layer = 0; layer < 3; ++layer) {
            Rgb c = mix({90, 90, 110}, {50, 90, 50}, layer / 2.0);
            for (int x = 0; x < s.w; ++x) {
                double ridge = s.h * (0.3 + 0.2 * layer) +
                               s.h * 0.25 * (fractal(x * 4.0 / s.w, layer * 3.1, seed) - 0.5) * 2;
                for (int y = int(ridge); y < s.h; ++y)
                    img.set(x, y, y < ridge + 8 && layer == 0 ? Rgb{245, 245, 250} : c);
            }
        }
        if (s.flag("volcano")) {
            for (int y = 0; y < s.h / 3; ++y)
                img.disc(s.w / 2.0 + 10 * std::sin(y * 0.2), s.h * 0.3 - y, 6 + y / 4.0, {110, 110, 110});
        }
    } else if (k == "staff") {
        img.fill_rect(0, 0, s.w, s.h, s.colour(0, {250, 245, 230}));
        int top = s.h / 3, gap = std::max(6, s.h / 18);
        for (int l = 0; l < 5; ++l) img.fill_rect(20, top + l * gap, s.w - 40, 1, {40, 40, 40});
        std::mt19937 rng(seed);
        for (int n = 0; n < 8; ++n) {
            int x = 60 + n * (s.w - 100) / 8;
            int y = top + static_cast<int>(rng() % 9) * gap / 2;
            img.disc(x, y, gap * 0.55, {20, 20, 20});
            img.fill_rect(x + int(gap * 0.5), y - gap * 3, 2, gap * 3, {20, 20, 20});
        }
    } else if (k == "keyboard") {
        img.fill_rect(0, 0, s.w, s.h, {30, 30, 30});
        int white = s.w / 21;
        for (int i = 0; i < 21; ++i) {
            img.fill_rect(i * white + 1, 10, white - 2, s.h - 20, {250, 250, 245});
            int n = i % 7;
            if (n != 2 && n != 6)
                img.fill_rect(i * white + white * 2 / 3, 10, white * 2 / 3, (s.h - 20) * 3 / 5, {20, 20, 20});
        }
    } else {
        throw std::runtime_error("unknown picture kind: " + k);
    }
    caption(img, s);
    return img;
}

std::vector<Note> notes_of(const Spec& s) {
    std::vector<Note> notes;
    for (const std::string& w : s.words) {
        size_t colon = w.find(':');
        notes.push_back({note_frequency(w.substr(0, colon)),
                         colon == std::string::npos ? 250 : std::stoi(w.substr(colon + 1))});
    }
    if (s.kind == "chime" && notes.empty())
        notes = {{note_frequency("E5"), 140}, {note_frequency("B5"), 260}};
    return notes;
}

Image video_frame(const Spec& s, int i, int count) {
    double t = count > 1 ? double(i) / (count - 1) : 0;
    Image img(s.w, s.h, {0, 0, 12});
    stars(img, 11, s.w * s.h / 150);
    if (s.kind == "orbit") {
        img.shaded_disc(s.w / 2.0, s.h / 2.0, s.h * 0.12, {255, 210, 80});
        img.ellipse_ring(s.w / 2.0, s.h / 2.0, s.w * 0.38, s.h * 0.3, 0.6, {90, 90, 120});
        double a = 2 * M_PI * t;
        img.shaded_disc(s.w / 2.0 + s.w * 0.38 * std::cos(a), s.h / 2.0 + s.h * 0.3 * std::sin(a), s.h * 0.05,
                        {80, 140, 230});
    } else if (s.kind == "title") {
        Image bg = draw(Spec{"galaxy", s.w, s.h, {}, {{"seed", "3"}}, {}});
        img = bg;
        std::string text = s.text().empty() ? "WELCOME" : s.text();
        int scale = std::max(1, std::min(5, s.w / (Image::text_width(text, 1) + 16)));
        double fade = std::min(1.0, t * 2.5);
        int x = (s.w - Image::text_width(text, scale)) / 2, y = s.h / 2 - 7 * scale / 2;
        img.text(x, y, text, scale, mix({2, 2, 10}, {255, 230, 150}, fade));
    } else if (s.kind == "waves") {
        img = draw(Spec{"gradient", s.w, s.h, {{150, 200, 240}, {20, 60, 120}}, {}, {}});
        for (int y = s.h / 3; y < s.h; y += 5)
            for (int x = 0; x < s.w; ++x)
                img.blend(x, y + int(3 * std::sin(x * 0.08 + y * 0.5 + t * 12)), {230, 240, 255}, 0.6);
    } else {
        throw std::runtime_error("unknown video kind: " + s.kind);
    }
    return img;
}

}  // namespace

Image render_picture(const std::string& generator, int* depth) {
    Spec s = parse(generator);
    if (depth) *depth = s.option("depth", 24);
    return draw(s);
}

void render_media(const std::filesystem::path& root, const std::string& name, const std::string& generator) {
    std::filesystem::path path = disk_path(root, name);
    std::string ext = path.extension().string();
    Spec s = parse(generator);
    if (ext == ".wav") {
        const int rate = 22050;
        write_file(path, encode_wav(render_tones(notes_of(s), rate), rate));
    } else if (ext == ".mid") {
        write_file(path, encode_midi(notes_of(s)));
    } else if (ext == ".avi") {
        int fps = s.option("fps", 10), count = fps * s.option("seconds", 3);
        AviCodec codec =
            s.options.count("codec") && s.options.at("codec") == "dib" ? AviCodec::Dib : AviCodec::Mjpeg;
        write_file(path,
                   encode_avi(s.w, s.h, fps, count, codec, [&](int i) { return video_frame(s, i, count); }));
    } else {
        save_picture(draw(s), path, s.option("depth", 24));
    }
}

}  // namespace bookc
