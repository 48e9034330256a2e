// The cost of animating characters: one armature advanced and posed per frame with the body,
// mouth and evidence layers playing, and building a display from loaded data (done for every
// character at each scene entry).
#include <benchmark/benchmark.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/skeleton/SkeletonFactory.h"

using namespace engine;

namespace {

// The statics make one factory serve the whole run: the first call reads both JSON files, later
// calls return at once. Each benchmark calls this before its loop, so file reading stays out of
// the measured time.
SkeletonFactory& loadedFactory() {
    static SkeletonFactory factory;
    static bool loaded = false;
    if (!loaded) {
        FileUtils::getInstance()->setAssetsRoot(std::string(DUSKFALL_SOURCE_DIR) + "/assets");
        factory.loadSkeletonData("db_resource/songshan/songshan_ske.json");
        factory.loadTextureAtlasData("db_resource/songshan/songshan_tex.json");
        loaded = true;
    }
    return factory;
}

void BM_AdvanceThreeLayers(benchmark::State& state) {
    RefPtr<ArmatureDisplay> display = loadedFactory().buildArmatureDisplay("songshan");
    display->play("walk", 0);
    // The bone masks confine talk to the mouth and show to the right upper arm, so the walk on the
    // layer below still drives the other bones.
    AnimationState* talk = display->fadeIn("talk", 0, 0, 1, "");
    talk->addBoneMask("mouth", false);
    AnimationState* show = display->fadeIn("show", 0.2f, 0, 2, "");
    show->setResetToPose(false);
    show->addBoneMask("right_upper_arm", true);
    for (auto _ : state) {
        display->stepFrame(1.0f / 60);
        benchmark::DoNotOptimize(display->getArmature()->getBoneWorld(0));
    }
}
BENCHMARK(BM_AdvanceThreeLayers);

// A fade of 0.2 s lasts 12 steps of 1/60 s, yet a new one starts before each step, so fades keep
// interrupting one another.
void BM_CrossFadeEveryFrame(benchmark::State& state) {
    RefPtr<ArmatureDisplay> display = loadedFactory().buildArmatureDisplay("songshan");
    bool walking = false;
    for (auto _ : state) {
        display->fadeIn(walking ? "steady" : "walk", 0.2f, 0, 0, "");
        walking = !walking;
        display->stepFrame(1.0f / 60);
    }
}
BENCHMARK(BM_CrossFadeEveryFrame);

void BM_BuildDisplay(benchmark::State& state) {
    SkeletonFactory& factory = loadedFactory();
    for (auto _ : state) {
        RefPtr<ArmatureDisplay> display = factory.buildArmatureDisplay("songshan");
        display->play("steady", 0);
        benchmark::DoNotOptimize(display.get());
        // Without the drain, objects autoreleased by each pass would pile up; its cost is part of
        // the time measured.
        AutoreleasePool::getInstance().drain();
    }
}
BENCHMARK(BM_BuildDisplay);

}  // namespace

BENCHMARK_MAIN();
