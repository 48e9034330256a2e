// A renderer that draws nothing and remembers every call, for tests of what nodes hand to the
// drawing backend.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace testing_support {

/// A texture of a given size that owns no pixels.
class FakeTexture : public engine::Texture {
public:
    static FakeTexture* create(int width, int height);

private:
    FakeTexture(int width, int height) : engine::Texture(width, height) {}
};

class RecordingRenderer : public engine::Renderer {
public:
    struct Batch {
        engine::Texture* texture;
        std::vector<engine::Vertex> vertices;
        std::vector<int> indices;
        bool clipped;
        engine::Rect clip;  // valid when clipped
    };

    explicit RecordingRenderer(engine::Size output = engine::Size(960, 540)) : output_(output) {}
    ~RecordingRenderer() override;

    engine::Texture* getTexture(const std::string& fullPath) override;
    engine::Texture* createTexture(const uint8_t* rgba, int width, int height) override;
    engine::Font* getFont(const std::string&, int) override { return nullptr; }
    void purgeCaches() override {}
    engine::Size getOutputSize() const override { return output_; }
    void beginFrame(const engine::Color4B&) override;
    void drawTriangles(engine::Texture* texture, const engine::Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void setClipRect(const engine::Rect* framePixels) override;
    void endFrame() override { ++framesEnded; }
    bool saveScreenshot(const std::string&) override { return false; }

    std::vector<Batch> batches;
    std::vector<std::string> clipLog;  // "x,y,w,h" or "none", one per setClipRect
    int framesBegun = 0, framesEnded = 0;

private:
    engine::Size output_;
    bool clipped_ = false;
    engine::Rect clip_;
    std::vector<engine::Texture*> owned_;
};

}  // namespace testing_support
