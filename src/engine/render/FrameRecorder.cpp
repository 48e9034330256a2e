// Frame comparison in front of the real renderer.
#include "engine/render/FrameRecorder.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace engine {

// Only the fields that the kind uses are compared. For triangles that means the ranges, not the
// vertices or indices inside them, which compareWithShown() examines itself.
bool FrameRecorder::Command::operator==(const Command& o) const {
    if (kind != o.kind) return false;
    switch (kind) {
        case CLEAR:
            return color.r == o.color.r && color.g == o.color.g && color.b == o.color.b &&
                   color.a == o.color.a;
        case CLIP:
            return clip.origin.x == o.clip.origin.x && clip.origin.y == o.clip.origin.y &&
                   clip.size.width == o.clip.size.width && clip.size.height == o.clip.size.height;
        case NO_CLIP:
            return true;
        case TRIANGLES:
            return texture == o.texture && firstVertex == o.firstVertex && vertexCount == o.vertexCount &&
                   firstIndex == o.firstIndex && indexCount == o.indexCount && indexed == o.indexed;
    }
    return false;
}

void FrameRecorder::Frame::clear() {
    commands.clear();
    vertices.clear();
    indices.clear();
}

namespace {

/// Vertices that show the same picture: same texture place and colour, positions within `shift`.
bool sameLook(const Vertex* a, const Vertex* b, size_t count, float shift) {
    for (size_t i = 0; i < count; ++i) {
        const Vertex &p = a[i], &q = b[i];
        if (p.u != q.u || p.v != q.v || p.q != q.q || p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a)
            return false;
        // Written as a negated "within" test so that a NaN position counts as different. A shift
        // of exactly the limit still passes.
        if (!(std::fabs(p.x - q.x) <= shift && std::fabs(p.y - q.y) <= shift)) return false;
    }
    return true;
}

}  // namespace

void FrameRecorder::record(Renderer* target) {
    assert(target && target != this && "FrameRecorder needs a real renderer to record for");
    // Runs before target_ is replaced: a frame shown on another renderer is no reference for this
    // one.
    if (target != target_) forget();
    target_ = target;
    // After a replay this holds the older frame swapped out there, so it must be emptied before
    // new commands are appended.
    recording_.clear();
    compared_ = false;
}

bool FrameRecorder::matchesShownFrame() {
    // The result is kept so that replay() need not compare again; the comparison may also rewrite
    // vertices of the recorded frame.
    change_ = compareWithShown();
    compared_ = true;
    return change_ == Change::NONE;
}

namespace {

Rect unite(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.getMinX(), b.getMinX()), y0 = std::min(a.getMinY(), b.getMinY());
    return Rect(x0, y0, std::max(a.getMaxX(), b.getMaxX()) - x0, std::max(a.getMaxY(), b.getMaxY()) - y0);
}

/// Adds `r` to disjoint rectangles, merging it with every one it touches (and what those merges
/// then touch), so that no pixel is drawn twice.
void addDisjoint(std::vector<Rect>* parts, Rect r) {
    // The scan restarts after each merge because the grown rectangle may reach a part already
    // passed. With parts A (x 0-1, y 0-1) and B (x 0-3, y 3-9), a new one at x 2-5, y 0-4 misses A
    // but meets B; their union, x 0-5, y 0-9, then covers A.
    for (size_t i = 0; i < parts->size();) {
        if ((*parts)[i].intersectsRect(r)) {
            r = unite(r, (*parts)[i]);
            parts->erase(parts->begin() + long(i));
            i = 0;
        } else {
            ++i;
        }
    }
    parts->push_back(r);
}

}  // namespace

