// Keeps what a frame would draw so that a frame the same as the last one drawn costs no filling
// and no present: a still title menu or a quiet story scene then uses next to no CPU. The walk of
// the scene (projection on the CPU) runs every frame into the recorder; only a frame that differs
// from the one on screen is sent on to the real renderer.
//
// Textures, fonts and screenshots go straight to the target. The textures of the frame on screen
// are held, so none can be freed and its address reused by another picture while frames are
// compared. Glyph pages only ever gain glyphs, so a page's address stands for its content too.
//
// Positions count as the same within half a pixel of the frame shown, which no one can
// see: a part of a character breathing slowly is drawn again each time it has moved that far, not
// sixty times a second. The frame shown is the reference, so the picture never lags its scene by
// more than that.
//
// On a target that keeps its last frame, a frame that differs from the one shown only in where
// its triangles lie or how they are coloured (a character breathing, a clock hand) redraws just
// the rectangles holding those changes.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class FrameRecorder : public Renderer {
public:
    /// Begins a frame that will be drawn by `target` (which must outlive the frame).
    void record(Renderer* target);
    /// After endFrame: the recorded frame is the one `target` shows now, drawn with its pixels
    /// (positions within kUnseenShift). Remembers what differs for replay.
    bool matchesShownFrame();
    /// Draws the recorded frame on the target (only what changed, where the target allows); it
    /// becomes the frame shown.
    void replay();
    /// Drops the frame shown (and the textures held for it): the next frame is drawn whatever it
    /// holds. For a new view or renderer, or after anything drew behind the recorder's back.
    void forget();

    Texture* getTexture(const std::string& fullPath) override;
    Texture* createTexture(const uint8_t* rgba, int width, int height) override;
    Font* getFont(const std::string& fullPath, int pixelSize) override;
    void purgeCaches() override;
    Size getOutputSize() const override;
    void beginFrame(const Color4B& clearColor) override;
    void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void setClipRect(const Rect* framePixels) override;
    void endFrame() override {}
    bool saveScreenshot(const std::string& path) override;
    void setDiscardPixels(bool discard) override;
    bool isDiscardingPixels() const override;
    bool keepsLastFrame() const override;
    bool drawsPerspective() const override;

private:
    struct Command {
        enum Kind { CLEAR, TRIANGLES, CLIP, NO_CLIP } kind;
        Texture* texture;
        Color4B color;
        Rect clip;
        size_t firstVertex, vertexCount, firstIndex, indexCount;
        bool indexed;
        bool operator==(const Command& o) const;
    };
    struct Frame {
        std::vector<Command> commands;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        void clear();
    };
    enum class Change { NONE, PARTS, WHOLE };

    /// How far (frame pixels) a vertex may stand from where the frame shown has it and still
    /// count as unmoved.
    static constexpr float kUnseenShift = 0.5f;
    /// How the frame recorded differs from the one shown: NONE when they look alike; PARTS when
    /// only vertices differ (damage_ then holds a few rectangles of frame pixels around every
    /// difference); WHOLE for other draws, clears or clips, or when nothing is known on screen.
    /// Draws that moved too little to see take back the vertices they have on screen, which
    /// keeps the frame shown the true reference for the next comparison.
    Change compareWithShown();

    Renderer* target_ = nullptr;
    Frame recording_;
    Frame shown_;
    Renderer* shownOn_ = nullptr;  // null: nothing known to be on screen
    std::vector<RefPtr<Texture>> held_;
    std::vector<Rect> damage_;
    Change change_ = Change::WHOLE;
    bool compared_ = false;  // change_ is that of the frame recorded
};

}  // namespace engine
