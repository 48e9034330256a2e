// The one application object.
#include "engine/window/Application.h"

#include <cassert>

namespace engine {

// Registers the single live Application for getInstance(): the constructor sets the pointer and
// the destructor clears it again.
Application* Application::instance_ = nullptr;

Application::Application() {
    assert(!instance_ && "only one Application may exist at a time");
    instance_ = this;
}

Application::~Application() {
    if (instance_ == this) instance_ = nullptr;
}

}  // namespace engine
