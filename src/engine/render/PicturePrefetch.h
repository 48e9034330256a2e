// Reading pictures ahead: a scene about to be built names its pictures, and they are read and
// decoded on other threads while the rest of it is set up (or while the window opens), so that
// making their textures later waits only for what is left.
#pragma once

#include <string>

namespace engine {

/// Starts reading the picture at `fullPath` on another thread unless that has begun already;
/// the next Renderer::getTexture of the same path takes the result. Harmless for missing files.
void prefetchPicture(const std::string& fullPath);

}  // namespace engine
