// The browser probe: a small program that walks every road the game takes in a browser, until the
// game itself is built for it. It decodes a shipped picture with stb_image and draws it into the
// view's frame buffer, writes text with the staged font through stb_truetype (Latin and Chinese),
// follows every pointer (each finger gets a marker), counts taps and keys, writes the count into
// the save folder after each tap (atomically, then flushed to the browser's storage) and shows
// the count it found there at start, plays looped music from the first touch on, and shows only
// the parts of the frame that changed. Its state is on the page as Module.duskfallProbe, for the
// browser test.
#include <emscripten/emscripten.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/web/WebAudio.h"
#include "engine/base/Log.h"
#include "engine/files/web/WebSaveFolder.h"
#include "engine/render/web/StbFace.h"
#include "engine/render/web/StbPictures.h"
#include "engine/window/web/BrowserFrameLoop.h"
#include "engine/window/web/WebView.h"

namespace {

using engine::PixelRect;

constexpr int kWidth = 960, kHeight = 540;
constexpr const char* kAssets = "/assets/";
constexpr const char* kPicture = "img/menu.png";
constexpr const char* kFont = "fonts/black.ttf";
constexpr const char* kMusic = "music/a.mp3";
constexpr const char* kCountFile = "probe.txt";
constexpr int kFontSize = 30;
constexpr int kMarkerRadius = 18;
// The band the text is written on.
constexpr PixelRect kBand{60, 360, 840, 140};

struct Colour {
    uint8_t r, g, b, a;
};

/// Source-over blending of one pixel.
void blend(uint8_t* p, Colour c, int coverage) {
    const int a = c.a * coverage / 255;
    p[0] = uint8_t((c.r * a + p[0] * (255 - a)) / 255);
    p[1] = uint8_t((c.g * a + p[1] * (255 - a)) / 255);
    p[2] = uint8_t((c.b * a + p[2] * (255 - a)) / 255);
    p[3] = 255;
}

class Probe {
public:
    bool start();

private:
    bool step(bool draw);
    void onPointer(const engine::PointerEvent& pointer);
    void onInput(const engine::InputEvent& event);
    void draw();
    void drawBackground(const PixelRect& area);
    void fill(const PixelRect& area, Colour colour);
    void drawText(const std::string& text, int x, int baseline, Colour colour);
    void drawMarker(float designX, float designY);
    PixelRect markerRect(const engine::Vec2& design) const;
    bool storeCount();
    int readCount() const;
    void publish() const;

