#pragma once

namespace platform::ui {

// How a tween moves from its start to its end over normalised time.
enum class Ease { Linear, SineIn, SineOut, SineInOut, QuadOut, BackOut };

// The eased fraction at t in 0..1; 0 at 0 and exactly 1 at 1 (BackOut overshoots between).
float Evaluate(Ease ease, float t);

}  // namespace platform::ui
