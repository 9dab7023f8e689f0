#pragma once
// What a fuzz target asserts beyond "no crash": a property of the parser's result. A broken
// property throws, so libFuzzer stops on it as on a crash (the exception ends the process) and
// the replay test of the plain build reports it as a failure naming the input.
#include <stdexcept>
#include <string>

namespace zorva::fuzz {

class PropertyBroken : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

inline void check(bool holds, const std::string& what)
{
    if (!holds)
        throw PropertyBroken(what);
}

} // namespace zorva::fuzz
