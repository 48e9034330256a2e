// The texture cache's budget: pictures nothing holds any more go, least recently used first, but
// never those of the scene shown or the one before it, nor those still held.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

class PlainTexture : public Texture {
public:
    PlainTexture() : Texture(256, 256) {}  // 256 KiB
};

constexpr size_t kOne = 256 * 256 * 4;

Texture* load(const std::string&) {
    return new PlainTexture();  // the cache takes the only reference
}

TEST(TextureCache, KeepsWithinItsBudgetButNeverTheLastTwoScenesNorWhatIsHeld) {
    TextureCache cache;
    auto get = [&](const char* name) {
        Texture* t = cache.get(name, load);
        // A new texture starts with one reference, which the cache now shares.
        if (t->getReferenceCount() == 2) t->release();
        return t;
    };
    get("a");
    get("b");
    RefPtr<Texture> held(get("held"));
    cache.nextScene();
    get("c");
    cache.nextScene();
    get("a");  // used again: no longer among the least recently used
    get("d");
    cache.nextScene();
    get("e");
    EXPECT_EQ(cache.byteSize(), 6 * kOne) << "within the default budget nothing goes";

    cache.setBudget(5 * kOne);
    cache.trim();
    EXPECT_FALSE(cache.contains("b")) << "least recently used, held by nothing";
    EXPECT_TRUE(cache.contains("c")) << "the cache is within its budget once b went";
    EXPECT_EQ(cache.byteSize(), 5 * kOne);

    // Whatever the budget, the scene shown and the one before keep their pictures, and a
    // picture held elsewhere stays (releasing it would free nothing).
    cache.setBudget(0);
    cache.nextScene();
    EXPECT_FALSE(cache.contains("c"));
    EXPECT_FALSE(cache.contains("a")) << "used two scenes ago";
    EXPECT_FALSE(cache.contains("d"));
    EXPECT_TRUE(cache.contains("e")) << "the previous scene's";
    EXPECT_TRUE(cache.contains("held"));
    get("f");
    EXPECT_TRUE(cache.contains("f")) << "the current scene's";
}

}  // namespace
