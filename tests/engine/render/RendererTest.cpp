// Renderer::Drawing(): the renderers the backends draw, kept by the
// components' enable and disable steps instead of a walk up each hierarchy.
#include "engine/render/Renderer.h"
#include "support/EngineHarness.h"

#include "engine/core/SceneObject.h"
#include "engine/render/RenderTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace engine;

namespace {

// Looks the pointer up by address and never reads the renderer behind it, so it can also be asked
// about one that has just been destroyed.
bool InDrawing(const Renderer* r) {
    const auto& d = Renderer::Drawing();
    return std::find(d.begin(), d.end(), r) != d.end();
}

struct Placed {
    SceneObject* parent;
    SceneObject* object;
    MeshRenderer* renderer;
};

class RendererDrawing : public ::testing::Test {
protected:
    // A cube renderer under a parent, both active.
    Placed Place() {
        // The object hangs under its parent before the renderer is added, so the renderer is first
        // enabled with its hierarchy in place.
        auto* parent = SceneObject::Create("Parent");
        auto* o = SceneObject::Create("Cube");
        o->GetTransform()->SetParent(parent->GetTransform());
        o->AddComponent<MeshFilter>()->mesh = Mesh::Find("Cube");
        return {parent, o, o->AddComponent<MeshRenderer>()};
    }
    testing_support::EngineHarness h;
};

// Each change starts from a newly placed cube, and afterwards the kept list and ShouldDraw() must
// give the same answer. A missed enable or disable step would show up as a difference between the
// two.
TEST_F(RendererDrawing, FollowsTheRendererAndItsHierarchyAsShouldDrawDoes) {
    struct Case {
        const char* what;
        std::function<void(Placed&)> change;
        bool draws;
    };
    const Case cases[] = {
        {"a new renderer on an active object draws", [](Placed&) {}, true},
        {"a disabled renderer does not", [](Placed& p) { p.renderer->SetEnabled(false); }, false},
        {"enabled again, it draws",
         [](Placed& p) {
             p.renderer->SetEnabled(false);
             p.renderer->SetEnabled(true);
         },
         true},
        {"its object inactive, it does not", [](Placed& p) { p.object->SetActive(false); }, false},
        {"its parent inactive, it does not", [](Placed& p) { p.parent->SetActive(false); }, false},
        {"the parent active again, it draws",
         [](Placed& p) {
             p.parent->SetActive(false);
             p.parent->SetActive(true);
         },
         true},
        {"disabled while the parent is inactive, it stays out when the parent comes back",
         [](Placed& p) {
             // The renderer has already left the list through its parent when it is disabled, so
             // bringing the parent back must heed the renderer's own enabled state and not simply
             // put back what left.
             p.parent->SetActive(false);
             p.renderer->SetEnabled(false);
             p.parent->SetActive(true);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Placed p = Place();
        c.change(p);
        EXPECT_EQ(InDrawing(p.renderer), c.draws);
        EXPECT_EQ(p.renderer->ShouldDraw(), c.draws);
        SceneObject::DestroyImmediate(p.parent);
    }
}

TEST_F(RendererDrawing, ADestroyedRendererLeavesTheList) {
    Placed a = Place(), b = Place();
    SceneObject::DestroyImmediate(a.object);
    EXPECT_FALSE(InDrawing(a.renderer)) << "gone at once";
    EXPECT_TRUE(InDrawing(b.renderer)) << "the other one keeps its place";
    // Only the component is destroyed and b.object stays, so the check below can search by owner.
    // The list is read after a frame because Destroy() is deferred.
    SceneObject::Destroy(b.renderer);
    h.RunFrames(1);
    EXPECT_EQ(std::count_if(Renderer::Drawing().begin(), Renderer::Drawing().end(),
                            [&](const Renderer* r) { return r->Owner() == b.object; }),
              0)
        << "a deferred destroy leaves by the end of the frame";
}

TEST_F(RendererDrawing, TemplatesDoNotDrawButTheirCopiesDo) {
    // The template names its components by type string, so the types are registered before it is
    // loaded.
    RegisterRenderTypes();
    h.AddTemplate("Box", R"({"name": "Box", "components": [
        {"type": "engine.MeshFilter", "mesh": "Cube"}, {"type": "engine.MeshRenderer"}]})");
    SceneObject* tmpl = h.engine.LoadTemplate("Box");
    ASSERT_TRUE(tmpl);
    auto* asset = tmpl->GetComponent<MeshRenderer>();
    EXPECT_FALSE(InDrawing(asset)) << "a template lives in the asset scene";
    EXPECT_FALSE(asset->ShouldDraw());
    // The copy's renderer joins the list, so whatever keeps the template out must not be carried
    // over into the copy.
    SceneObject* copy = SceneObject::Instantiate(tmpl);
    EXPECT_TRUE(InDrawing(copy->GetComponent<MeshRenderer>()));
}

}  // namespace
