// Owns the passers-by of an outdoor scene: loads their skeletons once per scene, gives each a
// random identity from the first four entries of the list, and recycles those that have left.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/files/DataValue.h"
#include "engine/scene/Node.h"

class RandomPasserby;

class PasserbyManager : public engine::Node {
public:
    static PasserbyManager* create();

    bool setUp() override;
    void stepFrame(float dt) override;
    /// Stops every passer-by and releases its display; called when the scene ends.
    void disposePasserby();
    /// A random dialogue key of the randomList list `key`; "" for an empty list.
    std::string randomTag(const std::string& key);
    /// Draws an identity for a passer-by and builds its display (playing "walk").
    void giveIdentity(RandomPasserby* passer);

    /// The time in seconds plus a random number, wrapped to a 32-bit signed integer.
    static int drawRandom();
    /// Reseeds the generator with a random number plus the time.
    static void reseed();
    /// The sources behind the draws: the game's running time in seconds, the game's random
    /// generator and its seeding. Tests replace them to pick exact numbers.
    static std::function<int64_t()> timeSource;
    static std::function<int()> randomSource;
    static std::function<void(unsigned)> seedSource;

    static bool skeletonsLoaded;

    float sceneLength = 0;
    std::vector<engine::RefPtr<RandomPasserby>> passers;
    engine::DataList charaList;
    engine::DataMap randomLists;

protected:
    PasserbyManager() = default;

private:
    void releaseDisplay(RandomPasserby* passer);
    // The extra references on the passers-by's displays, which hang from the world layer.
    std::vector<engine::RefPtr<engine::Node>> heldDisplays_;
};
