// SDL events as the engine sees them: positions in game-view pixels (origin
// bottom-left, letterbox taken off), fingers as pointers, the Ctrl-drag pinch,
// the wheel, keys, and the window's pause and close requests. The window is
// real, on SDL's offscreen video driver.

#include "platform/sdl/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input/Input.h"

namespace platform {
namespace {

class SdlInputTest : public ::testing::Test {
protected:
    void open(int width, int height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        window_ = SdlWindow::open("input test", width, height, error);
        ASSERT_TRUE(window_) << error;
        sdlInput_ = std::make_unique<SdlInput>(input_, *window_);
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own start-up events
    }
    void TearDown() override {
        SDL_SetModState(KMOD_NONE);
        sdlInput_.reset();
        window_.reset();
    }

    void mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void mouseMove(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    void windowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    // One frame: SDL's queue into the engine's, then the engine's input phase.
    WindowRequests frame() {
        WindowRequests r = sdlInput_->pumpEvents();
        input_.update();
        return r;
    }
    const engine::Touch& touch(int pointerId) {
        const engine::Touch* t = input_.findTouch(pointerId);
        static const engine::Touch none{-1, {}, {}, engine::TouchPhase::Canceled};
        EXPECT_TRUE(t) << "no touch " << pointerId;
        return t ? *t : none;
    }

    engine::Input input_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlInput> sdlInput_;
};

TEST_F(SdlInputTest, MouseIsPointerZeroInGameViewPixels) {
    open(540, 960);
    mouseButton(true, 100, 200);
    frame();
    ASSERT_EQ(input_.touchCount(), 1);
    EXPECT_EQ(touch(0).position, (engine::Vec2{100, 760}));  // y up from the bottom
    EXPECT_EQ(touch(0).phase, engine::TouchPhase::Began);
    EXPECT_TRUE(input_.getMouseButtonDown(0));
    mouseMove(120, 180);
    frame();
    EXPECT_EQ(touch(0).position, (engine::Vec2{120, 780}));
    EXPECT_EQ(touch(0).phase, engine::TouchPhase::Moved);
    mouseButton(false, 120, 180);
    frame();
    EXPECT_TRUE(input_.getMouseButtonUp(0));
    mouseButton(true, 10, 10, SDL_BUTTON_RIGHT);
    frame();
    EXPECT_TRUE(input_.getMouseButtonDown(1));
    EXPECT_EQ(input_.touchCount(), 0);  // only the primary button is a touch
}

TEST_F(SdlInputTest, LetterboxBarsAreTakenOff) {
    open(1080, 960);  // too wide: the 540-wide game view starts at x = 270
    mouseButton(true, 270 + 40, 960 - 30);
    frame();
    EXPECT_EQ(touch(0).position, (engine::Vec2{40, 30}));
    EXPECT_EQ(sdlInput_->fromReference(1080, 0), (engine::Vec2{540, 960}));
    EXPECT_EQ(sdlInput_->fromReference(540, 1920), (engine::Vec2{270, 0}));
}

TEST_F(SdlInputTest, FingersArePointersAndFreedIdsAreReused) {
    open(540, 960);
    finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 78, 0.25f, 0.25f);
    frame();
    ASSERT_EQ(input_.touchCount(), 2);
    EXPECT_EQ(touch(0).position, (engine::Vec2{270, 480}));
    EXPECT_EQ(touch(1).position, (engine::Vec2{135, 720}));
    finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    frame();
    frame();
    finger(SDL_FINGERDOWN, 79, 0.75f, 0.75f);  // the first finger's id is free again
    finger(SDL_FINGERMOTION, 78, 0.3f, 0.25f);
    frame();
    EXPECT_EQ(touch(0).position, (engine::Vec2{405, 240}));
    EXPECT_EQ(touch(1).position, (engine::Vec2{162, 720}));
}

TEST_F(SdlInputTest, CtrlDragIsATwoFingerPinchAboutTheCentre) {
    open(540, 960);
    SDL_SetModState(KMOD_LCTRL);
    mouseButton(true, 170, 480);
    frame();
    ASSERT_EQ(input_.touchCount(), 2);
    EXPECT_EQ(touch(0).position, (engine::Vec2{170, 480}));
    EXPECT_EQ(touch(1).position, (engine::Vec2{370, 480}));  // mirrored about (270, 480)
    mouseMove(70, 480);                                      // fingers apart
    frame();
    EXPECT_EQ(touch(1).position, (engine::Vec2{470, 480}));
    mouseButton(false, 70, 480);
    frame();
    frame();
    EXPECT_EQ(input_.touchCount(), 0);
    // Without Ctrl a press is one finger again.
    SDL_SetModState(KMOD_NONE);
    mouseButton(true, 170, 480);
    frame();
    EXPECT_EQ(input_.touchCount(), 1);
}

TEST_F(SdlInputTest, APauseLetsGoOfHeldButtonsFingersAndThePinch) {
    open(540, 960);
    auto pause = [&] {  // what the frame loop does when the window loses focus
        sdlInput_->releaseAll();
        input_.releaseAll();
        frame();
        frame();
        EXPECT_EQ(input_.touchCount(), 0);
    };
    SDL_SetModState(KMOD_LCTRL);
    mouseButton(true, 170, 480);  // a Ctrl-drag pinch held through the pause
    frame();
    ASSERT_EQ(input_.touchCount(), 2);
    SDL_SetModState(KMOD_NONE);
    pause();
    // Back in the game, the next press is a press, one finger, not a pinch.
    mouseButton(true, 100, 200);
    frame();
    ASSERT_EQ(input_.touchCount(), 1);
    EXPECT_EQ(touch(0).phase, engine::TouchPhase::Began);
    mouseButton(false, 100, 200);
    frame();
    frame();
    // A finger held through the pause does not keep its pointer.
    finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    frame();
    pause();
    finger(SDL_FINGERDOWN, 78, 0.25f, 0.25f);
    frame();
    ASSERT_EQ(input_.touchCount(), 1);
    EXPECT_EQ(touch(0).position, (engine::Vec2{135, 720}));
}

TEST_F(SdlInputTest, WheelAndKeys) {
    open(540, 960);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 2;
    wheel.wheel.y = 2;
    SDL_PushEvent(&wheel);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_3;
    SDL_PushEvent(&key);
    frame();
    EXPECT_FLOAT_EQ(input_.getAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_TRUE(input_.getKeyDown(engine::Key::Digit3));
    key.key.repeat = 1;  // held keys repeat in SDL; the game sees one press
    SDL_PushEvent(&key);
    frame();
    EXPECT_FALSE(input_.getKeyDown(engine::Key::Digit3));
    EXPECT_TRUE(input_.getKey(engine::Key::Digit3));
}

TEST_F(SdlInputTest, WindowEventsBecomePauseResumeAndClose) {
    open(540, 960);
    struct Case {
        Uint8 event;
        bool pause, resume, close;
    };
    const Case cases[] = {
        {SDL_WINDOWEVENT_MINIMIZED, true, false, false},
        {SDL_WINDOWEVENT_FOCUS_LOST, true, false, false},
        {SDL_WINDOWEVENT_RESTORED, false, true, false},
        {SDL_WINDOWEVENT_FOCUS_GAINED, false, true, false},
        {SDL_WINDOWEVENT_CLOSE, false, false, true},
    };
    for (const Case& c : cases) {
        windowEvent(c.event);
        WindowRequests r = frame();
        EXPECT_EQ(r.pause, c.pause) << int(c.event);
        EXPECT_EQ(r.resume, c.resume) << int(c.event);
        EXPECT_EQ(r.close, c.close) << int(c.event);
    }
    // Minimised and restored within one frame: the later one wins.
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    WindowRequests r = frame();
    EXPECT_FALSE(r.pause);
    EXPECT_TRUE(r.resume);
}

}  // namespace
}  // namespace platform
