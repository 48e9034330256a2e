// The recording renderer fake.
#include "support/RecordingRenderer.h"

#include <cstdio>

namespace testing_support {

// Copies what a frame draws into memory so that a test can read it afterwards. A batch keeps the
// clip state in force when it was drawn; the batches last until the next beginFrame, while clipLog
// and the frame counters run on. Textures are autoreleased when made, and those from getTexture
// are also retained until the renderer is destroyed.
FakeTexture* FakeTexture::create(int width, int height) {
    auto* t = new FakeTexture(width, height);
    t->autorelease();
    return t;
}

RecordingRenderer::~RecordingRenderer() {
    for (engine::Texture* t : owned_) t->release();
}

engine::Texture* RecordingRenderer::getTexture(const std::string&) {
    engine::Texture* t = FakeTexture::create(64, 32);
    t->retain();
    owned_.push_back(t);
    return t;
}

engine::Texture* RecordingRenderer::createTexture(const uint8_t*, int width, int height) {
    return FakeTexture::create(width, height);
}

void RecordingRenderer::beginFrame(const engine::Color4B&) {
    ++framesBegun;
    batches.clear();
}

void RecordingRenderer::drawTriangles(engine::Texture* texture, const engine::Vertex* vertices,
                                      int vertexCount, const int* indices, int indexCount) {
    // Copies both arrays, so a batch stays readable whatever the caller does with its buffers
    // after the call.
    batches.push_back({texture, std::vector<engine::Vertex>(vertices, vertices + vertexCount),
                       std::vector<int>(indices, indices + indexCount), clipped_, clip_});
}

void RecordingRenderer::setClipRect(const engine::Rect* framePixels) {
    clipped_ = framePixels != nullptr;
    // A null rectangle leaves the old value in clip_, which therefore counts only while clipped_
    // is true.
    if (framePixels) clip_ = *framePixels;
    char line[96];
    if (framePixels) {
        std::snprintf(line, sizeof line, "%g,%g,%g,%g", framePixels->getMinX(), framePixels->getMinY(),
                      framePixels->size.width, framePixels->size.height);
    } else {
        std::snprintf(line, sizeof line, "none");
    }
    clipLog.push_back(line);
}

}  // namespace testing_support
