// duskfall's entry point: the command line, the platform backends (window or headless, sound or
// silence), the game's application object, the frame loop and the automation around it.
#include <SDL.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApplication.h"
#include "app/LiveReload.h"
#include "data/DataManager.h"
#include "engine/audio/headless/HeadlessAudio.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/automation/InputRecorder.h"
#include "engine/automation/ReplayRunner.h"
#include "engine/automation/ReplayScript.h"
#include "engine/automation/StateDump.h"
#include "engine/base/Random.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/window/FrameLoop.h"
#include "engine/window/View.h"
#include "engine/window/sdl/SdlWindowView.h"
#include "menus/MenuScene.h"
#include "widgets/Notice.h"

#ifndef DUSKFALL_INSTALLED_ASSETS
#define DUSKFALL_INSTALLED_ASSETS "/usr/share/duskfall/assets"
#endif

namespace {

/// What every data folder holds: the game cannot start without them.
const char* const kDataMarkers[] = {"globalValue.xml", "independentValue.xml", "script/event_list.xml"};

std::string dataMarkerList() {
    std::string list;
    for (const char* marker : kDataMarkers) list += std::string(list.empty() ? "" : ", ") + marker;
    return list;
}

bool holdsGameData(const std::string& dir) {
    for (const char* marker : kDataMarkers)
        if (engine::FileUtils::findInside(dir, marker).empty()) return false;
    return true;
}

/// The data folder: --assets DIR, else the assets in the working directory, beside the program
/// (a build tree), or installed. "" with the reason, naming what was looked for, when none holds
/// the game's data.
std::string findAssets(const std::string& asked, std::string* error) {
    std::vector<std::string> candidates;
    if (!asked.empty()) {
        struct stat st {};
        if (stat(asked.c_str(), &st) != 0) {
            *error = "--assets " + asked + ": no such folder";
            return "";
        }
        if (!S_ISDIR(st.st_mode)) {
            *error = "--assets " + asked + ": not a folder";
            return "";
        }
        candidates.push_back(asked);
    } else {
        candidates.push_back("assets");
        if (char* base = SDL_GetBasePath()) {
            std::string dir = base;
            SDL_free(base);
            for (const char* relative : {"assets", "../assets", "../share/duskfall/assets"})
                candidates.push_back(dir + relative);
        }
        candidates.push_back(DUSKFALL_INSTALLED_ASSETS);
    }
    for (const std::string& dir : candidates)
        if (holdsGameData(dir)) return dir;
    std::string places;
    for (const std::string& dir : candidates) places += "\n  " + dir;
    *error = "no game data (" + dataMarkerList() + ") in" + places;
    return "";
}

/// --language: the global values "lau" 1 and "lan" 0 or 1, stored before the game starts. The value
/// store itself writes them, so a damaged global file is set aside as at any start rather than
/// overwritten; the store is then dropped so the game's own start reads the language afresh.
void storeLanguage(int language) {
    DataManager* store = DataManager::getInstance();
    store->setGlobalValue("lau", 1);
    store->setGlobalValue("lan", language);
    DataManager::destroyInstance();
}

/// Benchmarks time start-up to the first drawn frame without the process's tear-down: with
/// DUSKFALL_NOTE_LOOP_END set to a file, the wall time (seconds since the epoch) at which the
/// frame loop ended is written there.
void noteLoopEnd() {
    const char* path = std::getenv("DUSKFALL_NOTE_LOOP_END");
    if (!path || !*path) return;
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    if (FILE* f = std::fopen(path, "w")) {
        std::fprintf(f, "%.6f\n", now);
        std::fclose(f);
    }
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine options;
    std::string error;
    if (!CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
        std::fprintf(stderr, "duskfall: %s\n%s", error.c_str(), CommandLine::usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }

    std::vector<engine::ReplayAction> actions;
    uint32_t replaySeed = 0;
    bool replayHasSeed = false;
    if (!options.outputDir.empty() && !std::filesystem::is_directory(options.outputDir)) {
        std::fprintf(stderr, "duskfall: --output-dir %s: not a folder\n", options.outputDir.c_str());
        return 2;
    }
    if (!options.replay.empty() &&
        (!engine::ReplayScript::load(options.replay, &actions, &error, &replaySeed, &replayHasSeed) ||
         !engine::ReplayScript::confineOutputs(&actions, options.replay, options.outputDir, &error))) {
        std::fprintf(stderr, "duskfall: %s\n", error.c_str());
        return 2;
    }
    // Before any window opens or any save is written.
    const std::string assets = findAssets(options.assets, &error);
    if (assets.empty()) {
        std::fprintf(stderr, "duskfall: %s\n", error.c_str());
        return 1;
    }

    // A recorded run repeats with the seed it was recorded with, unless told otherwise.
    if (options.seedGiven)
        engine::Random::getInstance().seed(options.seed);
    else if (replayHasSeed)
        engine::Random::getInstance().seed(replaySeed);
    // What goes wrong with the saves is shown on screen, from the first write on.
    DataManager::setProblemListener(Notice::show);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setAssetsRoot(assets);
    if (!options.saveDir.empty()) files->setWritablePath(options.saveDir);
    if (options.language >= 0) storeLanguage(options.language);

    // The title's pictures are read while the window opens.
    MenuScene::prefetchPictures();
    GameApplication app;
    app.initSurfaceAttributes();
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = options.headless
                             ? engine::createHeadlessView(options.width, options.height)
                             : engine::createWindowView("duskfall", options.width, options.height);
    if (!view || !view->getRenderer()) {
        std::fprintf(stderr, "duskfall: cannot open %s (for runs without a display use --headless)\n",
                     options.headless ? "an offscreen surface" : "a window");
        return 1;
    }
    director->setView(view);
    // Headless frames are walked and projected in full, but pixels are filled only for the
    // screenshots asked for: a long automated run then costs its logic, not its drawing.
    if (options.headless) view->getRenderer()->setDiscardPixels(true);
    if (auto* window = dynamic_cast<engine::SdlWindowView*>(view)) {
        const std::string icon = files->fullPathForFilename("img/icon.png");
        if (!icon.empty()) window->setIcon(icon);
    }
    std::unique_ptr<engine::Audio> audio;
    if (options.headless)
        audio = std::make_unique<engine::HeadlessAudio>();
    else
        audio = std::make_unique<engine::SdlAudio>();
    director->setAudio(audio.get());

    int status = 0;
    {
        engine::FrameLoop loop(director, view);
        engine::ReplayRunner runner(std::move(actions), options.replay);
        std::unique_ptr<engine::InputRecorder> recorder;
        if (!options.record.empty()) {
            recorder = std::make_unique<engine::InputRecorder>(
                options.record, [&loop] { return loop.getFramesRun(); },
                engine::Random::getInstance().getSeed());
            if (!recorder->isOpen()) status = 1;
        }

        if (status == 0 && !app.applicationDidFinishLaunching()) {
            std::fprintf(stderr, "duskfall: the game did not start\n");
            status = 1;
        }
        if (status == 0) {
            if (options.frames >= 0)
                loop.setFrameLimit(options.frames);
            else if (options.headless)
                loop.setFrameLimit(options.replay.empty() ? 1 : long(runner.getLastFrame()) + 1);
            // An author's run (--watch) reloads the story's data as it changes, and on Ctrl+R.
            std::unique_ptr<LiveReload> live;
            if (options.watch) live = std::make_unique<LiveReload>();
            if (!runner.isEmpty() || live)
                loop.setFrameHook([&runner, &live](unsigned int frame) {
                    if (live) live->tick();
                    return runner.applyFrame(frame);
                });
            loop.run();
            noteLoopEnd();
            if (runner.hasFailed() || (recorder && recorder->hasFailed())) status = 1;

            if (!options.screenshot.empty() &&
                !engine::ReplayRunner::captureScreenshot(options.screenshot, loop.getFramesRun() == 0))
                status = 1;
            if (!options.dump.empty() && !engine::StateDump::write(options.dump, loop.getFramesRun()))
                status = 1;
        }
    }

    director->reset();
    director->setAudio(nullptr);
    audio.reset();
    SDL_Quit();
    return status;
}
