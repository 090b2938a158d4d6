/*
 * Exercises interface picking, pointer events, canvas groups and buttons in small headless scenes.
 * The picking tests ask the raycast about a screen point directly and run no frame. The event
 * tests set the pointer by hand, run a frame, and compare the strings that recorder components
 * wrote into a shared log. Hover state carries over between steps of one test, so the expected
 * enter and exit events depend on where the pointer was left before.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEventTrigger.h"

namespace orbrace::test {
namespace {

// Screen pixels of canvas points: 2/3 pixel per unit, y flipped, on the 1280x720 screen.
glm::vec2 ScreenOf(glm::vec2 canvasPoint) {
    // Canvas y grows upwards and screen y downwards, hence the subtraction from the screen height.
    // Canvas (960, 540) gives (640, 360), and (20, 20) gives about (13.3, 706.7), near the bottom
    // left of the screen.
    return {canvasPoint.x * 2.0f / 3.0f, 720.0f - canvasPoint.y * 2.0f / 3.0f};
}
const glm::vec2 CENTRE = ScreenOf({960, 540});
const glm::vec2 EMPTY_CORNER = ScreenOf({20, 20});

// Returns nullptr when nothing is hit, so tests that go on to read Name() rely on a hit being
// there. Objects are compared by address, not by name.
GameObject* HitAt(glm::vec2 screenPoint) {
    Graphic* hit = EventSystem::Raycast(screenPoint);
    return hit != nullptr ? &hit->GetGameObject() : nullptr;
}

TEST(UiGroups, AlphaMultipliesDownTheHierarchy) {
    UiTestScene ui;
    RectTransform& outer = ui.AddRect("Outer", ui.CanvasObject(), {400, 400});
    RectTransform& inner = ui.AddRect("Inner", outer.GetGameObject(), {200, 200});
    Image& image = ui.AddImage("Image", inner.GetGameObject(), {100, 100});
    image.SetColor({1, 1, 1, 0.8f});
    CanvasGroup& outerGroup = outer.GetGameObject().AddComponent<CanvasGroup>();
    CanvasGroup& innerGroup = inner.GetGameObject().AddComponent<CanvasGroup>();
    outerGroup.SetAlpha(0.5f);
    innerGroup.SetAlpha(0.5f);
    // Both groups apply to the image's own alpha: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(image.DrawColor().a, 0.2f);

    innerGroup.SetIgnoreParentGroups(true);
    // The inner group now cuts off the outer one, which leaves 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(image.DrawColor().a, 0.4f);

    innerGroup.SetIgnoreParentGroups(false);
    // A disabled group counts as absent, so the outer group reaches the image again. The ignore
    // flag is reset first, so that only the disabling is tested; the 0.4 now comes from the outer
    // group's 0.5.
    innerGroup.SetEnabled(false);
    EXPECT_FLOAT_EQ(image.DrawColor().a, 0.4f);

    outerGroup.SetInteractable(false);
    innerGroup.SetEnabled(true);
    // A group cannot switch interaction back on for itself while a parent group has it off. Only
    // ignoring the parents, as below, frees it.
    innerGroup.SetInteractable(true);
    EXPECT_FALSE(CanvasGroup::StateOf(image.GetGameObject()).interactable);
    innerGroup.SetIgnoreParentGroups(true);
    EXPECT_TRUE(CanvasGroup::StateOf(image.GetGameObject()).interactable);
}

TEST(UiPicking, TopmostTargetInDrawOrderIsHit) {
    UiTestScene ui;
    Image& below = ui.AddImage("Below", ui.CanvasObject(), {300, 300});
    Image& above = ui.AddImage("Above", ui.CanvasObject(), {300, 300});
    EXPECT_EQ(HitAt(CENTRE), &above.GetGameObject());

    // A child is drawn over its parent but under its parent's later siblings.
    Image& child = ui.AddImage("Child", below.GetGameObject(), {100, 100});
    EXPECT_EQ(HitAt(CENTRE), &above.GetGameObject());
    // Draw order is Below, Child, Above. With Above inactive, Child is the topmost one left.
    above.GetGameObject().SetActive(false);
    EXPECT_EQ(HitAt(CENTRE), &child.GetGameObject());

    // Child is still active and enabled, but the ray passes through it to its parent.
    child.SetRaycastTarget(false);
    EXPECT_EQ(HitAt(CENTRE), &below.GetGameObject());
    // Disabling the image component is enough to take it out of picking, although its object stays
    // active. Child is still no target, so nothing is left to hit.
    below.SetEnabled(false);
    EXPECT_EQ(HitAt(CENTRE), nullptr);
}

TEST(UiPicking, HigherSortOrderCanvasWinsWhateverTheSceneOrder) {
    UiTestScene ui;  // its canvas has sort order 0
    // Created after the scene's own canvas, so scene order alone would put it on top. Its sort
    // order of -1 must outweigh that.
    Canvas& later = ui.AddCanvas("Later", -1);
    Image& front = ui.AddImage("Front", ui.CanvasObject(), {300, 300});
    ui.AddImage("Back", later.GetGameObject(), {300, 300});
    EXPECT_EQ(HitAt(CENTRE), &front.GetGameObject());

    // 1 is above the first canvas's 0, so the stacking flips without any object being moved.
    later.SetSortOrder(1);
    EXPECT_EQ(HitAt(CENTRE)->Name(), "Back");
}

// Canvases of one sort order stack in scene order, whatever order they were enabled in.
TEST(UiPicking, EqualSortOrdersStackInSceneOrder) {
    UiTestScene ui;  // its canvas comes first in the scene
    Canvas& second = ui.AddCanvas("Second");
    ui.AddImage("Under", ui.CanvasObject(), {300, 300});
    Image& over = ui.AddImage("Over", second.GetGameObject(), {300, 300});
    EXPECT_EQ(HitAt(CENTRE), &over.GetGameObject());

    // Switching the canvas off and on makes it the last one enabled, which must not lift it above
    // the second canvas.
    ui.canvas->SetEnabled(false);
    ui.canvas->SetEnabled(true);
    EXPECT_EQ(HitAt(CENTRE), &over.GetGameObject()) << "enabled last, still first in the scene";

    GameObject& holder = ui.scene.CreateObject("Holder");
    // Holder was created last, so the first canvas now comes after the second in the scene, and
    // its image ends up on top.
    ui.CanvasObject().GetTransform().SetParent(&holder.GetTransform());
    EXPECT_EQ(HitAt(CENTRE)->Name(), "Under") << "moved after the second canvas";
}

TEST(UiPicking, NonBlockingGroupIsPassedThrough) {
    UiTestScene ui;
    Image& below = ui.AddImage("Below", ui.CanvasObject(), {300, 300});
    RectTransform& panel = ui.AddRect("Panel", ui.CanvasObject(), {600, 600});
    Image& overlay = ui.AddImage("Overlay", panel.GetGameObject(), {600, 600});
    CanvasGroup& group = panel.GetGameObject().AddComponent<CanvasGroup>();
    EXPECT_EQ(HitAt(CENTRE), &overlay.GetGameObject());

    // The group sits on the panel, yet it decides for the overlay beneath it as well. The ray goes
    // on to the image behind.
    group.SetBlocksRaycasts(false);
    EXPECT_EQ(HitAt(CENTRE), &below.GetGameObject());

    // A transparent or non-interactable group still blocks: only blocksRaycasts lets through.
    group.SetBlocksRaycasts(true);
    group.SetAlpha(0.0f);
    group.SetInteractable(false);
    EXPECT_EQ(HitAt(CENTRE), &overlay.GetGameObject());
}

class UiEventsTest : public ::testing::Test {
protected:
    // Two images side by side in a panel without an image of its own.
    UiEventsTest() {
        panel = &ui.AddRect("Panel", ui.CanvasObject(), {800, 400}).GetGameObject();
        left = &ui.AddImage("Left", *panel, {200, 200}, {-200, 0}).GetGameObject();
        right = &ui.AddImage("Right", *panel, {200, 200}, {200, 0}).GetGameObject();
        // All three recorders write into one log, so a test sees the order of events across
        // objects and not just within one.
        for (GameObject* o : {panel, left, right}) {
            o->AddComponent<PointerRecorder>().log = &log;
        }
    }
    // Hands over the events gathered so far and leaves the log empty, so each check covers only
    // what happened since the last one.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    UiTestScene ui;
    std::vector<std::string> log;
    GameObject* panel = nullptr;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(UiEventsTest, EnterAndExitFollowThePointer) {
    ui.MoveTo(EMPTY_CORNER);
    ui.Frame();
    EXPECT_EQ(Take(), Log{});

    ui.MoveTo(*left);
    ui.Frame();
    // Events go to the hit element first and then up to its parent. The panel has no image to be
    // hit, so it hears of the pointer only through its children.
    EXPECT_EQ(Take(), (Log{"enter:Left", "enter:Panel"}));
    ui.Frame();
    EXPECT_EQ(Take(), Log{}) << "staying on an element sends nothing";

    // The panel keeps the pointer while it moves between its children.
    ui.MoveTo(*right);
    ui.Frame();
    EXPECT_EQ(Take(), (Log{"exit:Left", "enter:Right"}));

    ui.MoveTo(EMPTY_CORNER);
    ui.Frame();
    EXPECT_EQ(Take(), (Log{"exit:Right", "exit:Panel"}));
}

TEST_F(UiEventsTest, HandlersAttachedInCodeHearTheirObjectAndItsChildren) {
    bool hover = false;
    auto& trigger = panel->AddComponent<PointerEventTrigger>();
    trigger.AddEnterListener([&](const PointerEventData&) { hover = true; });
    trigger.AddExitListener([&](const PointerEventData&) { hover = false; });
    // The listeners sit on the panel, but the pointer goes to a child. Moving from one child to
    // the other must not call the exit listener, or hover would be false at the second check.
    ui.MoveTo(*left);
    ui.Frame();
    EXPECT_TRUE(hover);
    ui.MoveTo(*right);
    ui.Frame();
    EXPECT_TRUE(hover);
    ui.MoveTo(EMPTY_CORNER);
    ui.Frame();
    EXPECT_FALSE(hover);
}

TEST_F(UiEventsTest, ExitReachesAnElementDeactivatedUnderThePointer) {
    ui.MoveTo(*left);
    ui.Frame();
    // Drops the enter events, so that the check below sees the exits alone.
    Take();
    // The element can no longer be hit in the next frame, but it and its parent were entered and
    // must still be told that the pointer left.
    left->SetActive(false);
    ui.Frame();
    EXPECT_EQ(Take(), (Log{"exit:Left", "exit:Panel"}));
}

TEST_F(UiEventsTest, ClickNeedsPressAndReleaseOnTheSameElement) {
    // Press and release fall into the same frame here, and both count: down comes first, then
    // click.
    ui.ClickAt(*left);
    EXPECT_EQ(Take(), (Log{"enter:Left", "enter:Panel", "down:Left", "down:Panel", "click:Left",
                           "click:Panel"}));

    ui.MoveTo(*left);
    ui.Press();
    ui.Frame();
    // Press and release are on different elements, so no click is sent, not even to the panel that
    // is the parent of both.
    ui.MoveTo(*right);
    ui.Release();
    ui.Frame();
    EXPECT_EQ(Take(), (Log{"down:Left", "down:Panel", "exit:Left", "enter:Right"}));

    // Pressed on nothing, released on an element.
    ui.MoveTo(EMPTY_CORNER);
    ui.Press();
    ui.Frame();
    ui.MoveTo(*left);
    ui.Release();
    ui.Frame();
    EXPECT_EQ(Take(), (Log{"exit:Right", "exit:Panel", "enter:Left", "enter:Panel"}));

    // Held over several frames, released where it was pressed.
    ui.Press();
    // The press flag is used up by the first frame while the button stays held, so the second
    // frame sends no further down event.
    ui.Frame();
    ui.Frame();
    ui.Release();
    ui.Frame();
    EXPECT_EQ(Take(), (Log{"down:Left", "down:Panel", "click:Left", "click:Panel"}));
}

TEST_F(UiEventsTest, PressNotTakenByTheUiGoesToTheWorldPicker) {
    GameObject& orbRoot = ui.scene.CreateObject("Orb");
    GameObject& orbMesh = ui.scene.CreateObject("Mesh", &orbRoot.GetTransform());
    orbRoot.AddComponent<PointerRecorder>().log = &log;
    orbMesh.AddComponent<PointerRecorder>().log = &log;
    std::vector<glm::vec2> asked;
    // Answers with the mesh for every point and notes each question, so the size of asked tells
    // how often the interface let a press through.
    ui.events->SetWorldPicker([&](glm::vec2 point) -> GameObject* {
        asked.push_back(point);
        return &orbMesh;
    });

    ui.MoveTo(EMPTY_CORNER);
    ui.Press();
    ui.Release();
    ui.Frame();
    // The mesh passes the event up to its parent, just as interface elements do. Although the
    // release falls in the same frame, the world objects get only the down event.
    EXPECT_EQ(Take(), (Log{"down:Mesh", "down:Orb"}));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], EMPTY_CORNER);

    ui.ClickAt(*left);
    EXPECT_EQ(asked.size(), 1u) << "a press on an element never reaches the world";
    EXPECT_EQ(Take(), (Log{"enter:Left", "enter:Panel", "down:Left", "down:Panel", "click:Left",
                           "click:Panel"}));

    // Under a group that does not block, the element is not there for the pointer.
    left->AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    // The pointer still hovers over Left from the click before, so the exits come first. Panel has
    // no image to stop the ray, and the press goes on to the world.
    ui.ClickAt(*left);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(Take(), (Log{"exit:Left", "exit:Panel", "down:Mesh", "down:Orb"}));
}

class UiButtonTest : public ::testing::Test {
protected:
    UiButtonTest() {
        panel = &ui.AddRect("Panel", ui.CanvasObject(), {800, 400}).GetGameObject();
        image = &ui.AddImage("Button", *panel, {200, 100});
        button = &image->GetGameObject().AddComponent<Button>();
        button->AddListener([this] { ++clicks; });
    }

    UiTestScene ui;
    GameObject* panel = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(UiButtonTest, ClickRunsListenersOnlyWhileInteractable) {
    bool worldPressed = false;
    // Picks nothing and only notes that it was asked, which would mean the button had not taken
    // the press.
    ui.events->SetWorldPicker([&](glm::vec2) -> GameObject* {
        worldPressed = true;
        return nullptr;
    });
    ui.ClickAt(button->GetGameObject());
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(worldPressed);

    CanvasGroup& group = panel->AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    ui.ClickAt(button->GetGameObject());
    EXPECT_EQ(clicks, 1) << "a button in a group that does not accept input";
    EXPECT_FALSE(worldPressed) << "the group still blocks the pointer";

    // The group is set back first, so that the button's own flag is the only thing that can stop
    // the next click.
    group.SetInteractable(true);
    button->SetInteractable(false);
    ui.ClickAt(button->GetGameObject());
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(true);
    ui.ClickAt(button->GetGameObject());
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiButtonTest, TargetImageIsTintedByState) {
    using State = Button::SelectionState;
    EXPECT_EQ(button->TargetGraphic(), image) << "defaults to the image on its object";
    image->SetColor({1, 0, 0, 1});
    auto tint = [&] { return image->Tint(); };

    ui.MoveTo(EMPTY_CORNER);
    ui.Frame();
    EXPECT_EQ(tint(), button->ColorOf(State::Normal));
    ui.MoveTo(button->GetGameObject());
    ui.Frame();
    EXPECT_EQ(button->CurrentState(), State::Highlighted);
    EXPECT_EQ(tint(), button->ColorOf(State::Highlighted));
    ui.Press();
    ui.Frame();
    EXPECT_EQ(tint(), button->ColorOf(State::Pressed));
    // The pointer has not moved, so letting go returns to the highlighted state and not to the
    // normal one.
    ui.Release();
    ui.Frame();
    EXPECT_EQ(tint(), button->ColorOf(State::Highlighted));
    // Disabled must win over highlighted, since the pointer is still over the button.
    panel->AddComponent<CanvasGroup>().SetInteractable(false);
    ui.Frame();
    EXPECT_EQ(tint(), button->ColorOf(State::Disabled));
    // The tint multiplies the colour; the colour itself is untouched.
    EXPECT_EQ(image->Color(), glm::vec4(1, 0, 0, 1));
    // The image's own alpha is 1, so the drawn alpha equals that of the tint.
    EXPECT_FLOAT_EQ(image->DrawColor().a, button->ColorOf(State::Disabled).a);
}

TEST(UiScreenPoint, ScreenPointOfAnElementHitsIt) {
    UiTestScene ui;
    RectTransform& corner = ui.AddRect("Corner", ui.CanvasObject(), {90, 60});
    // Anchors and pivot at (0, 1) tie the element's top left corner to the canvas's. The offset
    // (30, -30) then makes it span x 30 to 120 and y 990 to 1050.
    corner.SetAnchorMin({0, 1});
    corner.SetAnchorMax({0, 1});
    corner.SetPivot({0, 1});
    corner.SetAnchoredPosition({30, -30});
    corner.GetGameObject().AddComponent<Image>();
    // Centre at canvas (75, 1020): screen (50, 40).
    const glm::vec2 point = EventSystem::ScreenPointOf(corner);
    EXPECT_NEAR(point.x, 50.0f, 1e-3f);
    EXPECT_NEAR(point.y, 40.0f, 1e-3f);
    EXPECT_EQ(HitAt(EventSystem::ScreenPointOf(corner)), &corner.GetGameObject());
}

struct PointerArrival {
    const char* how;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*script)(ScriptedInput&);
    Log events;
};

// Before any mouse or finger has moved or pressed there is no pointer, so nothing is under
// it, not even the element at the screen's top-left corner where the unset position lies;
// from its first move, press or touch (even at that corner) it is hit-tested every frame.
TEST(UiPointer, NothingIsHoveredBeforeAPointerShowsUp) {
    const PointerArrival arrivals[] = {
        {"moved", [](ScriptedInput& s) { s.MovePointer(CENTRE); }, {"enter:Screen"}},
        {"clicked at the corner",
         [](ScriptedInput& s) {
             s.Click({0.0f, 0.0f});
         },
         {"enter:Screen", "down:Screen"}},
        {"touched at the corner",
         [](ScriptedInput& s) {
             s.TouchDown(1, {0.0f, 0.0f});
         },
         {"enter:Screen", "down:Screen"}},
    };
    for (const PointerArrival& arrival : arrivals) {
        UiTestScene ui;
        // Replaces the hand-moved pointer of the test scene with the engine's own input, which the
        // script drives.
        ui.events->SetPointerSource([] { return Input::Pointer(); });
        ScriptedInput& script = ui.engine.Script();
        Log log;
        // Covers the whole canvas, so a pointer anywhere on the screen, even at (0, 0), would be
        // over it.
        GameObject& screen = ui.AddImage("Screen", ui.CanvasObject(), {1920, 1080}).GetGameObject();
        screen.AddComponent<PointerRecorder>().log = &log;
        ui.Frame();
        ui.Frame();
        EXPECT_EQ(log, Log{}) << arrival.how;
        // Two frames have passed without a pointer, so the action is set for the one that runs
        // next.
        arrival.script(script.At(2));
        ui.Frame();
        EXPECT_EQ(log, arrival.events) << arrival.how;
    }
}

}  // namespace
}  // namespace orbrace::test
