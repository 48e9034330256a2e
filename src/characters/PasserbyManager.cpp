// Identities, recycling and the random numbers of the passers-by.
#include "characters/PasserbyManager.h"

#include <algorithm>
#include <set>

#include "characters/RandomPasserby.h"
#include "data/DataManager.h"
#include "engine/base/Random.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/skeleton/ArmatureDisplay.h"

bool PasserbyManager::skeletonsLoaded = false;
// "The time" is the game's own running time in whole seconds (frames at 60 a second), so a run
// started with --seed draws the same passers-by every time; the generator is the game's one
// random source, seeded from the clock unless --seed fixes it.
std::function<int64_t()> PasserbyManager::timeSource = [] {
    return int64_t(engine::Director::getInstance()->getTotalFrames() / 60);
};
std::function<int()> PasserbyManager::randomSource = [] { return engine::Random::getInstance().nextInt(); };
std::function<void(unsigned)> PasserbyManager::seedSource = [](unsigned seed) {
    engine::Random::getInstance().seed(seed);
};

PasserbyManager* PasserbyManager::create() {
    auto* manager = new PasserbyManager();
    manager->autorelease();
    return manager;
}

int PasserbyManager::drawRandom() {
    const uint32_t sum = uint32_t(timeSource()) + uint32_t(randomSource());
    return int32_t(sum);
}

void PasserbyManager::reseed() {
    seedSource(unsigned(uint32_t(randomSource()) + uint32_t(timeSource())));
}

bool PasserbyManager::setUp() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    charaList = files->getValueVectorFromFile("db_resource/random_chara_list.xml");
    randomLists = files->getValueMapFromFile("script/dialogue/randomList.xml");
    if (!skeletonsLoaded) {
        std::set<std::string> loaded;
        for (const engine::DataValue& entry : charaList) {
            std::string name = engine::lookup(entry.asMap(), "path_name").asString();
            if (!name.empty() && loaded.insert(name).second) GeneralCharacter::loadSkeleton(name);
        }
        skeletonsLoaded = true;
    }
    reseed();
    if (charaList.empty()) {
        passers.clear();  // nobody to send out: a street without passers-by
        return true;
    }
    for (auto& passer : passers) {
        giveIdentity(passer);
        passer->setupPasserby(sceneLength);
        if (passer->stage) passer->stage->addChild(passer);
        passer->scheduleUpdate();
    }
    return true;
}

std::string PasserbyManager::randomTag(const std::string& key) {
    const engine::DataList& list = engine::lookup(randomLists, key).asList();
    reseed();
    const int n = randomSource();
    if (list.empty()) return "";
    return list[size_t(n) % list.size()].asString();
}

void PasserbyManager::giveIdentity(RandomPasserby* passer) {
    // Identities come from the first four entries; a shorter list uses what it has.
    const size_t pool = std::min<size_t>(4, charaList.size());
    if (pool == 0) return;
    const engine::DataMap& entry = charaList[size_t(randomSource()) % pool].asMap();
    const std::string name = engine::lookup(entry, "path_name").asString();
    passer->profile.name = name;
    const int language = DataManager::getInstance()->getCurLanguage();
    if (language == 0) passer->setName(engine::lookup(entry, "name_en").asString());
    if (language == 1) passer->setName(engine::lookup(entry, "name_zh").asString());
    passer->height =
        engine::lookup(entry, "scale").asFloat() * engine::Director::getInstance()->getVisibleSize().height;
    passer->talkTag = randomTag(engine::lookup(entry, "talk").asString());
    passer->reactKey = engine::lookup(entry, "react").asString();
    passer->initCharacter(name, "walk");
    // The display hangs from the world layer, not from the passer-by: hold it ourselves.
    heldDisplays_.emplace_back(passer->display);
}

void PasserbyManager::releaseDisplay(RandomPasserby* passer) {
    engine::ArmatureDisplay* display = passer->display;
    if (!display) return;
    passer->disposeCharacter();
    for (size_t i = 0; i < heldDisplays_.size(); ++i) {
        if (heldDisplays_[i].get() == display) {
            heldDisplays_.erase(heldDisplays_.begin() + long(i));  // may free the display
            break;
        }
    }
}

void PasserbyManager::disposePasserby() {
    for (auto& passer : passers) {
        passer->unscheduleUpdate();
        releaseDisplay(passer);
    }
}

void PasserbyManager::stepFrame(float /*dt*/) {
    for (auto& passer : passers) {
        if (!passer->onStage || !passer->display) continue;
        const float x = passer->display->getPositionX();
        const bool gone = passer->facingLeft ? x < passer->leftStart : x > passer->rightStart;
        if (!gone) continue;
        passer->unscheduleUpdate();
        releaseDisplay(passer);
        giveIdentity(passer);
        passer->resetPasserby();
        passer->scheduleUpdate();
    }
}