FrameRecorder::Change FrameRecorder::compareWithShown() {
    // More separate places than this are drawn as one rectangle around them all.
    constexpr size_t kMostParts = 8;
    damage_.clear();
    // Without a frame known to be on this target, or while pixels are discarded, there is nothing
    // to compare against.
    if (!shownOn_ || shownOn_ != target_ || target_->isDiscardingPixels()) return Change::WHOLE;
    const Frame& was = shown_;
    Frame& now = recording_;
    // Equal totals are needed before the loop below can walk both frames with one command index.
    if (was.commands.size() != now.commands.size() || was.vertices.size() != now.vertices.size() ||
        was.indices.size() != now.indices.size())
        return Change::WHOLE;
    for (size_t i = 0; i < now.commands.size(); ++i) {
        const Command &a = was.commands[i], &b = now.commands[i];
        // Another kind, clear colour, clip, texture or number of triangles.
        if (!(a == b)) return Change::WHOLE;
        if (a.kind != Command::TRIANGLES) continue;
        const Vertex* va = was.vertices.data() + a.firstVertex;
        Vertex* vb = now.vertices.data() + b.firstVertex;
        // Index counts already match through the command comparison, so both ranges have the same
        // length. Draws without indices have nothing to compare here.
        const bool sameIndices =
            !a.indexed || std::equal(was.indices.begin() + long(a.firstIndex),
                                     was.indices.begin() + long(a.firstIndex + a.indexCount),
                                     now.indices.begin() + long(b.firstIndex));
        if (sameIndices && sameLook(va, vb, a.vertexCount, kUnseenShift)) {
            // Without this copy slow drift would never be drawn. Moving 0.3 pixels a frame, a
            // vertex would be compared with its last position each time and always pass; with the
            // old position restored, the second frame stands 0.6 away and counts as changed.
            std::copy(va, va + a.vertexCount, vb);
            continue;
        }
        // Where the triangles were must be painted over, where they are now painted in. A pixel
        // touched by a triangle has its centre inside its box; a pixel more on each side covers
        // rounding and filtering at the edges.
        const Rect box = unite(boundsOf(va, a.vertexCount), boundsOf(vb, b.vertexCount));
        // A box from 10.2 to 20.6 becomes 9 to 22: rounded outwards to 10 and 21, then widened by
        // one pixel on each side.
        const float x0 = std::floor(box.getMinX()) - 1, y0 = std::floor(box.getMinY()) - 1;
        addDisjoint(&damage_,
                    Rect(x0, y0, std::ceil(box.getMaxX()) + 1 - x0, std::ceil(box.getMaxY()) + 1 - y0));
    }
    if (damage_.empty()) return Change::NONE;
    // Eight parts are kept as they are; a ninth collapses the list into one rectangle around them
    // all, which may include unchanged areas.
    if (damage_.size() > kMostParts) {
        Rect all = damage_.front();
        for (const Rect& r : damage_) all = unite(all, r);
        damage_.assign(1, all);
    }
    return Change::PARTS;
}

void FrameRecorder::replay() {
    if (!target_) return;
    // Covers a caller that goes from record() to replay() without asking matchesShownFrame().
    if (!compared_) change_ = compareWithShown();
    // Redrawing only parts relies on the other pixels still being there, so a target that does not
    // keep its last frame gets null and no partial damage.
    const bool partial = change_ != Change::WHOLE && target_->keepsLastFrame();
    target_->setDamage(partial ? damage_.data() : nullptr, int(damage_.size()));
    const Frame& f = recording_;
    for (const Command& c : f.commands) {
        switch (c.kind) {
            case Command::CLEAR:
                target_->beginFrame(c.color);
                break;
            case Command::CLIP:
                target_->setClipRect(&c.clip);
                break;
            case Command::NO_CLIP:
                target_->setClipRect(nullptr);
                break;
            case Command::TRIANGLES:
                // Pointers are formed only now, from stored offsets, because the vectors may have
                // reallocated while the frame was being recorded.
                target_->drawTriangles(c.texture, f.vertices.data() + c.firstVertex, int(c.vertexCount),
                                       c.indexed ? f.indices.data() + c.firstIndex : nullptr,
                                       int(c.indexCount));
                break;
        }
    }
    target_->endFrame();
    // A frame drawn without its pixels is not on screen: the next one must fill them.
    shownOn_ = target_->isDiscardingPixels() ? nullptr : target_;
    // The frame just drawn becomes the reference, and the old one's buffers go back to recording
    // for reuse after record() clears them.
    std::swap(shown_, recording_);
    // The new references are taken before the old ones are released, so a texture used by both
    // frames never loses its hold in between.
    std::vector<RefPtr<Texture>> held;
    held.reserve(held_.size());
    for (const Command& c : shown_.commands)
        if (c.kind == Command::TRIANGLES && c.texture) held.emplace_back(c.texture);
    held_.swap(held);
}