    engine::WebView* view_ = nullptr;
    std::unique_ptr<engine::WebAudio> audio_;
    std::unique_ptr<engine::StbFace> face_;
    engine::DecodedPicture picture_;
    std::string problem_;
    std::map<int, engine::Vec2> pointers_;  // every finger down, in design points
    int mostPointers_ = 0;
    int taps_ = 0;
    int stored_ = -1;  // the count found in the save folder at start; -1 for none
    int written_ = 0;
    int flushes_ = 0;
    std::string flushProblem_;
    std::string lastKey_;
    int controllerEvents_ = 0;
    bool locked_ = false;
    bool dirty_ = true;
    std::vector<PixelRect> changed_;
    unsigned frames_ = 0;
};

Probe* gProbe = nullptr;

std::string savePath(const std::string& name) {
    return engine::WebSaveFolder::path() + "/" + name;
}

bool Probe::start() {
    view_ = engine::WebView::create("duskfall", kWidth, kHeight);
    if (!view_) return false;
    view_->retain();
    view_->setPointerSink([this](const engine::PointerEvent& p) { onPointer(p); });
    view_->setInputSink([this](const engine::InputEvent& e) { onInput(e); });
    view_->setControllerSink([this](const engine::ControllerEvent&) {
        ++controllerEvents_;
        dirty_ = true;
    });
    engine::WebSaveFolder::setListener([this](bool ok, const std::string& problem) {
        if (ok) ++flushes_;
        flushProblem_ = problem;
        dirty_ = true;
    });

    std::string why;
    picture_ = engine::decodePictureFile(std::string(kAssets) + kPicture, &why);
    if (!picture_.ok) problem_ = why;
    face_ = engine::StbFace::open(std::string(kAssets) + kFont, kFontSize, &why);
    if (!face_) problem_ = why;

    // The save folder's lock, as the desktop takes it (flock on a file in the folder).
    const int lock = ::open(savePath(".duskfall.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    locked_ = lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) == 0;
    stored_ = readCount();

    audio_ = std::make_unique<engine::WebAudio>([](const std::string& file) {
        const std::string path = std::string(kAssets) + file;
        return ::access(path.c_str(), R_OK) == 0 ? path : std::string();
    });
    audio_->playBackgroundMusic(kMusic, true);

    view_->markAllChanged();
    engine::BrowserFrameLoop::start(view_, [this](bool draw) { return step(draw); });
    publish();
    return true;
}

bool Probe::step(bool draw) {
    ++frames_;
    if (draw && dirty_) this->draw();
    publish();
    return true;
}

PixelRect Probe::markerRect(const engine::Vec2& design) const {
    // Design points (y up) back to frame pixels: the frame is the design size here.
    const int x = int(design.x), y = int(float(kHeight) - design.y);
    return PixelRect{x - kMarkerRadius - 1, y - kMarkerRadius - 1, 2 * kMarkerRadius + 3,
                     2 * kMarkerRadius + 3};
}

void Probe::onPointer(const engine::PointerEvent& pointer) {
    using Phase = engine::PointerEvent::Phase;
    auto it = pointers_.find(pointer.id);
    if (it != pointers_.end()) changed_.push_back(markerRect(it->second));
    if (pointer.phase == Phase::DOWN || pointer.phase == Phase::MOVE) {
        if (pointer.phase == Phase::MOVE && it == pointers_.end()) return;
        pointers_[pointer.id] = pointer.location;
        changed_.push_back(markerRect(pointer.location));
        mostPointers_ = std::max(mostPointers_, int(pointers_.size()));
    } else {
        pointers_.erase(pointer.id);
    }
    dirty_ = true;
}

void Probe::onInput(const engine::InputEvent& event) {
    switch (event.kind) {
        case engine::InputEvent::Kind::TOUCH_UP:
            ++taps_;
            if (storeCount()) ++written_;
            break;
        case engine::InputEvent::Kind::KEY_DOWN:
            lastKey_ = event.key;
            break;
        default:
            return;
    }
    dirty_ = true;
}

/// The count of taps, written as the desktop writes a save: a temporary file beside it, flushed
/// and synced, renamed over it, the folder synced; then the folder goes to the browser's storage.
bool Probe::storeCount() {
    const std::string target = savePath(kCountFile), temporary = target + ".tmp";
    const std::string text = std::to_string(taps_) + "\n";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (ok) {
        const int dir = ::open(engine::WebSaveFolder::path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        engine::WebSaveFolder::flush();
    } else {
        engine::logLine("SAVE", "cannot write " + target + ": " + std::strerror(errno));
        ::unlink(temporary.c_str());
    }
    return ok;
}

int Probe::readCount() const {
    FILE* f = std::fopen(savePath(kCountFile).c_str(), "r");
    if (!f) return -1;
    int count = -1;
    if (std::fscanf(f, "%d", &count) != 1) count = -1;
    std::fclose(f);
    return count;
}

void Probe::drawBackground(const PixelRect& area) {
    uint8_t* frame = view_->getFramePixels();
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            uint8_t* p = frame + (size_t(y) * kWidth + x) * 4;
            if (!picture_.ok) {
                p[0] = 40, p[1] = 30, p[2] = 60, p[3] = 255;
                continue;
            }
            // The picture scaled to the frame, each pixel the texel under its centre.
            const int u = std::min(picture_.width - 1, int((x + 0.5f) * picture_.width / kWidth));
            const int v = std::min(picture_.height - 1, int((y + 0.5f) * picture_.height / kHeight));
            const uint32_t t = picture_.texels[size_t(v) * picture_.width + u];  // 0xAARRGGBB
            p[0] = uint8_t(t >> 16), p[1] = uint8_t(t >> 8), p[2] = uint8_t(t), p[3] = 255;
        }
    }
}

void Probe::fill(const PixelRect& area, Colour colour) {
    uint8_t* frame = view_->getFramePixels();
    for (int y = std::max(0, area.y); y < std::min(kHeight, area.y + area.height); ++y)
        for (int x = std::max(0, area.x); x < std::min(kWidth, area.x + area.width); ++x)
            blend(frame + (size_t(y) * kWidth + x) * 4, colour, 255);
}

void Probe::drawText(const std::string& text, int x, int baseline, Colour colour) {
    if (!face_) return;
    uint8_t* frame = view_->getFramePixels();
    float pen = float(x);
    char32_t previous = 0;
    for (size_t i = 0; i < text.size();) {
        // UTF-8 to code points; the probe's own strings are well formed.
        const auto c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? c : c & (0xFF >> (length + 1));
        for (int k = 1; k < length && i + k < text.size(); ++k) code = (code << 6) | (text[i + k] & 0x3F);
        i += size_t(length);
        if (previous) pen += face_->getKerning(previous, code);
        previous = code;
        engine::StbFace::GlyphImage glyph;
        if (!face_->renderGlyph(code, &glyph)) continue;
        const int left = int(pen + glyph.bearingX), top = baseline - int(glyph.bearingY);
        for (int gy = 0; gy < glyph.height; ++gy)
            for (int gx = 0; gx < glyph.width; ++gx) {
                const int fx = left + gx, fy = top + gy;
                if (fx < 0 || fy < 0 || fx >= kWidth || fy >= kHeight) continue;
                blend(frame + (size_t(fy) * kWidth + fx) * 4, colour,
                      glyph.rgba[(size_t(gy) * glyph.width + gx) * 4 + 3]);
            }
        pen += glyph.advance;
    }
}

void Probe::drawMarker(float designX, float designY) {
    uint8_t* frame = view_->getFramePixels();
    const int cx = int(designX), cy = int(float(kHeight) - designY);
    for (int y = cy - kMarkerRadius; y <= cy + kMarkerRadius; ++y)
        for (int x = cx - kMarkerRadius; x <= cx + kMarkerRadius; ++x) {
            const int dx = x - cx, dy = y - cy;
            if (x < 0 || y < 0 || x >= kWidth || y >= kHeight ||
                dx * dx + dy * dy > kMarkerRadius * kMarkerRadius)
                continue;
            blend(frame + (size_t(y) * kWidth + x) * 4, Colour{255, 200, 60, 200}, 255);
        }
}

void Probe::draw() {
    dirty_ = false;
    const bool everything = frames_ <= 1 || view_->takeRepaintRequest();
    if (everything) {
        drawBackground(PixelRect{0, 0, kWidth, kHeight});
        view_->markAllChanged();
    } else {
        // The band and the places markers were or are: nothing else changes.
        changed_.push_back(kBand);
        for (const PixelRect& r : changed_) {
            const PixelRect c{std::max(0, r.x), std::max(0, r.y),
                              std::min(kWidth, r.x + r.width) - std::max(0, r.x),
                              std::min(kHeight, r.y + r.height) - std::max(0, r.y)};
            if (c.width > 0 && c.height > 0) drawBackground(c);
            view_->markChanged(c);
        }
    }
    changed_.clear();
    fill(kBand, Colour{10, 12, 24, 190});
    const Colour white{255, 255, 255, 255}, gold{255, 214, 120, 255};
    drawText(problem_.empty() ? "Lamplight Cases · 灯下案卷 · browser" : problem_, kBand.x + 24, kBand.y + 44,
             gold);
    std::string line = "taps " + std::to_string(taps_) + "   stored " +
                       (stored_ < 0 ? std::string("none") : std::to_string(stored_)) + "   fingers " +
                       std::to_string(pointers_.size());
    if (!lastKey_.empty()) line += "   key " + lastKey_;
    drawText(line, kBand.x + 24, kBand.y + 88, white);
    drawText(engine::WebSaveFolder::isKept() ? "saves kept by the browser" : "saves are not kept here",
             kBand.x + 24, kBand.y + 126, white);
    for (const auto& p : pointers_) drawMarker(p.second.x, p.second.y);
    view_->present();
}

/// A string as a JSON string literal (the probe's strings hold no control characters).
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

void Probe::publish() const {
    const bool playing = audio_ && audio_->isBackgroundMusicPlaying();
    const std::string state =
        "{\"frames\":" + std::to_string(frames_) + ",\"taps\":" + std::to_string(taps_) +
        ",\"stored\":" + std::to_string(stored_) + ",\"written\":" + std::to_string(written_) +
        ",\"flushes\":" + std::to_string(flushes_) + ",\"pointers\":" + std::to_string(pointers_.size()) +
        ",\"mostPointers\":" + std::to_string(mostPointers_) +
        ",\"controllerEvents\":" + std::to_string(controllerEvents_) +
        ",\"locked\":" + (locked_ ? "true" : "false") + ",\"pictureOk\":" + (picture_.ok ? "true" : "false") +
        ",\"fontOk\":" + (face_ ? "true" : "false") +
        ",\"music\":" + quoted(playing ? audio_->getCurrentMusic() : "") +
        ",\"lastKey\":" + quoted(lastKey_) +
        ",\"problem\":" + quoted(problem_.empty() ? flushProblem_ : problem_) + "}";
    EM_ASM({ Module['duskfallProbe'] = JSON.parse(UTF8ToString($0)); }, state.c_str());
}

}  // namespace

int main() {
    gProbe = new Probe();
    if (!gProbe->start()) {
        std::fprintf(stderr, "duskfall-probe: the page has no view for the game\n");
        return 1;
    }
    return 0;
}
