#pragma once

namespace engine {

// How a looping tween or sequence begins its next loop.
enum class LoopType {
    Restart,      // jump back to the start
    Yoyo,         // play the previous loop backwards
    Incremental,  // carry on from where the last loop ended; sequences treat it as Restart
};

}  // namespace engine
