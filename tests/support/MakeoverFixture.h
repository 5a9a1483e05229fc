#pragma once

#include <algorithm>

#include "engine/Touch.h"
#include "support/SceneFixture.h"

#include "DressupScene.h"
#include "MakeupScene.h"
#include "SoapScene.h"

namespace lbtest {

// Drives the three makeover scenes the way a child would: drags that start on the tool, grid
// buttons tapped where they show. Every helper waits for the tools to arrive first.
class MakeoverFixture : public SceneFixture {
protected:
    // Host pixels of the point (fx·W, fy·H) of a scene's background.
    lb::Point at(const BaseScene* s, float fx, float fy) const {
        return host(s->background, lb::Point(fx * s->backgroundSize.width, fy * s->backgroundSize.height));
    }

    // A menu item of the scene's background placed at (fx·W, fy·H).
    static lb::MenuItem* buttonAt(const BaseScene* s, float fx, float fy) {
        return menuItemAt(s->background, lb::Point(fx * s->backgroundSize.width, fy * s->backgroundSize.height));
    }

    // Finger down on the tool, then `moves` move events alternating between two points a few
    // pixels apart around `around` (host pixels); the finger stays down.
    void scrub(const lb::Node* tool, int moves, const lb::Point& around) {
        down(hostCentre(tool));
        for (int i = 0; i < moves; ++i) move(lb::Point(around.x + (i % 2 ? 6.0f : -6.0f), around.y));
    }

    // --- facial ---
    // From the entry of the facial scene to the end of the washing (101 move events).
    void washFace(SoapScene* s) {
        scrub(s->shower, 101, at(s, 0.5f, 0.5f));
        up(at(s, 0.5f, 0.5f));
        advance(2.2);  // the shower leaves, the bowl and the brush pop in
    }
    void paintMask(SoapScene* s) {
        scrub(s->maskBrush, 251, hostInParent(s->mask, s->mask->getPosition()));
        up(at(s, 0.5f, 0.5f));
        advance(3.2);  // the shower shrinks, comes back and pops in
    }
    void rinseFace(SoapScene* s) {
        scrub(s->shower, 101, at(s, 0.5f, 0.5f));
        up(at(s, 0.5f, 0.5f));
        advance(3.2);  // the shower leaves and pauses, the popper pops in
    }
    // Where the popper's tip centre sits relative to the popper's position (background space).
    lb::Point popperTipOffset(SoapScene* s) const {
        const lb::Rect box = s->popperTip->boundingBox();
        const lb::Point origin =
            s->background->convertToNodeSpace(s->pimplePopper->convertToWorldSpace(box.origin));
        return origin + lb::Point(box.size.width / 2, box.size.height / 2) - s->pimplePopper->getPosition();
    }
    // Drags the popper in small steps until its tip is over the pimple; returns the number of
    // move events sent. onMove(popped count before, after) runs after every event.
    template <class F>
    int dragTipTo(SoapScene* s, int pimple, F onMove) {
        const lb::Point target = s->pimples[pimple]->getPosition() - popperTipOffset(s);
        int events = 0;
        for (int guard = 0; guard < 200; ++guard) {
            const lb::Point from = s->pimplePopper->getPosition();
            const lb::Point d = target - from;
            const float len = d.length();
            const lb::Point step = len <= 8 ? target : from + d * (8 / len);
            const int before = poppedCount(s);
            move(hostInParent(s->pimplePopper, step));
            ++events;
            onMove(before, poppedCount(s));
            if (len <= 8) break;
        }
        return events;
    }
    static int poppedCount(const SoapScene* s) {
        return static_cast<int>(std::count(std::begin(s->pimplePopped), std::end(s->pimplePopped), true));
    }
    // Pops all six pimples (the tip is checked where the popper was before each move, so one
    // more event over each pimple pops it), then one more event ends the step.
    void popPimples(SoapScene* s) {
        down(hostCentre(s->pimplePopper));
        for (int k = 0; k < 6 && poppedCount(s) < 6; ++k) {
            dragTipTo(s, k, [](int, int) {});
            move(hostInParent(s->pimplePopper, s->pimplePopper->getPosition() + lb::Point(1, 0)));
        }
        move(hostInParent(s->pimplePopper, s->pimplePopper->getPosition() + lb::Point(-1, 0)));
        up(hostCentre(s->pimplePopper));
        advance(1.2);  // the cream bottle pops in
    }
    void rubCream(SoapScene* s) {
        tapNode(s->creamBottle);
        advance(0.1);
        scrub(s->creamBlob, 251, hostInParent(s->mask, s->mask->getPosition()));
        up(at(s, 0.5f, 0.5f));
        advance(2.2);  // the cream soaks in, the steamer pops in
    }
    void playFacialToSteam(SoapScene* s) {
        washFace(s);
        paintMask(s);
        rinseFace(s);
        popPimples(s);
        rubCream(s);
    }

    // --- makeup and dress-up grids ---
    // Scrolls the grid (with a drag inside it) until the button shows, then taps it.
    template <class Scene>
    void tapGridButton(Scene* s, size_t index) {
        advance(1.5);  // the grid has dropped in
        lb::MenuItem* button = s->itemButtons->template at<lb::MenuItem>(index);
        for (int guard = 0; guard < 20 && !fullyShown(s->itemScrollView, button); ++guard) {
            const lb::Point mid = hostCentre(s->itemScrollView);
            const lb::Point b = hostCentre(button);
            const float dy = std::clamp(b.y - mid.y, -150.0f, 150.0f);
            down(mid);
            for (int i = 1; i <= 10; ++i) move(lb::Point(mid.x, mid.y - dy * i / 10));
            advance(0.3);  // the finger rests, so no fling
            up(lb::Point(mid.x, mid.y - dy));
            advance(0.5);
        }
        tapNode(button);
    }
    // The node's whole rectangle is inside the scroll view.
    static bool fullyShown(const lb::ScrollView* view, const lb::Node* node) {
        const lb::Rect v = view->viewRectInWorld();
        const lb::Size s = node->getContentSize();
        const lb::Point a = node->convertToWorldSpace(lb::Point(0, 0));
        const lb::Point b = node->convertToWorldSpace(lb::Point(s.width, s.height));
        return a.y >= v.minY() && b.y <= v.maxY();
    }
    // Finger down on a makeup brush and one move that brings it over its picture (that move
    // counts only if the brush already touched the picture where it stood). Returns the number
    // of counted events so far.
    int bringBrushOver(lb::Sprite* brush, lb::Sprite* picture) {
        advance(1.2);
        down(hostCentre(brush));
        move(hostInParent(picture, picture->getPosition()));
        return picture->getOpacity() / 3;
    }
    // More move events with the brush over the picture.
    void strokes(lb::Sprite* picture, int moves) {
        const lb::Point over = hostInParent(picture, picture->getPosition());
        for (int i = 0; i < moves; ++i) move(lb::Point(over.x + (i % 2 ? 5.0f : -5.0f), over.y));
    }
};

}  // namespace lbtest
