#pragma once

#include <vector>

#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"
#include "game/shell/singleton_behaviour.hpp"

namespace game {

// The row of page marks under a paged scroller; mark k stands for page -k.
class PageMarkManager : public SingletonBehaviour<PageMarkManager> {
public:
    std::vector<engine::Ref<engine::Image>> Marks;

    // Lights the page's mark and dims the others; a page without a mark changes nothing.
    void ChangeMark(int pageIndex);
};

}  // namespace game
