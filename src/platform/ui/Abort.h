#pragma once
// The silent abort: a check that has already told the user what is wrong throws Abort to end
// the action. The guard swallows it without a word; every other exception is reported.
#include <exception>

namespace zorva::ui {

class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

} // namespace zorva::ui
