#pragma once

#include "engine/math/vector.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace game {

// A scroll view that comes to rest on whole pages. Its content is laid out by a grid with one
// cell per page; pages run towards negative x, page 0 first. A short drag with a quick last step
// still turns the page (a flick). A drag across the scroll direction goes to the enclosing scroll
// view instead.
class PageScrollRect : public engine::ScrollRect {
public:
    float pageWidth = 0.0f;
    int prevPageIndex = 0;
    int maxPageIndex = 0;
    float cellX = 0.0f;
    float spaceX = 0.0f;
    // The current drag belongs to the enclosing scroll view.
    bool routeToParent = false;

    static constexpr float kSnapSeconds = 0.2f;

    // The page whose cell lies nearest the middle of the view, unclamped.
    int NearestPage() const;
    // Where the content rests for a page.
    float PageX(int page) const;

    void OnInitializePotentialDrag(engine::PointerEventData& event) override;
    void OnBeginDrag(engine::PointerEventData& event) override;
    void OnDrag(engine::PointerEventData& event) override;
    void OnEndDrag(engine::PointerEventData& event) override;
    void LateUpdate() override;

    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;
    void Start() override;

private:
    void Measure(bool complain);
    void SnapTo(int page);
    int ActivePageCount() const;

    bool dragging_ = false;
    bool snapping_ = false;
    engine::Vector2 lastStep_;
    int lastStepFrame_ = -1;
};

}  // namespace game
