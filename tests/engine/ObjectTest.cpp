/*
 * Checks how reference counting decides when engine objects are destroyed, and how nodes order and
 * place their children. What create() returns belongs to the shared autorelease pool, so a test
 * first puts what it needs into a Ref or a container and then drains the pool, after which those
 * holders alone keep it alive. A probe that counts its own destruction and weak references that
 * turn null show when an object goes.
 */
#include <gtest/gtest.h>

#include "engine/Array.h"
#include "engine/Dictionary.h"
#include "engine/Node.h"
#include "engine/Value.h"
#include "support/EngineFixture.h"

using namespace lb;

namespace {

class Probe : public Object {
public:
    // With ok false, autoreleased() destroys the new object and gives null. The counter has to
    // outlive the probe, as the destructor writes through the pointer.
    static Probe* create(bool ok, int* destroyed) {
        auto* p = new Probe(destroyed);
        return autoreleased(p, ok);
    }
    ~Probe() override { ++*destroyed_; }

private:
    explicit Probe(int* d) : destroyed_(d) {}
    int* destroyed_;
};

TEST(ObjectTest, AnObjectDroppedByEveryHolderIsFreedAtTheNextDrain) {
    AutoreleasePool::shared().drain();
    int destroyed = 0;
    Probe* p = Probe::create(true, &destroyed);
    {
        Ref<Probe> holder = p;
        AutoreleasePool::shared().drain();
        EXPECT_EQ(destroyed, 0);  // the holder keeps it
    }
    // The drain inside the block took the pool's reference, so the end of holder frees the probe
    // at once.
    EXPECT_EQ(destroyed, 1);

    Probe* q = Probe::create(true, &destroyed);
    Array* list = Array::create();
    list->addObject(q);
    Ref<Array> keepList = list;
    AutoreleasePool::shared().drain();
    EXPECT_EQ(destroyed, 1);
    // The array is the last holder here: q is destroyed inside this call and dangles afterwards.
    list->removeObject(q);
    EXPECT_EQ(destroyed, 2);
}

TEST(ObjectTest, FailedInitialisationDestroysTheHalfMadeObject) {
    int destroyed = 0;
    EXPECT_EQ(Probe::create(false, &destroyed), nullptr);
    EXPECT_EQ(destroyed, 1);
}

TEST(ObjectTest, WeakRefSeesItsObjectGo) {
    WeakRef<Node> weak;
    {
        Ref<Node> n = Node::create();
        weak = n.get();
        AutoreleasePool::shared().drain();
        EXPECT_EQ(weak.get(), n.get());
    }
    EXPECT_EQ(weak.get(), nullptr);
}

TEST(ObjectTest, ContainersRetainWhatTheyHoldAndKeepOrder) {
    AutoreleasePool::shared().drain();
    Ref<Dictionary> d = Dictionary::create();
    d->setObject(String::create("one"), "b");
    d->setObject(Integer::create(2), "a");
    d->setObject(String::create("uno"), "b");  // replaced, keeps its place
    AutoreleasePool::shared().drain();
    // Keys keep the order of their first insertion and are not sorted.
    EXPECT_EQ(d->allKeys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(d->get<String>("b")->getString(), "uno");
    EXPECT_EQ(d->get<Integer>("a")->getValue(), 2);
    EXPECT_EQ(d->objectForKey("missing"), nullptr);

    Ref<Array> a = Array::create();
    a->addObject(String::create("x"));
    a->insertObject(String::create("w"), 0);
    EXPECT_EQ(a->at<String>(0)->getString(), "w");
    EXPECT_EQ(a->objectAtIndex(5), nullptr);
}

TEST(ObjectTest, ParentHoldsChildrenInZOrderThenOrderOfAddition) {
    Ref<Node> parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a, 2);
    parent->addChild(b, -1);
    parent->addChild(c, 2);
    AutoreleasePool::shared().drain();
    const auto& kids = parent->getChildren();
    ASSERT_EQ(kids.size(), 3u);
    // Z-orders are a 2, b -1, c 2: b comes first, and a precedes c because it was added earlier.
    EXPECT_EQ(kids[0].get(), b);
    EXPECT_EQ(kids[1].get(), a);
    EXPECT_EQ(kids[2].get(), c);
    WeakRef<Node> weakA = a;
    parent->removeChild(a);
    EXPECT_FALSE(weakA);
}

TEST(ObjectTest, SpaceConversionsFollowAnchorScaleAndClockwiseRotation) {
    Ref<Node> parent = Node::create();
    parent->setPosition(100, 100);
    Node* child = Node::create();
    child->setContentSize(Size(40, 20));
    child->setAnchorPoint(Point(0.5f, 0.5f));
    child->setPosition(10, 0);
    child->setScale(2);
    parent->addChild(child);
    // In the parent's space: 40 x 20 doubled is 80 x 40, centred on (10, 0), so it starts at (10 -
    // 40, 0 - 20).
    Rect box = child->boundingBox();
    EXPECT_FLOAT_EQ(box.minX(), -30);
    EXPECT_FLOAT_EQ(box.minY(), -20);
    EXPECT_FLOAT_EQ(box.size.width, 80);
    Point world = child->convertToWorldSpace(Point(20, 10));  // the anchor
    EXPECT_NEAR(world.x, 110, 1e-4);
    EXPECT_NEAR(world.y, 100, 1e-4);
    child->setRotation(90);  // clockwise: the right edge now points down
    // The point lies 20 right of the anchor, 40 once scaled; turned clockwise that is 40 down from
    // (110, 100).
    Point right = child->convertToWorldSpace(Point(40, 10));
    EXPECT_NEAR(right.x, 110, 1e-3);
    EXPECT_NEAR(right.y, 60, 1e-3);
    Point back = child->convertToNodeSpace(right);
    EXPECT_NEAR(back.x, 40, 1e-3);
    EXPECT_NEAR(back.y, 10, 1e-3);
}

}  // namespace
