// What the GL renderer draws: a small scene rendered into a hidden window under Xvfb, its
// pixels sampled where the camera projects each object. Screenshots land beside the test
// binary (render_scene.png, render_scale.png) for a person to look at.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/material.h"
#include "platform/core/mesh.h"
#include "platform/core/mesh_filter.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material_property_block.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitives.h"
#include "tests/platform/render/gl_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

using rendertest::Pixels;

// The camera looks along +z from z = -10; objects stand in the plane z = 0.
const glm::vec3 kRedAt{-1.0f, 2.2f, 0.0f};
const glm::vec3 kParticlesAt{1.0f, 2.2f, 0.0f};
const glm::vec3 kTwinSharedAt{-1.0f, -0.4f, 0.0f};
const glm::vec3 kTwinBlockAt{1.0f, -0.4f, 0.0f};
const glm::vec3 kLineFrom{-1.8f, -2.6f, 0.0f}, kLineTo{1.8f, -2.6f, 0.0f};
const glm::vec3 kEmptyAt{0.0f, 3.9f, 0.0f};
const glm::vec4 kBackground{0.02f, 0.02f, 0.03f, 1.0f};

MaterialPtr Colour(const char* name, glm::vec4 c) {
  auto m = std::make_shared<Material>();
  m->name = name;
  m->baseColor = c;
  return m;
}

/// The colour's own channel clearly leads: `lead` bright and well above both others.
::testing::AssertionResult Dominated(const glm::vec3& c, int lead) {
  const float l = c[lead], a = c[(lead + 1) % 3], b = c[(lead + 2) % 3];
  if (l > 0.25f && l > 1.8f * a && l > 1.8f * b) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "colour " << c.r << "," << c.g << "," << c.b << " is not led by channel " << lead;
}

class RenderScene : public rendertest::GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    if (IsSkipped()) return;
    Object& cam = world.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.GetTransform().SetPosition({0, 0, -10});
    camera = cam.AddComponent<Camera>();
    camera->clear = CameraClear::SolidColor;
    camera->backgroundColor = kBackground;
    camera->fog = false;

    Object& sun = world.CreateObject("Sun");
    sun.GetTransform().SetRotation(LookRotation(glm::normalize(glm::vec3(0.3f, -0.6f, 1.0f))));
    sun.AddComponent<Light>();

    Cube("Red", kRedAt, Colour("red", {0.85f, 0.12f, 0.1f, 1}));
    blue = Colour("blue", {0.12f, 0.3f, 0.9f, 1});
    Cube("TwinShared", kTwinSharedAt, blue);
    MeshRenderer& block = Cube("TwinBlock", kTwinBlockAt, blue);
    MaterialPropertyBlock yellow;
    yellow.SetColor("_BaseColor", {0.95f, 0.85f, 0.1f, 1});
    block.SetPropertyBlock(yellow);

    Object& line = world.CreateObject("AimLine");
    LineRenderer* l = line.AddComponent<LineRenderer>();
    l->positions = {kLineFrom, kLineTo};
    l->startWidth = l->endWidth = 0.25f;
    l->startColor = l->endColor = {0.1f, 1.0f, 0.2f, 1.0f};

    Object& fx = world.CreateObject("Sparks");
    fx.GetTransform().SetPosition(kParticlesAt);
    sparks = fx.AddComponent<ParticleSystem>();
    sparks->rateOverTime = 0.0f;
    sparks->startSpeed = {0.0f, 0.0f};
    sparks->radius = 0.3f;
    sparks->startSize = 0.4f;
    sparks->startColor = {1.0f, 0.15f, 1.0f, 1.0f};
    sparks->Clear();
    sparks->Emit(80);
  }

  MeshRenderer& Cube(const char* name, const glm::vec3& at, MaterialPtr material) {
    Object& o = world.CreateObject(name);
    o.GetTransform().SetPosition(at);
    o.GetTransform().SetLocalScale(glm::vec3(1.2f));
    o.AddComponent<MeshFilter>()->mesh = MakeCube();
    MeshRenderer* r = o.AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(material));
    return *r;
  }
  glm::vec2 PixelOf(const glm::vec3& p) const { return glm::vec2(camera->WorldToScreenPoint(p)); }

  Camera* camera = nullptr;
  ParticleSystem* sparks = nullptr;
  MaterialPtr blue;
};

