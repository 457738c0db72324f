// Key codes of the keyboard keys the engine reports (the host maps its own codes to these; the
// Android back key arrives as Escape).
#pragma once

namespace engine {

/// A keyboard key.
enum class Key {
  Escape, Return, Space, Backspace, Tab, Delete,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Up, Down, Left, Right, PageUp, PageDown, Home, End,
  Plus, Minus,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count  ///< number of keys (not a key)
};

/// The key that stands for the platform's back button.
inline constexpr Key kBackKey = Key::Escape;

}  // namespace engine
