#pragma once

#include <memory>

#include "engine/math/color32.hpp"
#include "engine/render/render_context.hpp"

namespace engine {

// A software renderer drawing into memory, cleared to black, for tests that read back what was
// drawn. Pixels are read by screen position (lower-left origin) after pending draws are sent.
class MemoryRenderTarget {
public:
    MemoryRenderTarget(int width, int height);
    ~MemoryRenderTarget();
    MemoryRenderTarget(const MemoryRenderTarget&) = delete;
    MemoryRenderTarget& operator=(const MemoryRenderTarget&) = delete;

    bool ok() const { return context_ != nullptr; }
    RenderContext& context() { return *context_; }

    // Sends what is pending, then fills the whole target with one colour.
    void Clear(Color32 color = {0, 0, 0, 255});
    Color32 At(int x, int y);
    bool Lit(int x, int y);

private:
    struct Native;

    int width_;
    int height_;
    std::unique_ptr<Native> native_;
    std::unique_ptr<RenderContext> context_;
};

}  // namespace engine