// The target and the recorded commands stay, so a replay() after this still works and draws the
// whole frame.
void FrameRecorder::forget() {
    shownOn_ = nullptr;
    compared_ = false;
    shown_.clear();
    held_.clear();
}

Texture* FrameRecorder::getTexture(const std::string& fullPath) {
    // Like the other calls passed straight on without a check, this needs a target set by record()
    // first.
    return target_->getTexture(fullPath);
}

Texture* FrameRecorder::createTexture(const uint8_t* rgba, int width, int height) {
    return target_->createTexture(rgba, width, height);
}

Font* FrameRecorder::getFont(const std::string& fullPath, int pixelSize) {
    return target_->getFont(fullPath, pixelSize);
}

void FrameRecorder::purgeCaches() {
    target_->purgeCaches();
}

Size FrameRecorder::getOutputSize() const {
    return target_->getOutputSize();
}

// Only appends a command; emptying the previous recording is left to record(), and the target sees
// the clear during replay().
void FrameRecorder::beginFrame(const Color4B& clearColor) {
    Command c{};
    c.kind = Command::CLEAR;
    c.color = clearColor;
    recording_.commands.push_back(c);
}

void FrameRecorder::drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                                  const int* indices, int indexCount) {
    // Empty draws leave no command, so they cannot make two frames differ.
    if (!vertices || vertexCount <= 0) return;
    Command c{};
    c.kind = Command::TRIANGLES;
    c.texture = texture;
    // Offsets are read before the data is appended. After one quad of 4 vertices and 6 indices,
    // the next starts at vertex 4 and index 6, while its indices still count from its own first
    // vertex, as replay() passes the shifted pointer.
    c.firstVertex = recording_.vertices.size();
    c.vertexCount = size_t(vertexCount);
    c.firstIndex = recording_.indices.size();
    c.indexed = indices != nullptr;
    // A negative count becomes 0, which keeps the insert below in range.
    c.indexCount = indices ? size_t(std::max(indexCount, 0)) : 0;
    recording_.vertices.insert(recording_.vertices.end(), vertices, vertices + vertexCount);
    if (indices) recording_.indices.insert(recording_.indices.end(), indices, indices + c.indexCount);
    recording_.commands.push_back(c);
}

void FrameRecorder::setClipRect(const Rect* framePixels) {
    Command c{};
    c.kind = framePixels ? Command::CLIP : Command::NO_CLIP;
    // The rectangle is copied because the caller's may be gone by replay(): DrawContext passes a
    // pointer into its clip stack.
    if (framePixels) c.clip = *framePixels;
    recording_.commands.push_back(c);
}

bool FrameRecorder::saveScreenshot(const std::string& path) {
    return target_->saveScreenshot(path);
}

void FrameRecorder::setDiscardPixels(bool discard) {
    target_->setDiscardPixels(discard);
}

bool FrameRecorder::isDiscardingPixels() const {
    // Before the first record() there is no target, and the answer is false.
    return target_ && target_->isDiscardingPixels();
}

bool FrameRecorder::drawsPerspective() const {
    // DrawContext asks this while recording, so the recorded triangles suit the real target: one
    // quad with depths, or a grid of smaller pieces.
    return target_ && target_->drawsPerspective();
}

bool FrameRecorder::keepsLastFrame() const {
    return target_ && target_->keepsLastFrame();
}

}  // namespace engine
