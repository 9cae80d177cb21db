#pragma once

#include <stdexcept>
#include <string>

// Thrown by the binary readers when data is short, out of range or malformed.
// Every file reader catches it and reports a boolean (or a numeric code).
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& what) : std::runtime_error(what) {}
};
