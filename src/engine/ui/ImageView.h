// A picture as a widget. Its size is the image's size, so children stand in the picture's own,
// unscaled coordinates and scale and move with it (map tags on the map picture).
#pragma once

#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine {

class ImageView : public Widget {
public:
    static ImageView* create(const std::string& imageFile = "");

    /// Replaces the picture; the content size becomes the new image's size.
    void loadTexture(const std::string& imageFile);
    const std::string& getImageFile() const { return imageFile_; }
    /// Mirrors the picture in place.
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }

    void draw(DrawContext& context, const Mat4& transform, uint8_t opacity) override;

protected:
    ImageView() = default;
    template <class EngineObject, class... EngineArgs>
    friend EngineObject* ::engine::createObject(EngineArgs&&... args);
    std::string controlKind() const override { return "image"; }

private:
    WidgetImage image_;
    std::string imageFile_;
    bool flippedX_ = false;
};

}  // namespace engine
