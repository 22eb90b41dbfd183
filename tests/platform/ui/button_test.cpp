/*
 * Exercises the path from a pointer press to a button's bound calls, and the reading of such
 * bindings from JSON. ButtonTest drives simulated input at fixed screen points and counts the
 * calls that reach a Counter, while Dispatch puts a Recorder on an image and checks which events
 * arrive and in what order. The codec tests skip the pointer and resolve names through NameContext
 * against the same test world. Bindings find their method by name, so component types are
 * registered before they are bound.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/reflection.h"
#include "platform/ui/button_codec.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/drag_handler.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_click_handler.h"
#include "platform/ui/pointer_down_handler.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/pointer_up_handler.h"
#include "ui_fixture.h"

namespace engine::ui {
namespace {

using testing::UiFixture;

class Counter : public Component {
 public:
  int hits = 0;
  void Hit() { ++hits; }
};

// Records every pointer event it gets, by kind.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
 public:
  std::vector<std::string> log;
  PointerEventData last;
  void OnPointerDown(PointerEventData& e) override { Note("down", e); }
  void OnDrag(PointerEventData& e) override { Note("drag", e); }
  void OnPointerUp(PointerEventData& e) override { Note("up", e); }
  void OnPointerClick(PointerEventData& e) override { Note("click", e); }

 private:
  void Note(const char* what, PointerEventData& e) {
    log.push_back(what);
    // Copied, so tests can still check the event's fields after the dispatch has returned.
    last = e;
  }
};

// Resolves {"ref": "Name"} by object name in the test world.
class NameContext : public FieldContext {
 public:
  explicit NameContext(World& w) : world(w) {}
  Object* ResolveObject(const nlohmann::json& v) override {
    if (v.is_object() && v.contains("ref"))
      if (Object* o = world.FindObject(v["ref"].get<std::string>())) return o;
    // Reached both when the value has no ref and when no object has that name, so the two cases
    // give the same message.
    Fail("a reference");
    return nullptr;
  }
  std::shared_ptr<void> ResolveAsset(const nlohmann::json&, std::type_index) override {
    return nullptr;
  }
  int LayerByName(const std::string&) override { return -1; }
  void Fail(const std::string& what) override {
    // The first message wins. A context used for several failing reads still holds the first
    // failure, which is why the table test below makes a new one for each case.
    if (error.empty()) error = what;
  }
  World& world;
  std::string error;
};

// Builds one 200 by 80 button in the middle of the canvas, bound to Hit on a separate object. That
// object's name, Listener, is what the JSON in the codec tests refers to.
class ButtonTest : public UiFixture {
 protected:
  ButtonTest() {
    // gtest constructs the fixture anew for each test, so this registration is repeated under one
    // name within a run.
    TypeBuilder<Counter>("UiTestCounter").Method("Hit", &Counter::Hit).Register();
    canvas = &MakeCanvas("Canvas");
    counter = world.CreateObject("Listener").AddComponent<Counter>();
    Image& image = MakeImage("NextButton", *canvas, {0.5f, 0.5f}, {0, 0}, {200, 80});
    button = image.GetObject().AddComponent<Button>();
    button->onClick.push_back({counter, "Hit", nullptr});
  }
  void Click(glm::vec2 down, glm::vec2 up) {
    Down(down);
    Up(up);
  }

  // The button's centre. Its rect spans x 170 to 370 and y 545 to 625, so kOff at (20, 20) is well
  // outside.
  static constexpr glm::vec2 kOn{270, 585};
  static constexpr glm::vec2 kOff{20, 20};
  Object* canvas;
  Counter* counter;
  Button* button;
};

TEST_F(ButtonTest, PressAndReleaseOnTheButtonCallsTheBoundMethod) {
  Click(kOn, kOn);
  EXPECT_EQ(counter->hits, 1);
  Click(kOn, kOn + glm::vec2(90, 30));  // still inside when released
  EXPECT_EQ(counter->hits, 2);
  // Press and release between two frames: one frame with both.
  input.PointerDown(kOn);
  input.PointerUp(kOn);
  Frame();
  EXPECT_EQ(counter->hits, 3);
}

TEST_F(ButtonTest, NoClickUnlessPressAndReleaseAreBothOnIt) {
  Click(kOn, kOff);
  Click(kOff, kOn);
  Down(kOn);
  Move(kOff);
  Move(kOn);
  // Checked before the release: leaving and coming back must not fire by itself, and neither of
  // the two half clicks above may have counted.
  EXPECT_EQ(counter->hits, 0);
  Up(kOn);  // wandered off and back: still the same button
  EXPECT_EQ(counter->hits, 1);
}

// Each block undoes the previous obstacle before adding its own, so a count of 0 can be blamed on
// one cause. The last click, with nothing in the way, gives exactly 1 and shows that none of the
// earlier presses was kept for later.
TEST_F(ButtonTest, NotClickableButtonsDoNothing) {
  button->SetInteractable(false);
  EXPECT_FALSE(button->IsInteractable());
  Click(kOn, kOn);
  EXPECT_EQ(counter->hits, 0);

  button->SetInteractable(true);
  auto* group = canvas->AddComponent<CanvasGroup>();
  group->interactable = false;
  EXPECT_FALSE(button->IsInteractable());
  Click(kOn, kOn);
  EXPECT_EQ(counter->hits, 0);

  group->interactable = true;
  group->blocksRaycasts = false;  // rays pass: the button is never hit
  Click(kOn, kOn);
  EXPECT_EQ(counter->hits, 0);

  group->blocksRaycasts = true;
  button->GetObject().SetActive(false);
  Click(kOn, kOn);
  EXPECT_EQ(counter->hits, 0);
  button->GetObject().SetActive(true);
  Click(kOn, kOn);
  EXPECT_EQ(counter->hits, 1);
}

TEST_F(ButtonTest, ListenersRunAfterBoundCallsAndDeadTargetsAreSkipped) {
  std::vector<std::string> order;
  // A Ref, unlike a raw pointer, can be tested after its object is destroyed, which the listener
  // does on the second click.
  Ref<Counter> target = counter;
  button->AddListener([&order, target] {
    // Hit runs once per click, so a count of 1 on the first click means the bound call came before
    // the listener; 0 would give "before".
    order.push_back(!target ? "gone" : target->hits == 1 ? "after" : "before");
  });
  Click(kOn, kOn);
  EXPECT_EQ(order, std::vector<std::string>{"after"});
  world.Destroy(&counter->GetObject());
  // Completes the destruction, so the next click finds a dead target. The listener belongs to the
  // button and still has to run.
  world.EndOfFrame();
  Click(kOn, kOn);  // logs once, does not crash
  EXPECT_EQ(order, (std::vector<std::string>{"after", "gone"}));
}

TEST_F(ButtonTest, ImageAboveTheButtonSwallowsThePress) {
  // Made after the button under the same parent, so it lies on top, and at 540 by 1170 it covers
  // the canvas. It has no click handler, yet it still takes the press.
  MakeImage("Blocker", *canvas, {0.5f, 0.5f}, {0, 0}, {540, 1170});
  Click(kOn, kOn);
  EXPECT_EQ(counter->hits, 0);
}

TEST_F(ButtonTest, OnClickIsReadFromContent) {
  NameContext ctx(world);
  ButtonCall call;
  FieldCodec<ButtonCall> codec;
  ASSERT_TRUE(codec.Read(
      nlohmann::json::parse(R"({"target": {"ref": "Listener"}, "method": "Hit"})"), call, ctx))
      << ctx.error;
  // The reference names an object, but the binding ends up holding the component on it that has
  // the method.
  EXPECT_EQ(call.target.Get(), counter);
  EXPECT_EQ(call.method, "Hit");

  ASSERT_TRUE(codec.Read(
      nlohmann::json::parse(
          R"({"target": {"ref": "Listener"}, "method": "Hit", "component": "UiTestCounter"})"),
      call, ctx));
  EXPECT_EQ(call.target.Get(), counter);

  EXPECT_FALSE(codec.Read(
      nlohmann::json::parse(R"({"target": {"ref": "Listener"}, "method": "Nope"})"), call, ctx));
  EXPECT_NE(ctx.error.find("Nope"), std::string::npos);
  // ctx still holds the message about Nope here, so these last two reads are judged by their
  // result alone.
  EXPECT_FALSE(codec.Read(nlohmann::json::parse(R"({"method": "Hit"})"), call, ctx));
  EXPECT_FALSE(codec.Read(nlohmann::json::parse(R"({"target": {"ref": "Listener"}, "method": "Hit",
                                                    "component": "NoSuchType"})"),
                          call, ctx));
}

// A method that takes an object, as a menu's "open this panel" button needs.
class PanelToggle : public Component {
 public:
  std::vector<Object*> toggled;
  void Toggle(Object& panel) { toggled.push_back(&panel); }
};

TEST_F(ButtonTest, AMethodThatTakesAnObjectGetsTheBindingsArgument) {
  TypeBuilder<PanelToggle>("UiTestPanelToggle").Method("Toggle", &PanelToggle::Toggle).Register();
  auto* toggle = world.CreateObject("Menu").AddComponent<PanelToggle>();
  Object& panel = world.CreateObject("ShopPanel");
  // Assignment drops the fixture's binding to Counter, so this click leaves counter->hits at 0.
  // The count of 1 at the end then comes from the direct call by name.
  button->onClick = {{toggle, "Toggle", &panel}};
  Click(kOn, kOn);
  EXPECT_EQ(toggle->toggled, std::vector<Object*>{&panel});

  // Called by name without an object (a delayed call, an animation event): refused, not run.
  EXPECT_TRUE(CallMethod(*toggle, "Toggle"));
  // CallMethod returns true even though nothing ran; the size, still 1 from the click, is what
  // shows the refusal.
  EXPECT_EQ(toggle->toggled.size(), 1u);
  // A plain method ignores an argument.
  EXPECT_TRUE(CallMethod(*counter, "Hit", &panel));
  EXPECT_EQ(counter->hits, 1);
}

TEST_F(ButtonTest, ContentGivesAnArgumentExactlyToMethodsThatTakeOne) {
  TypeBuilder<PanelToggle>("UiTestPanelToggle").Method("Toggle", &PanelToggle::Toggle).Register();
  auto* toggle = world.CreateObject("Menu").AddComponent<PanelToggle>();
  Object& panel = world.CreateObject("ShopPanel");
  FieldCodec<ButtonCall> codec;
  struct Case {
    const char* json;
    bool ok;
    const char* errorMentions;
  };
  const Case cases[] = {
      {R"({"target": {"ref": "Menu"}, "method": "Toggle", "argument": {"ref": "ShopPanel"}})", true,
       ""},
      {R"({"target": {"ref": "Menu"}, "method": "Toggle"})", false, "takes an object"},
      {R"({"target": {"ref": "Listener"}, "method": "Hit", "argument": {"ref": "ShopPanel"}})",
       false, "takes none"},
      {R"({"target": {"ref": "Menu"}, "method": "Toggle", "argument": {"ref": "Nowhere"}})", false,
       "reference"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    NameContext ctx(world);
    ButtonCall call;
    EXPECT_EQ(codec.Read(nlohmann::json::parse(c.json), call, ctx), c.ok) << ctx.error;
    if (c.ok) {
      EXPECT_EQ(call.target.Get(), toggle);
      EXPECT_EQ(call.argument.Get(), &panel);
    } else {
      EXPECT_NE(ctx.error.find(c.errorMentions), std::string::npos) << ctx.error;
    }
  }
}

class Dispatch : public UiFixture {
 protected:
  Dispatch() {
    Object& canvas = MakeCanvas("Canvas");
    // Spans (70, 385) to (470, 785). The icon spans (245, 560) to (295, 610), so a press at (270,
    // 585) is over both.
    Image& area = MakeImage("Area", canvas, {0.5f, 0.5f}, {0, 0}, {400, 400});
    recorder = area.GetObject().AddComponent<Recorder>();
    // A child with no handlers of its own: presses on it go to the parent.
    MakeImage("Icon", area.GetObject(), {0.5f, 0.5f}, {0, 0}, {50, 50});
  }
  Recorder* recorder;
  using Log = std::vector<std::string>;
};

TEST_F(Dispatch, DownDragUpAndClickGoToTheElementThatTookThePress) {
  Down({270, 585});  // on the icon
  EXPECT_EQ(recorder->log, Log{"down"});
  EXPECT_EQ(recorder->last.pressPosition, glm::vec2(270, 585));
  EXPECT_EQ(recorder->last.pointerPress.Get(), &recorder->GetObject());
  Frame();  // held without moving: no drag
  Move({300, 600});
  EXPECT_EQ(recorder->log, (Log{"down", "drag"}));
  EXPECT_EQ(recorder->last.delta, glm::vec2(30, 15));
  EXPECT_EQ(recorder->last.pressPosition, glm::vec2(270, 585));
  Move({10, 10});  // off the element: drags still come
  Up({10, 10});    // released outside: up, no click
  EXPECT_EQ(recorder->log, (Log{"down", "drag", "drag", "up"}));
  EXPECT_EQ(recorder->last.position, glm::vec2(10, 10));

  recorder->log.clear();
  Down({270, 585});
  // (280, 590) is still over the area, so a click follows the up.
  Up({280, 590});  // moved in the release frame: the drag comes before the up
  EXPECT_EQ(recorder->log, (Log{"down", "drag", "up", "click"}));
}

TEST_F(Dispatch, DisabledHandlersAreSkipped) {
  recorder->SetEnabled(false);
  Down({270, 585});
  Up({270, 585});
  EXPECT_TRUE(recorder->log.empty());
}

TEST_F(Dispatch, PressesOutsideEveryElementGoNowhere) {
  Down({5, 5});
  // Moving onto the area with the pointer already held must not start anything, because the press
  // found no target.
  Move({270, 585});
  Up({270, 585});
  EXPECT_TRUE(recorder->log.empty());
  EXPECT_EQ(events.PressTarget(), nullptr);
}

}  // namespace
}  // namespace engine::ui
