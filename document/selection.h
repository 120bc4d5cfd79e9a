#pragma once

#include <algorithm>

// The characters the commands act on: the current character, the selected run first to last in code
// order, and the character a right-button drag that selects a run began on.
namespace document {

struct Selection {
    int current = 0;
    int first = 0;
    int last = 0;
    int anchor = -1; // none: no drag under way

    // A run of more than one character; commands act on the current character alone otherwise.
    bool runSelected() const { return last > first; }
    // n alone, with no drag under way.
    void selectChar(int n) {
        anchor = -1;
        first = last = current = n;
    }
    // The run between two characters in code order, with current the current character.
    void selectRun(int from, int to) {
        first = std::min(from, to);
        last = std::max(from, to);
        current = to;
    }
    // What a command on the selection acts on: the run, or the current character.
    int scopeFirst() const { return runSelected() ? first : current; }
    int scopeLast() const { return runSelected() ? last : current; }
};

} // namespace document
