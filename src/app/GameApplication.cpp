// Start-up and display set-up of the game.
#include "app/GameApplication.h"

#include <algorithm>

#include "engine/action/IntervalActions.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/window/View.h"

using namespace engine;

const Size GameApplication::designSize(960, 540);
const Size GameApplication::smallFrameBand(480, 320);
const Size GameApplication::mediumFrameBand(1024, 768);
const Size GameApplication::largeFrameBand(2048, 1536);

namespace {

// A placeholder first screen that exercises the drawing layer: rectangles, a picture, labels in
// both scripts with shadows, and a sprite that walks and turns.
Scene* createDemoScene() {
    Scene* scene = Scene::create();
    scene->setName("demo");
    const Size s = Director::getInstance()->getVisibleSize();

    DrawNode* sky = DrawNode::create();
    sky->drawSolidRect(Vec2(0, 0), Vec2(s.width, s.height), Color4F(0.10f, 0.12f, 0.22f, 1));
    sky->drawSolidRect(Vec2(0, 0), Vec2(s.width, s.height * 0.3f), Color4F(0.22f, 0.17f, 0.14f, 1));
    scene->addChild(sky, -1);

    Sprite* picture = Sprite::create("img/menu.png");
    if (picture->getContentSize().height > 0) {
        picture->setScale(s.height / picture->getContentSize().height);
        picture->setPosition(s.width / 2, s.height / 2);
        picture->setOpacity(160);
        scene->addChild(picture);
    }

    DrawNode* veil = DrawNode::create();
    veil->drawSolidRect(Vec2(s.width * 0.2f, s.height * 0.55f), Vec2(s.width * 0.8f, s.height * 0.85f),
                        Color4F(0, 0, 0, 1));
    veil->setOpacity(100);
    scene->addChild(veil);

    Label* title = Label::createWithTTF("Lamplight Cases", "fonts/black.ttf", s.height * 0.1f);
    title->enableShadow(Color4B(166, 166, 166, 255), Size(-2, -2));
    title->setPosition(s.width / 2, s.height * 0.75f);
    scene->addChild(title);
    Label* subtitle = Label::createWithTTF("灯下案卷", "fonts/black.ttf", s.height * 0.08f);
    subtitle->setTextColor(Color4B(255, 200, 120, 255));
    subtitle->setPosition(s.width / 2, s.height * 0.63f);
    scene->addChild(subtitle);

    // A lamp: a soft round texture made here, so the demo needs no picture file.
    if (Renderer* renderer = Director::getInstance()->getRenderer()) {
        const int n = 64;
        std::vector<uint8_t> pixels(size_t(n) * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float a = std::max(0.0f, 1 - (dx * dx + dy * dy));
                uint8_t* p = &pixels[(size_t(y) * n + x) * 4];
                p[0] = 255;
                p[1] = 210;
                p[2] = 120;
                p[3] = uint8_t(a * 255);
            }
        if (Texture* texture = renderer->createTexture(pixels.data(), n, n)) {
            Sprite* lamp = Sprite::createWithTexture(texture, Rect(0, 0, float(n), float(n)));
            lamp->setPosition(s.width * 0.2f, s.height * 0.22f);
            scene->addChild(lamp);
            lamp->runAction(RepeatForever::create(Sequence::create(
                {MoveBy::create(3, Vec2(s.width * 0.6f, 0)), MoveBy::create(3, Vec2(-s.width * 0.6f, 0))})));
        }
    }

    Label* hint = Label::createWithTTF("The title menu opens here once the story is in.", "fonts/black.ttf",
                                       s.height * 0.045f, Size(s.width * 0.5f, 0), TextHAlignment::CENTER);
    hint->setPosition(s.width / 2, s.height * 0.1f);
    scene->addChild(hint);
    return scene;
}

}  // namespace

void GameApplication::initSurfaceAttributes() {
    SurfaceAttributes attributes;
    attributes.red = 8;
    attributes.green = 8;
    attributes.blue = 8;
    attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    attributes.multisamplingCount = 0;
    View::setSurfaceAttributes(attributes);
}

float GameApplication::contentScaleForFrameHeight(float frameHeight) {
    auto factorOf = [](const Size& band) {
        return std::min(band.height / designSize.height, band.width / designSize.width);
    };
    if (frameHeight > mediumFrameBand.height) return factorOf(largeFrameBand);
    if (frameHeight > smallFrameBand.height) return factorOf(mediumFrameBand);
    return factorOf(smallFrameBand);
}

bool GameApplication::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    View* view = director->getView();
    if (!view) {
        view = createWindowView("duskfall", int(designSize.width), int(designSize.height));
        if (!view) return false;
        director->setView(view);
    }
    view->setDesignResolutionSize(designSize.width, designSize.height, ResolutionPolicy::SHOW_ALL);
    director->setContentScaleFactor(contentScaleForFrameHeight(view->getFrameSize().height));
    director->runWithScene(createDemoScene());
    return true;
}

void GameApplication::applicationDidEnterBackground() { Director::getInstance()->stopAnimation(); }

void GameApplication::applicationWillEnterForeground() { Director::getInstance()->startAnimation(); }
