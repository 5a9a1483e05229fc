// Draws held in batches on the software renderer (where they are off unless asked for): the
// same frames in fewer SDL calls, split wherever another texture, blend mode or clip comes
// between draws that overlap it.
#include "support/BatchCases.h"
#include "support/DisplayFixture.h"

#include "engine/Object.h"

namespace {

class BatchedDrawing : public lbtest::DisplayFixture {
protected:
    BatchedDrawing() { width_ = 120, height_ = 80; }
    lb::detail::SdlRenderer& renderer() { return static_cast<lb::detail::SdlRenderer&>(display_->getRenderer()); }
};

TEST_F(BatchedDrawing, OffOnTheSoftwareRendererUnlessAskedFor) { EXPECT_FALSE(renderer().batching()); }

TEST_F(BatchedDrawing, MergesOnlyWhatMayBeMergedAndDrawsTheSameFrame) { lbtest::checkBatchCases(renderer(), true); }

// A picture changed or gone while its draws are held: they are sent before, with the pixels
// they were asked to draw.
TEST_F(BatchedDrawing, HeldDrawsGoOutBeforeTheirTextureChanges) {
    std::vector<lb::Texture2D*> pictures = lbtest::batchPictures();
    lb::detail::SdlRenderer& r = renderer();
    r.setBatching(true);
    r.beginFrame(lb::Color4B(0, 0, 0, 255));
    const lb::Vertex quad[6] = {{0, 0, 0, 1, {255, 255, 255, 255}},   {120, 0, 1, 1, {255, 255, 255, 255}},
                                {120, 80, 1, 0, {255, 255, 255, 255}}, {0, 0, 0, 1, {255, 255, 255, 255}},
                                {120, 80, 1, 0, {255, 255, 255, 255}}, {0, 80, 0, 0, {255, 255, 255, 255}}};
    r.drawTriangles(pictures[0], quad, 6, lb::BlendMode::Alpha);
    EXPECT_EQ(r.drawCalls(), 0u);  // held
    pictures[0]->release();        // the picture goes before the frame ends
    lb::AutoreleasePool::shared().drain();
    pictures[0] = nullptr;
    EXPECT_EQ(r.drawCalls(), 1u);
    r.endFrame();
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(r.readPixels(w, h, rgba));
    const uint8_t* p = &rgba[(static_cast<size_t>(40) * 120 + 119) * 4];
    EXPECT_GT(p[0], 200);  // the gradient's right edge
    EXPECT_EQ(p[2], 200);
    pictures[1]->release();
}

}  // namespace
