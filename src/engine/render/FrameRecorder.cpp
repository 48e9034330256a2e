// Frame comparison in front of the real renderer.
#include "engine/render/FrameRecorder.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace engine {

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

bool FrameRecorder::Frame::operator==(const Frame& o) const {
    static_assert(sizeof(Vertex) == 4 * sizeof(float) + 4, "vertices compare as bytes");
    return commands == o.commands && vertices.size() == o.vertices.size() && indices == o.indices &&
           (vertices.empty() ||
            std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(Vertex)) == 0);
}

void FrameRecorder::record(Renderer* target) {
    assert(target && target != this && "FrameRecorder needs a real renderer to record for");
    if (target != target_) forget();
    target_ = target;
    recording_.clear();
}

bool FrameRecorder::matchesShownFrame() const {
    return shownOn_ && shownOn_ == target_ && !target_->isDiscardingPixels() && recording_ == shown_;
}

void FrameRecorder::replay() {
    if (!target_) return;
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
                target_->drawTriangles(c.texture, f.vertices.data() + c.firstVertex, int(c.vertexCount),
                                       c.indexed ? f.indices.data() + c.firstIndex : nullptr,
                                       int(c.indexCount));
                break;
        }
    }
    target_->endFrame();
    // A frame drawn without its pixels is not on screen: the next one must fill them.
    shownOn_ = target_->isDiscardingPixels() ? nullptr : target_;
    std::swap(shown_, recording_);
    std::vector<RefPtr<Texture>> held;
    held.reserve(held_.size());
    for (const Command& c : shown_.commands)
        if (c.kind == Command::TRIANGLES && c.texture) held.emplace_back(c.texture);
    held_.swap(held);
}

void FrameRecorder::forget() {
    shownOn_ = nullptr;
    shown_.clear();
    held_.clear();
}

Texture* FrameRecorder::getTexture(const std::string& fullPath) {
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

void FrameRecorder::beginFrame(const Color4B& clearColor) {
    Command c{};
    c.kind = Command::CLEAR;
    c.color = clearColor;
    recording_.commands.push_back(c);
}

void FrameRecorder::drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                                  const int* indices, int indexCount) {
    if (!vertices || vertexCount <= 0) return;
    Command c{};
    c.kind = Command::TRIANGLES;
    c.texture = texture;
    c.firstVertex = recording_.vertices.size();
    c.vertexCount = size_t(vertexCount);
    c.firstIndex = recording_.indices.size();
    c.indexed = indices != nullptr;
    c.indexCount = indices ? size_t(std::max(indexCount, 0)) : 0;
    recording_.vertices.insert(recording_.vertices.end(), vertices, vertices + vertexCount);
    if (indices) recording_.indices.insert(recording_.indices.end(), indices, indices + c.indexCount);
    recording_.commands.push_back(c);
}

void FrameRecorder::setClipRect(const Rect* framePixels) {
    Command c{};
    c.kind = framePixels ? Command::CLIP : Command::NO_CLIP;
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
    return target_ && target_->isDiscardingPixels();
}

}  // namespace engine
