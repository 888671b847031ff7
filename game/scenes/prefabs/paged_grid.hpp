#pragma once

#include <functional>
#include <string>

#include "engine/math/vector.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class PageMarkManager;
class PageScrollRect;

struct PagedGrid {
    engine::GameObject* view = nullptr;
    // The scroller's content: one child per page, laid out in a row.
    engine::GameObject* pages = nullptr;
    PageScrollRect* scroller = nullptr;
};

// A horizontal scroller that comes to rest on whole pages of pageSize, gap apart, centred at
// position in parent. fillPages adds the pages before the scroller measures them.
PagedGrid MakePagedGrid(const std::string& name, engine::Transform& parent, engine::Vector2 pageSize,
                        float gap, engine::Vector2 position,
                        const std::function<void(engine::Transform& pages)>& fillPages);

// A row of up to `count` page marks centred at position, one shown for every page shown, the
// first lit.
PageMarkManager* MakePageMarks(engine::Transform& parent, engine::GameObject& pages, engine::Vector2 position,
                               int count);

}  // namespace game