TEST_F(RenderScene, SampledPixelsShowEachObjectWhereItStands) {
  const Pixels px = RenderFrame();
  Save("render_scene");
  ASSERT_EQ(px.width, 540);
  ASSERT_EQ(px.height, 1170);
  EXPECT_EQ(renderer->Stats().renderersVisible, 3);

  EXPECT_TRUE(Dominated(px.Around(PixelOf(kRedAt)), 0)) << "the red cube";
  EXPECT_TRUE(Dominated(px.Around(PixelOf(kTwinSharedAt)), 2)) << "the twin with the shared blue";
  const glm::vec3 yellow = px.Around(PixelOf(kTwinBlockAt));
  EXPECT_GT(yellow.r, 1.8f * yellow.b) << "the twin with the yellow block";
  EXPECT_GT(yellow.g, 1.8f * yellow.b);
  EXPECT_EQ(blue->baseColor, glm::vec4(0.12f, 0.3f, 0.9f, 1)) << "the shared material is untouched";
  EXPECT_TRUE(Dominated(px.Around(PixelOf((kLineFrom + kLineTo) * 0.5f), 1), 1)) << "the line";
  EXPECT_TRUE(Dominated(px.Around(PixelOf(glm::mix(kLineFrom, kLineTo, 0.1f)), 1), 1))
      << "the line near its end";
  // Additive sparks pile up to white in the middle; around it their magenta shows.
  int lit = 0, magenta = 0;
  const glm::vec2 centre = PixelOf(kParticlesAt);
  for (int dy = -60; dy <= 60; ++dy)
    for (int dx = -60; dx <= 60; ++dx) {
      const glm::vec3 c = px.Around(centre + glm::vec2(dx, dy), 0);
      if (glm::distance(c, glm::vec3(kBackground)) < 0.2f) continue;
      ++lit;
      if (c.r > c.g + 0.2f && c.b > c.g + 0.2f) ++magenta;
    }
  EXPECT_GT(lit, 2000) << "the particles";
  EXPECT_GT(magenta, 200) << "tinted by their start colour";
  EXPECT_EQ(renderer->Stats().particles, 80);
  // Where nothing stands, the background shows.
  const glm::vec3 empty = px.Around(PixelOf(kEmptyAt));
  EXPECT_LT(glm::distance(empty, glm::vec3(kBackground)), 0.03f);
  // Between the line and the twins, nothing either: the line is as thin as it was asked.
  const glm::vec3 gap = px.Around(PixelOf({0.0f, -1.9f, 0.0f}));
  EXPECT_LT(glm::distance(gap, glm::vec3(kBackground)), 0.03f);
}

TEST_F(RenderScene, HiddenRenderersAndClearedParticlesLeaveTheBackground) {
  world.FindObject("Red")->GetComponent<MeshRenderer>()->SetEnabled(false);
  world.FindObject("AimLine")->SetActive(false);
  sparks->Clear();
  const Pixels px = RenderFrame();
  for (glm::vec3 at : {kRedAt, (kLineFrom + kLineTo) * 0.5f, kParticlesAt}) {
    const glm::vec3 c = px.Around(PixelOf(at));
    EXPECT_LT(glm::distance(c, glm::vec3(kBackground)), 0.03f) << at.x << "," << at.y;
  }
  EXPECT_TRUE(Dominated(px.Around(PixelOf(kTwinSharedAt)), 2)) << "the rest still draws";
}

TEST_F(RenderScene, ScreenshotIsAPngOfTheFrameTopRowFirst) {
  const Pixels px = RenderFrame();
  Save("render_scene_png");
  int w = 0, h = 0, channels = 0;
  unsigned char* png = stbi_load("render_scene_png.png", &w, &h, &channels, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, px.width);
  EXPECT_EQ(h, px.height);
  // The red cube sits in the upper half: in the PNG, rows count from the top.
  const glm::ivec2 red(PixelOf(kRedAt));
  const unsigned char* p = png + (static_cast<size_t>(h - 1 - red.y) * w + red.x) * 4;
  const uint8_t* q = &px.rgba[(static_cast<size_t>(red.y) * w + red.x) * 4];
  for (int k = 0; k < 3; ++k) EXPECT_EQ(p[k], q[k]);
  stbi_image_free(png);
}

TEST_F(RenderScene, AResolutionRequestScalesOnlyThe3DPictureAndTheOverlayStaysSharp) {
  // A panel with a hard edge on a half pixel, to show up any blur of the overlay.
  overlay.Add({.min = {100.0f, 100.0f}, .max = {300.5f, 160.0f}, .color = {1, 1, 1, 1}});
  const Pixels reference = RenderFrame();
  // The sizes dynamic resolution asks for at scales 1, 0.75 and 0.5.
  const glm::ivec2 requests[] = {{539, 1169}, {404, 876}, {269, 584}};
  for (const glm::ivec2 request : requests) {
    SCOPED_TRACE(::testing::Message() << request.x << " x " << request.y);
    screen::SetResolution(request.x, request.y, true);
    EXPECT_EQ(screen::ResolutionWidth(), request.x);
    EXPECT_EQ(screen::Width(), 540) << "the screen keeps its pixels";
    const Pixels px = RenderFrame();
    if (request.x == 269) Save("render_scale");
    ASSERT_EQ(px.width, 540) << "the frame is the screen's size at every scale";
    ASSERT_EQ(px.height, 1170);
    // The 3D picture is stretched over the screen: objects stay where the camera projects them.
    EXPECT_TRUE(Dominated(px.Around(PixelOf(kRedAt), 1), 0));
    EXPECT_TRUE(Dominated(px.Around(PixelOf(kTwinSharedAt), 1), 2));
    // The overlay draws at the screen's pixels: the same pixels as at full scale, edges too.
    for (int y = 95; y < 166; ++y)
      for (int x = 95; x < 306; ++x) {
        const size_t i = (static_cast<size_t>(y) * 540 + x) * 4;
        ASSERT_EQ(px.rgba[i], reference.rgba[i]) << x << "," << y;
      }
  }
  EXPECT_EQ(window->Size(), glm::ivec2(540, 1170)) << "the window keeps its size";
  renderer->Present();  // letterboxed into the window without complaint
}

