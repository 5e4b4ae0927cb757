// A busy indicator: an arc of three quarters of a circle turning at a steady pace. While it is
// shown the window draws a frame every kSpinnerFrame.
#pragma once

#include <chrono>
#include <cstdint>

struct ImDrawList;

namespace telmor {

class WindowContext;

struct SpinnerStyle {
  float radius = 8;          // points
  float thickness = 2;       // points
  std::uint32_t colour = 0xFFFFFFFF;  // the toolkit's packed colour
  float turns_per_second = 1.0f;
};

inline constexpr std::chrono::milliseconds kSpinnerFrame{33};
inline constexpr int kSpinnerSegments = 24;
inline constexpr float kSpinnerSweep = 4.712389f;  // three quarters of a turn, radians

// Where the arc starts at a time, in radians from 0 to 2 pi.
float spinner_angle(double seconds, float turns_per_second);

// Draws the spinner centred at (x, y) in points at the toolkit's time and asks for the next frame.
void draw_spinner(WindowContext& window, ImDrawList& list, float x, float y, const SpinnerStyle& style);

}  // namespace telmor
