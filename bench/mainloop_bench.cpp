// Cost of one update-only frame of the director over a tree of nodes that all run a repeating
// action, as every game screen does with its idle animations.
#include <benchmark/benchmark.h>

#include "engine/Director.h"
#include "engine/IntervalActions.h"
#include "engine/EaseActions.h"
#include "engine/Node.h"
#include "engine/Scene.h"

using namespace lb;

static void BM_MainLoopUpdateOnly(benchmark::State& state) {
    Director& d = Director::shared();
    d.reset();
    d.setFrameSize(540, 960);
    d.setDrawingEnabled(false);
    Scene* scene = Scene::create();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Node* n = Node::create();
        n->setPosition(Point(static_cast<float>(i % 540), static_cast<float>(i % 960)));
        // Every tenth node is a child of the previous one, to have some depth.
        Node* parent = (i % 10 && !scene->getChildren().empty()) ? scene->getChildren().back().get() : scene;
        parent->addChild(n);
        n->runAction(RepeatForever::create(Sequence::create({
            Ease::sineInOut(MoveBy::create(0.5f, Point(10, 0))),
            MoveBy::create(0.5f, Point(-10, 0)),
            RotateBy::create(0.25f, 5),
            RotateBy::create(0.25f, -5),
        })));
    }
    d.runWithScene(scene);
    d.mainLoop(0);
    for (auto _ : state) d.mainLoop(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * count);
    d.reset();
}
BENCHMARK(BM_MainLoopUpdateOnly)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
