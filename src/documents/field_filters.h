// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the text controls of the windows and the page keep of what the user
// types, pastes or drops into them, and what the status line says about
// it. Each face hands over the characters an edit inserts and puts back
// what this keeps; a refused insertion leaves the field exactly as it was,
// its selection and caret included. Texts are UTF-8, as both faces give
// them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sigilero {

enum class FieldFilter {
  // Windows-1252 only: each character the code page lacks becomes one "?",
  // so that what the user sees is what is enciphered.
  kCp1252,
  // Digits 0 to 9 only (the clone fields): anything else is left out.
  kDigits,
};

struct FilteredInsertion {
  // What goes in place of the field's selection (UTF-8).
  std::string kept;
  // True when nothing of a non-empty insertion is kept: the field, its
  // selection and caret stay as they were.
  bool refused = false;
  // Characters that became "?".
  size_t replaced = 0;
  // Characters that a digits-only field left out.
  size_t left_out = 0;
  // The status line's text: the digits-only refusal, the count of
  // characters that became "?", or empty when nothing was changed.
  std::string message;

  // Whether the face must put `kept` in place of what the user inserted.
  bool Changed() const { return refused || replaced > 0 || left_out > 0; }
};

FilteredInsertion FilterInsertion(FieldFilter filter, std::string_view inserted);

}  // namespace sigilero