TEST(NullRenderer, CountsFramesAndRefusesScreenshots) {
  const kestrune::testing::LogCapture log(LogLevel::Warn);
  auto renderer = Renderer::CreateNull();
  kestrune::testing::TestWorld world;
  OverlayList overlay;
  EXPECT_TRUE(renderer->IsNull());
  renderer->Render(world, overlay);
  renderer->Render(world, overlay);
  renderer->Present();
  EXPECT_EQ(renderer->Stats().frames, 2);
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  EXPECT_FALSE(renderer->ReadPixels(rgba, w, h));
  EXPECT_FALSE(renderer->Screenshot("never_written.png"));
  EXPECT_EQ(log.lines.size(), 1u);
}

// Pixels further than a few levels apart in any channel.
int DifferentPixels(const Pixels& a, const Pixels& b) {
  int n = 0;
  for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 6) {
        ++n;
        break;
      }
  return n;
}

TEST_F(RenderScene, StaticSceneryDrawsOnceAMaterialWithTheSamePixels) {
  // Fine spheres: too many vertices to be gathered each frame, so only the static batch
  // merges them.
  std::vector<MeshRenderer*> row;
  const MaterialPtr green = Colour("green", {0.15f, 0.8f, 0.2f, 1});
  for (int i = 0; i < 4; ++i) {
    MeshRenderer& r = Cube("Row", {-1.8f + 1.2f * i, -3.8f, 0.0f}, green);
    r.GetObject().GetComponent<MeshFilter>()->mesh = MakeSphere(80);
    row.push_back(&r);
  }
  ASSERT_GT(row[0]->GetObject().GetComponent<MeshFilter>()->mesh->positions.size(), 3000u);
  const Pixels single = RenderFrame();
  const int singleCalls = renderer->Stats().drawCalls;
  const int singleTriangles = renderer->Stats().triangles;

  renderer->PrepareScene(
      world, overlay, [](const Object&) { return false; }, true);
  const Pixels merged = RenderFrame();
  Save("render_static_batches");
  // The four spheres draw once in the view and once in the shadow map instead of four times.
  EXPECT_EQ(singleCalls - renderer->Stats().drawCalls, 2 * (4 - 1));
  EXPECT_EQ(renderer->Stats().triangles, singleTriangles);
  EXPECT_EQ(renderer->Stats().renderersVisible, 7);
  EXPECT_LE(DifferentPixels(single, merged), 40) << "of " << single.width * single.height;

  // A member that moves leaves its batch and is drawn where it went.
  const glm::vec3 from = row[0]->GetTransform().Position(), to{0.0f, 3.9f, 0.0f};
  row[0]->GetTransform().SetPosition(to);
  const Pixels moved = RenderFrame();
  EXPECT_TRUE(Dominated(moved.Around(PixelOf(to)), 1)) << "the moved sphere";
  EXPECT_LT(glm::length(moved.Around(PixelOf(from))), 0.15f) << "nothing left where it stood";
  EXPECT_EQ(renderer->Stats().drawCalls, singleCalls - 2 * (4 - 2));

  // One that goes away is not drawn from the batch any more.
  row[1]->SetEnabled(false);
  const glm::vec3 gone = row[1]->GetTransform().Position();
  const Pixels hidden = RenderFrame();
  EXPECT_LT(glm::length(hidden.Around(PixelOf(gone))), 0.15f) << "the disabled sphere";
}

TEST_F(RenderScene, UnderAMovableParentARendererStaysItsOwn) {
  const MaterialPtr green = Colour("green", {0.15f, 0.8f, 0.2f, 1});
  MeshRenderer* spheres[2];
  for (int i = 0; i < 2; ++i) {
    spheres[i] = &Cube("Sphere", {-1.0f + 2.0f * i, -3.8f, 0.0f}, green);
    spheres[i]->GetObject().GetComponent<MeshFilter>()->mesh = MakeSphere(80);
  }
  Object& mover = world.CreateObject("Mover");
  spheres[1]->GetTransform().SetParent(&mover.GetTransform());
  RenderFrame();
  const int singleCalls = renderer->Stats().drawCalls;
  renderer->PrepareScene(
      world, overlay, [](const Object& o) { return o.name == "Mover"; }, true);
  RenderFrame();
  // The free sphere is a batch of one, the other is drawn as before: as many draws.
  EXPECT_EQ(renderer->Stats().drawCalls, singleCalls);
  EXPECT_EQ(renderer->Stats().frames, 2) << "the warm frame is not counted";
  mover.GetTransform().SetPosition({0.0f, 7.7f, 0.0f});
  const Pixels moved = RenderFrame();
  EXPECT_TRUE(Dominated(moved.Around(PixelOf(spheres[1]->GetTransform().Position())), 1))
      << "the child followed its parent";
}

}  // namespace
}  // namespace engine
